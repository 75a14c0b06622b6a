#pragma once

// The command line: what the program was asked to do at start, and the
// commands that run without a window (--check, --help, --version). Start-up
// parses here once and either runs a command or opens the windows. Nothing
// here needs the form layer, so the program can run a command without
// loading the window part.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "document/file_io.h"
#include "text/file_path.h"

namespace ui {

enum class StartAction {
  kStartEmpty,   // no arguments: the window with an empty document
  kOpenFile,     // "trellisk FILE": the window with files[0] open
  kCheckFiles,   // "trellisk --check INPUT...": report, no window
  kShowHelp,     // "--help", "-h"
  kShowVersion,  // "--version", "-v"
  kUsageError,   // an unknown option or a wrong count of files; error says which
};

// What one argument of --check names, and so how it is read.
enum class InputKind {
  kFile,           // an arena file
  kStandardInput,  // "-": the bytes of an arena file on standard input
  kFolderOrPack,   // a data folder or a pack: all of them together are one install
};

struct CheckInput {
  InputKind kind = InputKind::kFile;
  text::FilePath path;  // as given; empty for standard input
  friend bool operator==(const CheckInput&, const CheckInput&) = default;
};

struct CommandLine {
  StartAction action = StartAction::kStartEmpty;
  std::vector<text::FilePath> files;  // every name given, in order
  std::vector<CheckInput> inputs;     // for kCheckFiles: what each name is
  bool quiet = false;                 // --quiet: print only the problems
  std::string error;                  // for kUsageError, in UTF-8
};

// The arguments after the program's name. "--" ends the options, so a file
// whose name starts with "-" can be given after it.
CommandLine ParseCommandLine(const std::vector<text::FilePath>& arguments);

// Whether the action runs without a window (RunCommand handles it).
bool RunsWithoutWindow(StartAction action);

// Where a command's text goes, in UTF-8, and where --check reads standard
// input. A writer returns the system's reason when the text could not be
// written in full, and an empty string otherwise.
struct CommandOutput {
  std::function<std::string(std::string_view)> out;
  std::function<std::string(std::string_view)> err;
  std::function<document::FileStart(std::size_t limit)> readStandardInput;
};

// Exit codes of the commands.
inline constexpr int kExitReadWhole = 0;       // --check: the game loses nothing
inline constexpr int kExitLosesSomething = 1;  // --check: the game loses something of a file
inline constexpr int kExitCannotRead =
    2;  // unreadable input, unwritable report or wrong command line

// What checking one input, or one install, gives: its exit code, the report
// for standard output and a message for standard error, both ready to print.
struct CheckResult {
  int code = kExitReadWhole;
  std::string report;
  std::string error;
};

// Runs a command that needs no window and returns the program's exit code.
int RunCommand(const CommandLine& line, const CommandOutput& output);

// The same command with the console's standard input and output.
int RunCommandOnConsole(const CommandLine& line);

// A report line as it is printed: every control character (a line break, an
// escape) written out as \n, \x1b and so on, so that nothing read from a file
// can start a line of its own or reach the terminal; ends with a line break.
std::string ReportLine(std::string_view utf8);

// The message ended with a period, as a sentence of the report.
std::string Sentence(std::string_view message);

}  // namespace ui
