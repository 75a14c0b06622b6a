/*
 * Turns the program's arguments into one CommandLine and runs the actions that need no window,
 * giving back the exit code. ParseCommandLine settles the action, RunCommand branches on it, and a
 * check goes on to CheckInputs, which prints each file's result before it reads the next and
 * leaves folders and packs to CheckInstall at the end. Text goes out and standard input comes in
 * through the functions of CommandOutput, so the commands do not depend on a real console. Words
 * taken from files or arguments pass through ReportLine on their way out.
 */
#include "ui/check_command.h"

#include <algorithm>
#include <new>

#include "arena/game_reading.h"
#include "text/failure.h"
#include "text/utf8.h"
#include "ui/check_install.h"
#include "ui/console.h"
#include "ui/settings.h"

namespace ui {
namespace {

// Options are ASCII; an argument matches one whatever the width of the
// system's characters.
bool Is(const text::FilePath& argument, std::string_view option) {
  const auto& name = argument.native();
  // With both ends given, std::equal compares the lengths too, so neither "--che" nor "--checked"
  // passes for "--check".
  return std::equal(name.begin(), name.end(), option.begin(), option.end(),
                    [](auto a, char b) { return a == static_cast<text::FilePath::value_type>(b); });
}

bool LooksLikeOption(const text::FilePath& argument) {
  const auto& name = argument.native();
  // A lone "-" is too short to be an option and so is kept as a name, which InputNamed can then
  // take for standard input.
  return name.size() > 1 && name[0] == '-';
}

CommandLine UsageError(std::string error) {
  CommandLine line;
  line.action = StartAction::kUsageError;
  line.error = std::move(error);
  return line;
}

// Starts from a fresh CommandLine, so names and flags gathered before the option are dropped.
CommandLine Only(StartAction action) {
  CommandLine line;
  line.action = action;
  return line;
}

CheckInput InputNamed(const text::FilePath& name) {
  // Tested first and on the name alone, so "-" means standard input even after "--"; a file of
  // that name has to be given as "./-".
  if (Is(name, "-")) {
    return {InputKind::kStandardInput, {}};
  }
  return {NamesFolderOrPack(name) ? InputKind::kFolderOrPack : InputKind::kFile, name};
}

// Apart from kHelp because a usage error prints this part without the long text, while --help
// prints both.
constexpr std::string_view kUsage =
    "Usage: trellisk [FILE]\n"
    "       trellisk --check [--quiet] FILE...\n";

constexpr std::string_view kHelp =
    "Composes the map lists of arena files for a multiplayer game.\n"
    "\n"
    "  FILE               open FILE in the window at start\n"
    "  --check FILE...    without a window, print the maps the game lists from each\n"
    "                     FILE and every problem of its reading, one a line:\n"
    "                       FILE:LINE: error: ...    the game loses something\n"
    "                       FILE:LINE: warning: ...  it keeps all, maybe not as meant\n"
    "                     (FILE: error: ... where no line applies); \"-\" reads\n"
    "                     standard input\n"
    "  --quiet            with --check, print only the problems\n"
    "  -h, --help         print this help\n"
    "  -v, --version      print the version\n"
    "  --                 what follows is a file, even if it starts with \"-\"\n"
    "\n"
    "Exit status of --check: 0 when the game loses nothing, 1 when it loses\n"
    "something of a file, 2 when a file cannot be read, the report cannot be\n"
    "written or the command line is wrong.\n";

// The game reads no more than this of a file; a longer one is refused whole,
// so its size is the verdict and this much is enough to name its problems.
constexpr std::size_t kBytesRead = arena::kLargestFile + 1;

// Where a problem points: the count of problems left unlisted has no line.
bool HasLine(const arena::ReadingProblem& problem) {
  return problem.line > 0 && problem.kind != arena::ProblemKind::kProblemsNotListed;
}

std::string ShownName(const CheckInput& input) {
  return input.kind == InputKind::kStandardInput ? "-" : input.path.ForOutput();
}

document::FileStart ReadStart(const CheckInput& input, const CommandOutput& output) {
  if (input.kind == InputKind::kStandardInput) {
    return output.readStandardInput(kBytesRead);
  }
  return document::ReadFileStart(input.path, kBytesRead);
}

// The name is UTF-8 already, while the texts of the reading are CP1252. Each is converted before
// it is joined to the name; converting the joined line would garble a name outside ASCII.
std::string Report(const std::string& name, const arena::GameReading& reading, bool quiet) {
  std::string report;
  if (!quiet) {
    report += ReportLine(name + ": " + text::Utf8FromCp1252(arena::ReadingSummary(reading)));
    for (const arena::ListedMap& map : reading.maps) {
      std::string line = "  line " + std::to_string(map.line) + ": map \"" + map.map + "\"";
      if (!map.longname.empty()) {
        line += ", longname \"" + map.longname + "\"";
      }
      report += ReportLine(text::Utf8FromCp1252(line));
    }
  }
  // Outside the test of quiet, since problems are what --quiet keeps. With a line number the
  // result reads "NAME:12: error: ...", without one "NAME: error: ...".
  for (const arena::ReadingProblem& problem : reading.problems) {
    std::string line = name;
    if (HasLine(problem)) {
      line += ":" + std::to_string(problem.line);
    }
    line += ": ";
    line += arena::SeverityName(problem.severity);
    line += ": " + text::Utf8FromCp1252(problem.message);
    report += ReportLine(line);
  }
  return report;
}

// A failed reading becomes a result with code 2 instead of an exception, so CheckInputs can go on
// to the files after it.
CheckResult CheckFile(const CheckInput& input, bool quiet, const CommandOutput& output) {
  const std::string name = ShownName(input);
  try {
    const document::FileStart start = ReadStart(input, output);
    // The size is that of the whole input, not of the bytes kept, so a file cut at kBytesRead is
    // still judged by its full length.
    const arena::GameReading reading =
        arena::ReadStartAsGame(start.bytes, static_cast<std::size_t>(start.size));
    return {reading.ReadWhole() ? kExitReadWhole : kExitLosesSomething,
            Report(name, reading, quiet),
            {}};
  } catch (const std::bad_alloc&) {
    return {kExitCannotRead,
            {},
            ReportLine(name + ": error: There is not enough memory to check this file.")};
  } catch (const text::Failure& error) {
    // The file layer's messages are UTF-8 already: paths and the system's
    // words in any script.
    return {kExitCannotRead, {}, ReportLine(name + ": error: " + Sentence(error.what()))};
  }
}

// A report that cannot be written is a failure of the command: whatever the
// files hold, the caller would read nothing, or half a report.
bool Written(const std::function<std::string(std::string_view)>& write, std::string_view text,
             const CommandOutput& output) {
  const std::string reason = write(text);
  if (reason.empty()) {
    return true;
  }
  // What err returns is ignored: once the report has failed, there is no other place to tell of
  // it.
  output.err(ReportLine("trellisk: error: Cannot write the report. " + Sentence(reason)));
  return false;
}

// Returns the gravest code of all the inputs, but stops at the first report that cannot be
// written, leaving the remaining inputs unread.
int CheckInputs(const CommandLine& line, const CommandOutput& output) {
  int code = kExitReadWhole;
  const auto print = [&](const CheckResult& checked) {
    if (!Written(output.out, checked.report, output)) {
      return false;
    }
    if (!checked.error.empty()) {
      output.err(checked.error);
    }
    // The codes rise with gravity, so the largest one stands: inputs that give 1, 2 and 0 end in
    // 2.
    code = std::max(code, checked.code);
    return true;
  };
  // Folders and packs together are one install, read after the arena files,
  // which stand alone.
  std::vector<text::FilePath> install;
  for (const CheckInput& input : line.inputs) {
    if (input.kind == InputKind::kFolderOrPack) {
      // Command line order is kept, because CheckInstall takes the paths in the order the game
      // adds them.
      install.push_back(input.path);
    } else if (!print(CheckFile(input, line.quiet, output))) {
      return kExitCannotRead;
    }
  }
  if (!install.empty() && !print(CheckInstall(install, line.quiet))) {
    return kExitCannotRead;
  }
  return code;
}

}  // namespace

// Reads from left to right, and the first help, version or unknown option settles the outcome:
// "--help --bogus" shows the help, "--bogus --help" is an error. --check and --quiet only set
// flags, so they may stand before or after the names, and whether they fit together is tested
// after the loop.
CommandLine ParseCommandLine(const std::vector<text::FilePath>& arguments) {
  CommandLine line;
  bool check = false;
  bool optionsEnded = false;
  for (const text::FilePath& argument : arguments) {
    // optionsEnded is tested first, so that after "--" even "--quiet" is a file name.
    if (optionsEnded || !LooksLikeOption(argument)) {
      line.files.push_back(argument);
    } else if (Is(argument, "--")) {
      optionsEnded = true;
    } else if (Is(argument, "--check")) {
      check = true;
    } else if (Is(argument, "--quiet")) {
      line.quiet = true;
    } else if (Is(argument, "--help") || Is(argument, "-h")) {
      return Only(StartAction::kShowHelp);
    } else if (Is(argument, "--version") || Is(argument, "-v")) {
      return Only(StartAction::kShowVersion);
    } else {
      return UsageError("unknown option \"" + argument.ForOutput() + "\"");
    }
  }
  if (check) {
    if (line.files.empty()) {
      return UsageError("--check needs at least one file");
    }
    line.action = StartAction::kCheckFiles;
    // Only a check needs to know what each name is; for the other actions inputs stays empty.
    std::transform(line.files.begin(), line.files.end(), std::back_inserter(line.inputs),
                   InputNamed);
  } else if (line.quiet) {
    return UsageError("--quiet goes with --check");
  } else if (line.files.size() > 1) {
    return UsageError("only one file can be opened at start");
  } else {
    line.action = line.files.empty() ? StartAction::kStartEmpty : StartAction::kOpenFile;
  }
  return line;
}

bool RunsWithoutWindow(StartAction action) {
  // There is no default, so a compiler that warns of unhandled enumerators points here when
  // StartAction gains one.
  switch (action) {
    case StartAction::kStartEmpty:
    case StartAction::kOpenFile:
      return false;
    case StartAction::kCheckFiles:
    case StartAction::kShowHelp:
    case StartAction::kShowVersion:
    case StartAction::kUsageError:
      return true;
  }
  return false;
}

int RunCommand(const CommandLine& line, const CommandOutput& output) {
  switch (line.action) {
    case StartAction::kCheckFiles:
      return CheckInputs(line, output);
    case StartAction::kShowHelp:
      // Not passed through ReportLine, which would turn the line breaks of the text into a visible
      // \n.
      return Written(output.out, std::string(kUsage) + std::string(kHelp), output)
                 ? 0
                 : kExitCannotRead;
    case StartAction::kShowVersion:
      return Written(output.out, "trellisk " + std::string(Version) + "\n", output)
                 ? 0
                 : kExitCannotRead;
    case StartAction::kUsageError:
      // Only the first line can hold an argument's own characters, so it alone is escaped; the
      // usage text keeps its line breaks.
      output.err(ReportLine("trellisk: " + line.error) + std::string(kUsage) +
                 "Try \"trellisk --help\" for more.\n");
      return kExitCannotRead;
    case StartAction::kStartEmpty:
    case StartAction::kOpenFile:
      // These belong to the window and do nothing here; RunsWithoutWindow tells a caller
      // beforehand.
      break;
  }
  return 0;
}

int RunCommandOnConsole(const CommandLine& line) {
  // Has to come before RunCommand, whose first write needs the streams connected.
  ConnectToStartingConsole();
  return RunCommand(line, {WriteStandardOutput, WriteStandardError, ReadStandardInputStart});
}

std::string Sentence(std::string_view message) {
  std::string text(message);
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
    text.push_back('.');
  }
  return text;
}

// Works byte by byte. Other than the C1 pairs, UTF-8 sequences pass unchanged, since their bytes
// are all 0x80 or above.
std::string ReportLine(std::string_view utf8) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string line;
  line.reserve(utf8.size() + 1);
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    // C1 controls are two bytes in UTF-8 (C2 80 to C2 9F); some terminals
    // take them as escapes too.
    const bool c1 = byte == 0xC2 && i + 1 < utf8.size() &&
                    static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(utf8[i + 1]) <= 0x9F;
    if (c1) {
      const auto code = static_cast<unsigned char>(utf8[++i]);
      line += "\\u00";
      line += kDigits[code >> 4];
      line += kDigits[code & 0xF];
    } else if (byte == '\n') {
      line += "\\n";
    } else if (byte == '\r') {
      line += "\\r";
    } else if (byte == '\t') {
      line += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      // The high half of the byte gives the first digit and the low half the second: 0x1B becomes
      // \x1b.
      line += "\\x";
      line += kDigits[byte >> 4];
      line += kDigits[byte & 0xF];
    } else {
      line += static_cast<char>(byte);
    }
  }
  // The only raw line break, so one call makes exactly one line.
  line += '\n';
  return line;
}

}  // namespace ui
