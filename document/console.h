#pragma once

// The program's arguments and its standard output, for commands that run
// without a window. Each system has its own implementation file: on Windows
// the program is a window program, which has no console of its own, so it
// writes to the console it was started from, or to the file or pipe its
// output was redirected to.

#include <string_view>
#include <vector>

#include "text/file_path.h"

namespace document {

// The arguments after the program's name, in the system's own form: on
// Windows they are taken in UTF-16 from the system, not from argv, whose
// bytes would have lost what the ANSI code page cannot hold.
std::vector<text::FilePath> ProgramArguments(int argc, char** argv);

// Makes standard output and error reach the terminal the program was started
// from. Call it once, before the first write, and only for a command that
// opens no window.
void ConnectToStartingConsole();

// Writes UTF-8 text in full to standard output or standard error; a console
// on Windows gets it as UTF-16 so that every character shows. Nothing is
// reported when the output has gone (a closed pipe).
void WriteStandardOutput(std::string_view utf8);
void WriteStandardError(std::string_view utf8);

}  // namespace document
