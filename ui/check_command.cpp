#include "ui/check_command.h"

#include <algorithm>
#include <exception>

#include "arena/game_reading.h"
#include "document/file_io.h"
#include "document/save.h"
#include "text/utf8.h"
#include "ui/check_install.h"
#include "ui/settings.h"
#include "vcl/forms.h"

namespace ui {
namespace {

// Options are ASCII; an argument matches one whatever the width of the
// system's characters.
bool Is(const text::FilePath& argument, std::string_view option) {
  const auto& name = argument.native();
  return std::equal(name.begin(), name.end(), option.begin(), option.end(),
                    [](auto a, char b) { return a == static_cast<text::FilePath::value_type>(b); });
}

bool LooksLikeOption(const text::FilePath& argument) {
  const auto& name = argument.native();
  return name.size() > 1 && name[0] == '-';
}

CommandLine UsageError(std::string error) {
  return {StartAction::kUsageError, {}, std::move(error)};
}

constexpr std::string_view kUsage =
    "Usage: trellisk [FILE]\n"
    "       trellisk --check FILE...\n";

constexpr std::string_view kHelp =
    "Composes the map lists of arena files for a multiplayer game.\n"
    "\n"
    "  FILE               open FILE in the window at start\n"
    "  --check FILE...    print the maps the game lists from each FILE and every\n"
    "                     problem of its reading as FILE:LINE: message, without a\n"
    "                     window; exit 0 when the game reads every file whole,\n"
    "                     1 when it loses something, 2 when a file cannot be read\n"
    "  --help             print this help\n"
    "  --version          print the version\n"
    "  --                 what follows is a file, even if it starts with \"-\"\n";

std::string Utf8Line(std::string_view cp1252Text) {
  return text::Utf8FromCp1252(cp1252Text) + "\n";
}

int CheckFile(const text::FilePath& file, const CommandOutput& output) {
  const std::string name = file.ForOutput();
  std::string bytes;
  try {
    bytes = document::ReadWholeFile(file);
  } catch (const document::FileError& error) {
    output.err("trellisk: " + Utf8Line(vcl::ExceptionMessageText(error.what())));
    return kExitCannotRead;
  }
  const arena::GameReading reading = arena::ReadAsGame(bytes);
  std::string report = name + ": " + Utf8Line(arena::ReadingSummary(reading));
  for (const arena::ListedMap& map : reading.maps) {
    std::string line = "  line " + std::to_string(map.line) + ": map \"" + map.map + "\"";
    if (!map.longname.empty()) {
      line += ", longname \"" + map.longname + "\"";
    }
    report += Utf8Line(line);
  }
  for (const arena::ReadingProblem& problem : reading.problems) {
    report += name + ":" + std::to_string(problem.line) + ": " + Utf8Line(problem.message);
  }
  output.out(report);
  return reading.ReadWhole() ? kExitReadWhole : kExitLosesSomething;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<text::FilePath>& arguments) {
  CommandLine line;
  bool check = false;
  bool optionsEnded = false;
  for (const text::FilePath& argument : arguments) {
    if (optionsEnded || !LooksLikeOption(argument)) {
      line.files.push_back(argument);
    } else if (Is(argument, "--")) {
      optionsEnded = true;
    } else if (Is(argument, "--check")) {
      check = true;
    } else if (Is(argument, "--help")) {
      return {StartAction::kShowHelp, {}, {}};
    } else if (Is(argument, "--version")) {
      return {StartAction::kShowVersion, {}, {}};
    } else {
      return UsageError("unknown option \"" + argument.ForOutput() + "\"");
    }
  }
  if (check) {
    if (line.files.empty()) {
      return UsageError("--check needs at least one file");
    }
    line.action = StartAction::kCheckFiles;
  } else if (line.files.size() > 1) {
    return UsageError("only one file can be opened at start");
  } else {
    line.action = line.files.empty() ? StartAction::kStartEmpty : StartAction::kOpenFile;
  }
  return line;
}

bool RunsWithoutWindow(StartAction action) {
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
      return CheckFiles(line.files, output);
    case StartAction::kShowHelp:
      output.out(std::string(kUsage) + std::string(kHelp));
      return 0;
    case StartAction::kShowVersion:
      output.out("trellisk " + std::string(Version) + "\n");
      return 0;
    case StartAction::kUsageError:
      output.err("trellisk: " + line.error + "\n" + std::string(kUsage) +
                 "Try \"trellisk --help\" for more.\n");
      return kExitCannotRead;
    case StartAction::kStartEmpty:
    case StartAction::kOpenFile:
      break;
  }
  return 0;
}

int CheckFiles(const std::vector<text::FilePath>& files, const CommandOutput& output) {
  int code = kExitReadWhole;
  // Folders and packs together are one install; arena files stand alone.
  std::vector<text::FilePath> install;
  for (const text::FilePath& file : files) {
    if (NamesFolderOrPack(file)) {
      install.push_back(file);
    } else {
      code = std::max(code, CheckFile(file, output));
    }
  }
  if (!install.empty()) {
    code = std::max(code, CheckInstall(install, output));
  }
  return code;
}

}  // namespace ui
