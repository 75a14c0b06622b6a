#pragma once

// The command line: what the program was asked to do at start, and the
// commands that run without a window (--check, --help, --version). Start-up
// parses here once and either runs a command or opens the windows.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "text/file_path.h"

namespace ui {

enum class StartAction {
  kStartEmpty,   // no arguments: the window with an empty document
  kOpenFile,     // "trellisk FILE": the window with files[0] open
  kCheckFiles,   // "trellisk --check FILE...": report, no window
  kShowHelp,     // "--help"
  kShowVersion,  // "--version"
  kUsageError,   // an unknown option or a wrong count of files; error says which
};

struct CommandLine {
  StartAction action = StartAction::kStartEmpty;
  std::vector<text::FilePath> files;
  std::string error;  // for kUsageError, in UTF-8
};

// The arguments after the program's name. "--" ends the options, so a file
// whose name starts with "-" can be given after it.
CommandLine ParseCommandLine(const std::vector<text::FilePath>& arguments);

// Whether the action runs without a window (RunCommand handles it).
bool RunsWithoutWindow(StartAction action);

// Where a command's text goes, in UTF-8.
struct CommandOutput {
  std::function<void(std::string_view)> out;
  std::function<void(std::string_view)> err;
};

// Exit codes of the commands.
inline constexpr int kExitReadWhole = 0;       // --check: the game reads every file whole
inline constexpr int kExitLosesSomething = 1;  // --check: the game loses something of a file
inline constexpr int kExitCannotRead = 2;  // a file cannot be read, or the command line is wrong

// Runs a command that needs no window and returns the program's exit code.
int RunCommand(const CommandLine& line, const CommandOutput& output);

// For each file: its name and the summary, the maps the game lists, then
// each problem as "FILE:LINE: message". Returns the exit code: the largest
// of the files' codes.
int CheckFiles(const std::vector<text::FilePath>& files, const CommandOutput& output);

}  // namespace ui
