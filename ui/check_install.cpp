#include "ui/check_install.h"

#include "arena/install.h"
#include "document/install_folders.h"
#include "document/open.h"
#include "text/utf8.h"
#include "vcl/forms.h"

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

int CheckInstall(const std::vector<text::FilePath>& paths, const CommandOutput& output) {
  arena::Install install;
  try {
    install = document::ReadInstall(paths);
  } catch (const document::FileError& error) {
    output.err("trellisk: " + std::string(vcl::ExceptionMessageText(error.what())) + "\n");
    return kExitCannotRead;
  }
  std::string report;
  if (install.files.empty()) {
    report += "trellisk: the game finds no arena file in these folders and packs\n";
  }
  for (const arena::ArenaFile& file : install.files) {
    report += file.shown + ": " + FateLine(file) + "\n";
  }
  for (const arena::InstallProblem& problem : install.problems) {
    report += problem.file;
    if (problem.line > 0) {
      report += ":" + std::to_string(problem.line);
    }
    report += problem.loses ? ": error: " : ": warning: ";
    report += problem.message + "\n";
  }
  output.out(report);
  return install.LosesSomething() ? kExitLosesSomething : kExitReadWhole;
}

}  // namespace ui
