#pragma once

// The program's arguments, standard input and standard output, for commands
// that run without a window. Each system has its own implementation file: on
// Windows the window program has no console of its own, so it writes to the
// console it was started from, or to the file or pipe its output was
// redirected to; the console companion has its console already.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "document/file_io.h"
#include "text/file_path.h"

namespace ui {

// The arguments after the program's name, in the system's own form: on
// Windows they are taken in UTF-16 from the system, not from argv, whose
// bytes would have lost what the ANSI code page cannot hold. With
// expandWildcards, an argument holding * or ? becomes the names it matches,
// as console programs on Windows do (a shell on Linux has done it already).
std::vector<text::FilePath> ProgramArguments(int argc, char** argv, bool expandWildcards = false);

// Makes standard output and error reach the terminal the program was started
// from. Call it once, before the first write, and only for a command that
// opens no window.
void ConnectToStartingConsole();

// Writes UTF-8 text in full to standard output or standard error; a console
// on Windows gets it as UTF-16 so that every character shows. Returns the
// system's reason when not every byte was written (a full disk, a closed
// pipe), and an empty string otherwise.
std::string WriteStandardOutput(std::string_view utf8);
std::string WriteStandardError(std::string_view utf8);

// Reads standard input to its end, keeping the first limit bytes; the rest is
// counted, not kept. Throws text::Failure with the program's message when
// it cannot be read.
document::FileStart ReadStandardInputStart(std::size_t limit);

// The system-independent part of that: calls readSome(into, room) until it
// returns 0, keeping the first limit bytes and counting the rest.
document::FileStart ReadKeepingStart(
    std::size_t limit, const std::function<std::size_t(char* into, std::size_t room)>& readSome);

}  // namespace ui
