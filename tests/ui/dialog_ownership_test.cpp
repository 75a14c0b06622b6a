// The dialogs and boxes of ours belong to the window whose command opened
// them, and while one is up that window takes no command: what the person
// does to it then is tried through the input driver and must change nothing.
// Where the save dialog opens is decided here too, above the backends.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/input_driver.h"
#include "tests/ui/window_fixture.h"

using testing_support::WindowTest;
using namespace vcl;

namespace {

namespace fs = std::filesystem;

class DialogOwnership : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Form1->Show();
    Form1->Button1->Click();
    entry_ = Form1->Memo1->Text();
  }

  // What the person tries while a dialog is up: Add Map by a click and by
  // Enter, and a close by the title bar.
  void TryCommands() {
    testing_support::Click(*Form1->Button1);
    testing_support::PressKey(*Form1->Button1, testing_support::Key::Return);
    testing_support::RequestClose(*Form1);
  }

  void ExpectNothingHappened() {
    EXPECT_EQ(Form1->Memo1->Text(), entry_);
    EXPECT_TRUE(Form1->Visible());
  }

  std::string entry_;
};

TEST_F(DialogOwnership, WhileTheSaveDialogIsUpTheMainWindowTakesNoCommand) {
  desktop.saveAnswers.push_back(std::nullopt);
  bool waiting = false;
  desktop.whileUp = [&] {
    waiting = Form1->Waiting();
    TryCommands();
    ExpectNothingHappened();
  };
  RunHandler([] { Form1->Save1->Click(); });
  EXPECT_TRUE(waiting);
  ASSERT_EQ(desktop.saveOwners.size(), 1u);
  EXPECT_EQ(desktop.saveOwners[0], Form1);
  // The close request was refused, not asked about.
  EXPECT_TRUE(desktop.messages.empty());

  // Once it is gone, the same click adds an entry again.
  desktop.whileUp = nullptr;
  EXPECT_FALSE(Form1->Waiting());
  testing_support::Click(*Form1->Button1);
  EXPECT_EQ(Form1->Memo1->Text(), entry_ + entry_);
}

TEST_F(DialogOwnership, ACloseWhileTheQuestionOrItsSaveDialogIsUpIsRefused) {
  // Yes to "Save Changes?", then the person cancels the save dialog: the
  // window stays. A second close while either is up must neither ask again
  // nor take the window from under them.
  desktop.messageAnswers.push_back(TModalResult::mrYes);
  desktop.saveAnswers.push_back(std::nullopt);
  desktop.whileUp = [&] {
    TryCommands();
    ExpectNothingHappened();
  };
  testing_support::RequestClose(*Form1);

  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].text, "Save Changes?");
  EXPECT_EQ(desktop.messages[0].owner, Form1);
  ASSERT_EQ(desktop.saveOwners.size(), 1u);
  EXPECT_EQ(desktop.saveOwners[0], Form1);
  ExpectNothingHappened();
  EXPECT_TRUE(Form1->Document().Modified());
}

TEST_F(DialogOwnership, TheErrorBoxOfAFailedSaveBelongsToTheMainWindow) {
  desktop.saveAnswers.push_back(Path("missing/x"));
  bool waiting = false;
  desktop.whileUp = [&] { waiting = Form1->Waiting(); };
  RunHandler([] { Form1->Save1->Click(); });
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].type, TMsgDlgType::mtError);
  EXPECT_EQ(desktop.messages[0].owner, Form1);
  EXPECT_TRUE(waiting);
  EXPECT_FALSE(Form1->Waiting());
}

// Where the save dialog opens, for each state of the current folder.
struct StartCase {
  const char* name;
  bool showable;
  bool writable;
  enum { kCurrent, kDocuments, kByItsOwnMeans } opens;
};

void PrintTo(const StartCase& c, std::ostream* os) {
  *os << c.name;
}

class SaveDialogStart : public WindowTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(SaveDialogStart, FollowsTheCurrentFolderUnlessItCannotBeWrittenOrNamed) {
  const StartCase& c = GetParam();
  desktop.currentFolderShowable = c.showable;
  desktop.currentFolderWritable = c.writable;
  desktop.saveAnswers.push_back(std::nullopt);
  const fs::path current = fs::current_path();
  Form1->Save1->Click();
  ASSERT_EQ(desktop.startFolders.size(), 1u);
  switch (c.opens) {
    case StartCase::kCurrent:
      EXPECT_EQ(desktop.startFolders[0], current);
      break;
    case StartCase::kDocuments:
      EXPECT_EQ(desktop.startFolders[0], desktop.documentsFolder);
      break;
    case StartCase::kByItsOwnMeans:
      EXPECT_EQ(desktop.startFolders[0], fs::path());
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, SaveDialogStart,
    ::testing::Values(StartCase{"Writable", true, true, StartCase::kCurrent},
                      StartCase{"NotWritable", true, false, StartCase::kDocuments},
                      StartCase{"WithoutAName", false, true, StartCase::kByItsOwnMeans},
                      StartCase{"WithoutANameNorWritable", false, false,
                                StartCase::kByItsOwnMeans}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, WithoutADocumentsFolderTheDialogStaysInTheCurrentOne) {
  desktop.currentFolderWritable = false;
  desktop.documentsFolder.clear();
  desktop.saveAnswers.push_back(std::nullopt);
  Form1->Save1->Click();
  ASSERT_EQ(desktop.startFolders.size(), 1u);
  EXPECT_EQ(desktop.startFolders[0], fs::current_path());
}

}  // namespace
