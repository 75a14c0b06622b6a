/*
 * Checks the folders and packs of one command line as a single install and returns the result for
 * its caller to print. CheckInstall leaves the reading to document::ReadInstall, then builds the
 * report from the files found, with FateLine wording what becomes of each, and from the problems.
 * NamesFolderOrPack serves earlier, when the command line is parsed, to choose which arguments
 * come here.
 */
#include "ui/check_install.h"

#include <new>

#include "arena/install.h"
#include "document/install_folders.h"
#include "document/open.h"
#include "text/failure.h"
#include "text/utf8.h"
#include "ui/check_command.h"

namespace ui {
namespace {

std::string FateLine(const arena::ArenaFile& file) {
  switch (file.fate) {
    case arena::ArenaFate::kRead:
      return text::Utf8FromCp1252(arena::ReadingSummary(file.reading));
    case arena::ArenaFate::kMenuOnly:
      return "read by the menu only: " + text::Utf8FromCp1252(arena::ReadingSummary(file.reading));
    case arena::ArenaFate::kCut:
      return "not read: cut from the name lists";
    case arena::ArenaFate::kHidden:
      return "not read: hidden by " + file.hiddenBy;
    case arena::ArenaFate::kUnreadable:
      return "not read: the game cannot read it";
  }
  return {};
}

}  // namespace

bool NamesFolderOrPack(const text::FilePath& argument) {
  return document::IsFolderOrPack(argument);
}

CheckResult CheckInstall(const std::vector<text::FilePath>& paths, bool quiet) {
  arena::Install install;
  try {
    // A failure here ends the whole check with code 2 and an empty report, not just the part for
    // one folder.
    install = document::ReadInstall(paths);
  } catch (const std::bad_alloc&) {
    return {kExitCannotRead,
            {},
            ReportLine("trellisk: error: There is not enough memory to check this install.")};
  } catch (const text::Failure& error) {
    // The file layer's messages are UTF-8 already.
    return {kExitCannotRead, {}, ReportLine("trellisk: error: " + Sentence(error.what()))};
  }
  std::string report;
  // Said even with --quiet, as a report without lines would look like an install without problems.
  if (install.files.empty()) {
    report += ReportLine("trellisk: the game finds no arena file in these folders and packs");
  }
  if (!quiet) {
    for (const arena::ArenaFile& file : install.files) {
      report += ReportLine(file.shown + ": " + FateLine(file));
    }
  }
  for (const arena::InstallProblem& problem : install.problems) {
    std::string line = problem.file;
    if (problem.line > 0) {
      line += ":" + std::to_string(problem.line);
    }
    line += problem.loses ? ": error: " : ": warning: ";
    // Joined without conversion, since these messages are UTF-8 already, unlike the summaries in
    // FateLine.
    report += ReportLine(line + problem.message);
  }
  return {install.LosesSomething() ? kExitLosesSomething : kExitReadWhole, std::move(report), {}};
}

}  // namespace ui
