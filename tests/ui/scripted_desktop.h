#pragma once

// Stands in for the person at the dialogs and for the desktop's shell: it
// answers file dialogs and message boxes from a script and records every
// request, so window tests run the real windows without waiting on anyone.

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "text/file_path.h"
#include "vcl/dialogs.h"

namespace testing_support {

class ScriptedDesktop final : public vcl::TDesktop {
 public:
  struct ShellRequest {
    std::string target;
    std::string currentDirectory;
  };

  // What the next dialogs answer, in order. Nothing: the dialog is cancelled.
  // The tests name files with the standard library's paths; the dialog
  // hands the program its own kind.
  std::deque<std::optional<std::filesystem::path>> saveAnswers;
  std::deque<std::optional<std::filesystem::path>> openAnswers;
  std::deque<vcl::TModalResult> messageAnswers;
  // Go To Line's answers; nothing: cancelled.
  std::deque<std::optional<int>> lineAnswers;
  std::vector<vcl::LineRequest> lineRequests;
  // What the person does while a dialog or box is up, before answering it.
  std::function<void()> whileUp;

  // The file system as the save dialog's start sees it. By default the real
  // current folder, writable; the documents folder is a made-up name.
  bool currentFolderShowable = true;
  bool currentFolderWritable = true;
  std::filesystem::path documentsFolder = "documents-of-the-test";

  std::vector<std::filesystem::path> offeredNames;
  // The folder each save dialog opened in (empty: the current folder by its
  // own means), and the window each dialog and box belonged to.
  std::vector<std::filesystem::path> startFolders;
  std::vector<vcl::TForm*> saveOwners;
  // The file types each open dialog listed.
  std::vector<std::vector<vcl::TFileFilter>> openFilters;
  std::vector<vcl::MessageRequest> messages;
  std::vector<ShellRequest> shellRequests;

  std::optional<text::FilePath> ExecuteSaveDialog(const vcl::FileDialogRequest& request) override {
    offeredNames.emplace_back(request.offered.native());
    startFolders.emplace_back(request.folder.native());
    saveOwners.push_back(request.owner);
    return Answer(saveAnswers, "save");
  }

  std::optional<text::FilePath> ExecuteOpenDialog(const vcl::FileDialogRequest& request) override {
    openFilters.emplace_back(request.filters.begin(), request.filters.end());
    return Answer(openAnswers, "open");
  }

  vcl::TModalResult ShowMessageBox(const vcl::MessageRequest& request) override {
    messages.push_back(request);
    if (whileUp) {
      whileUp();
    }
    if (request.buttons == vcl::TMsgDlgButtons::mbOK) {
      return vcl::TModalResult::mrOk;
    }
    if (messageAnswers.empty()) {
      ADD_FAILURE() << "a question was asked that the test did not expect: " << request.text;
      return vcl::TModalResult::mrCancel;
    }
    const auto answer = messageAnswers.front();
    messageAnswers.pop_front();
    return answer;
  }

  std::optional<int> ExecuteLineDialog(const vcl::LineRequest& request) override {
    lineRequests.push_back(request);
    if (whileUp) {
      whileUp();
    }
    if (lineAnswers.empty()) {
      ADD_FAILURE() << "a Go To Line dialog was shown that the test did not expect";
      return std::nullopt;
    }
    const std::optional<int> answer = lineAnswers.front();
    lineAnswers.pop_front();
    return answer;
  }

  // As the desktop does: an address opens, a file only when it is there.
  bool ShellOpen(const std::string& target, vcl::TForm*) override {
    char buffer[4096];
    shellRequests.push_back({target, getcwd(buffer, sizeof buffer) != nullptr ? buffer : ""});
    std::error_code error;
    return target.find("://") != std::string::npos || std::filesystem::exists(target, error);
  }

  std::optional<text::FilePath> ShowableCurrentFolder() override {
    if (!currentFolderShowable) {
      return std::nullopt;
    }
    return text::FilePath(std::filesystem::current_path().native());
  }
  bool CanWriteIn(const text::FilePath&) override { return currentFolderWritable; }
  text::FilePath DocumentsFolder() override { return text::FilePath(documentsFolder.native()); }

 private:
  std::optional<text::FilePath> Answer(std::deque<std::optional<std::filesystem::path>>& answers,
                                       const char* kind) {
    if (whileUp) {
      whileUp();
    }
    if (answers.empty()) {
      ADD_FAILURE() << "a " << kind << " dialog was shown that the test did not expect";
      return std::nullopt;
    }
    const std::optional<std::filesystem::path> answer = answers.front();
    answers.pop_front();
    if (!answer) {
      return std::nullopt;
    }
    return text::FilePath(answer->native());
  }
};

}  // namespace testing_support
