// Opening a file as the document, driven through the real main window: from
// File > Open with the person answering the dialogs, and by a drop from the
// desktop through the backend's input driver.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/input_driver.h"
#include "tests/ui/window_fixture.h"
#include "ui/startup.h"

namespace {

namespace fs = std::filesystem;
using testing_support::WindowTest;
using namespace vcl;

// Every byte a file may hold but NUL, CR and LF, with CR LF line breaks,
// and then a line starting with each byte of the upper half: a system's text
// layout may take a line's first character for more than a letter (0x88 and
// 0x98 are the modifier letters U+02C6 and U+02DC).
std::string AllBytesCrLf() {
  std::string text = "{\r\nmap           \"caf\xE9\"\r\n";
  for (int b = 1; b < 256; ++b) {
    if (b != '\r' && b != '\n') {
      text.push_back(char(b));
    }
    if (b % 32 == 0) {
      text += "\r\n";
    }
  }
  text += "\r\n";
  for (int b = 0x80; b < 256; ++b) {
    text += char(b) + std::string(b % 3, char(b)) + "\r\n";
  }
  return text + "}\r\n";
}

class OpenFileTest : public WindowTest {
 protected:
  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }

  // A document with unsaved work in it, as the tests that keep it expect.
  std::string MakeUnsavedWork() {
    Form1->Edit1->SetText("unsaved");
    Form1->Button1->Click();
    return Form1->Memo1->Text();
  }

  // The text of the error box, shown after `questions` questions and nothing else.
  std::string OnlyError(std::size_t questions = 0) {
    EXPECT_EQ(desktop.messages.size(), questions + 1);
    if (desktop.messages.empty()) {
      return {};
    }
    EXPECT_EQ(desktop.messages.back().type, TMsgDlgType::mtError);
    EXPECT_EQ(desktop.messages.back().caption, "Quorlin's Trellisk");
    return desktop.messages.back().text;
  }
};

TEST_F(OpenFileTest, OpenThenSaveGivesBackTheSameBytes) {
  Form1->Show();
  const std::string bytes = AllBytesCrLf();
  fs::create_directories(Path("maps"));
  WriteFile("maps/pack.arena", bytes);

  desktop.openAnswers.push_back(Path("maps/pack.arena"));
  RunHandler([] { Form1->Open1->Click(); });
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_EQ(Form1->Memo1->Text(), bytes);
  EXPECT_FALSE(Form1->Document().Modified());
  // Like the save dialog, it leaves the current folder at the file's.
  EXPECT_EQ(fs::current_path(), fs::path(Path("maps")));
  ASSERT_EQ(desktop.openFilters.size(), 1u);
  EXPECT_EQ(desktop.openFilters[0].size(), 2u);
  EXPECT_EQ(desktop.openFilters[0][0].name, "Arena files (*.arena)");
  EXPECT_EQ(desktop.openFilters[0][0].pattern, "*.arena");

  // Save offers the name that leads back to the same file once it has added
  // its ".arena".
  desktop.saveAnswers.push_back(Path("maps/pack"));
  Form1->Save1->Click();
  EXPECT_EQ(desktop.offeredNames, std::vector<fs::path>{Path("maps/pack")});
  EXPECT_EQ(ReadFile(Path("maps/pack.arena")), bytes);
  EXPECT_FALSE(fs::exists(Path("maps/pack.arena.arena")));
}

// The text area holds CR LF; the file's own break goes back out with every
// line, those added after opening too.
TEST_F(OpenFileTest, LineBreaksComeInAsCrLfAndGoOutAsTheFileHadThem) {
  const struct {
    const char* name;
    std::string bytes;
    std::string shown;
    std::string resaved;   // saved again as opened
    std::string appended;  // after an entry's first line is added
  } cases[] = {
      {"LF", "{\nmap \"a\"\n}\n", "{\r\nmap \"a\"\r\n}\r\n", "{\nmap \"a\"\n}\n",
       "{\nmap \"a\"\n}\n{\n"},
      // The game takes this for one line, and lists mp/a.
      {"CR", "{\rmap\r\"mp/a\"\r}\r", "{\r\nmap\r\n\"mp/a\"\r\n}\r\n", "{\rmap\r\"mp/a\"\r}\r",
       "{\rmap\r\"mp/a\"\r}\r{\r"},
      {"CR LF", "{\r\n}", "{\r\n}", "{\r\n}", "{\r\n}\r\n{"},
      // Three CR LF, two CR and an LF: CR LF it is.
      {"mixed", "a\r\n\r\nb\n\rc\r\r\n", "a\r\n\r\nb\r\n\r\nc\r\n\r\n",
       "a\r\n\r\nb\r\n\r\nc\r\n\r\n", "a\r\n\r\nb\r\n\r\nc\r\n\r\n{\r\n"},
      {"mostly LF", "a\nb\r\nc\n", "a\r\nb\r\nc\r\n", "a\nb\nc\n", "a\nb\nc\n{\n"},
      {"none", "\x80\xFF \t\"\\;", "\x80\xFF \t\"\\;", "\x80\xFF \t\"\\;", "\x80\xFF \t\"\\;\r\n{"},
      {"empty", "", "", "", "{\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("in.arena", c.bytes);
    desktop.openAnswers.push_back(Path("in.arena"));
    Form1->Open1->Click();
    EXPECT_EQ(Form1->Memo1->Text(), c.shown);
    EXPECT_FALSE(Form1->Document().Modified());
    // Saved to its own file as it came, but for the breaks a mixed file mixed.
    desktop.saveAnswers.push_back(Path("in"));
    Form1->Save1->Click();
    EXPECT_EQ(ReadFile(Path("in.arena")), c.resaved);

    Form1->Document().AppendLines(std::vector<std::string>{"{"});
    desktop.saveAnswers.push_back(Path("out"));
    desktop.messageAnswers.push_back(TModalResult::mrYes);  // the second time round
    Form1->Save1->Click();
    EXPECT_EQ(ReadFile(Path("out.arena")), c.appended);
    desktop.saveAnswers.push_back(Path("out"));
    desktop.messageAnswers.push_back(TModalResult::mrYes);
    Form1->Exporttotxt1->Click();
    EXPECT_EQ(ReadFile(Path("out.txt")), c.appended);
    desktop.messageAnswers.clear();
  }
  for (const MessageRequest& box : desktop.messages) {
    EXPECT_EQ(box.buttons, TMsgDlgButtons::mbYesNo) << box.text;
  }

  // New starts again with CR LF.
  Form1->New1->Click();
  Form1->Document().AppendLines(std::vector<std::string>{"{"});
  desktop.saveAnswers.push_back(Path("new"));
  Form1->Save1->Click();
  EXPECT_EQ(ReadFile(Path("new.arena")), "{\r\n");
}

TEST_F(OpenFileTest, AFileThatCannotBeOpenedChangesNothing) {
  Form1->Show();
  using namespace std::string_literals;
  WriteFile("picture.png", "\x89PNG\r\n\x1A\n"s + std::string(64, '\0') + "\x01\x02\x03IEND");
  fs::create_directories(Path("folder.arena"));
  const struct {
    const char* name;
    std::string file;
    std::string message;
  } cases[] = {
      {"Missing", "missing.arena",
       "Cannot open file \"" + Path("missing.arena") + "\". " +
           testing_support::MissingFileReason() + "."},
      {"Folder", "folder.arena", "Cannot open file \"" + Path("folder.arena") + "\""},
      {"NotText", "picture.png", "\". It is not a text file"},
  };
  for (const bool modified : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (modified ? ", modified" : ""));
      Form1->Memo1->SetText("{\r\nmine\r\n");
      Form1->Document().SetModified(modified);
      desktop.messages.clear();
      if (modified) {
        desktop.messageAnswers.push_back(TModalResult::mrNo);
      }
      desktop.openAnswers.push_back(Path(c.file));

      RunHandler([] { Form1->Open1->Click(); });

      const std::string shown = OnlyError(modified ? 1 : 0);
      EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
      EXPECT_EQ(Form1->Memo1->Text(), "{\r\nmine\r\n");
      EXPECT_EQ(Form1->Document().Modified(), modified);
      EXPECT_TRUE(Form1->Visible());
      // Save offers what it offered before.
      EXPECT_TRUE(Form1->SaveDialog1->FileName().empty());
    }
  }
}

// A NUL is where the game stops reading; the file can be mended here by
// opening it without them, once the person has agreed.
TEST_F(OpenFileTest, AFileWithNulBytesOpensWithoutThemWhenThePersonAgrees) {
  using namespace std::string_literals;
  Form1->Show();
  // Not "nul.arena": on Windows that names the NUL device.
  const std::string bytes = "{\nmap \"a\"\n\"b\0c\"\n}\n\0"s;
  WriteFile("zero.arena", bytes);
  for (const TModalResult answer : {TModalResult::mrNo, TModalResult::mrYes}) {
    SCOPED_TRACE(answer == TModalResult::mrYes ? "Yes" : "No");
    Form1->Memo1->SetText("{\r\nmine\r\n");
    Form1->Document().SetModified(false);
    desktop.messages.clear();
    desktop.openAnswers.push_back(Path("zero.arena"));
    desktop.messageAnswers.push_back(answer);
    RunHandler([] { Form1->Open1->Click(); });

    ASSERT_EQ(desktop.messages.size(), 1u);
    const MessageRequest& question = desktop.messages[0];
    EXPECT_EQ(question.text, "The file \"" + Path("zero.arena") +
                                 "\" holds 2 NUL bytes. The game stops reading it at the first, "
                                 "at byte 13 (line 3).\n\nOpen it without its NUL bytes?");
    EXPECT_EQ(question.buttons, TMsgDlgButtons::mbYesNo);
    EXPECT_EQ(question.owner, Form1);
    if (answer == TModalResult::mrNo) {
      EXPECT_EQ(Form1->Memo1->Text(), "{\r\nmine\r\n");
      EXPECT_FALSE(Form1->Document().Modified());
      EXPECT_TRUE(Form1->SaveDialog1->FileName().empty());
    }
  }
  EXPECT_EQ(Form1->Memo1->Text(), "{\r\nmap \"a\"\r\n\"bc\"\r\n}\r\n");
  EXPECT_TRUE(Form1->Document().Modified());
  // Saved back over its own file without a question, with its own breaks.
  desktop.messages.clear();
  desktop.saveAnswers.push_back(Path("zero"));
  Form1->Save1->Click();
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_EQ(ReadFile(Path("zero.arena")), "{\nmap \"a\"\n\"bc\"\n}\n");
  EXPECT_FALSE(Form1->Document().Modified());
}

struct AskCase {
  const char* name;
  std::vector<TModalResult> answers;
  std::vector<std::optional<std::string>> saveAnswers;  // relative to the test folder
  bool openDialogShown;
  bool saved;
  bool errorShown;
};

void PrintTo(const AskCase& c, std::ostream* os) {
  *os << c.name;
}

class OpenAsksTest : public OpenFileTest, public ::testing::WithParamInterface<AskCase> {};

// The same question as closing, with the same outcomes: the work is saved,
// discarded on purpose, or kept with nothing opened.
TEST_P(OpenAsksTest, UnsavedChangesAreAskedAboutFirst) {
  const AskCase& c = GetParam();
  Form1->Show();
  WriteFile("other.arena", "{\r\nother\r\n}\r\n");
  const std::string work = MakeUnsavedWork();
  desktop.messageAnswers.assign(c.answers.begin(), c.answers.end());
  for (const auto& answer : c.saveAnswers) {
    desktop.saveAnswers.push_back(answer ? std::optional(Path(*answer)) : std::nullopt);
  }
  if (c.openDialogShown) {
    desktop.openAnswers.push_back(Path("other.arena"));
  }

  RunHandler([] { Form1->Open1->Click(); });

  ASSERT_FALSE(desktop.messages.empty());
  EXPECT_EQ(desktop.messages[0].text, "Save Changes?");
  EXPECT_EQ(desktop.messages[0].caption, "Confirm");
  EXPECT_EQ(desktop.messages[0].buttons, TMsgDlgButtons::mbYesNoCancel);
  EXPECT_TRUE(desktop.openAnswers.empty()) << "the open dialog was not shown";
  EXPECT_EQ(fs::exists(Path("saved.arena")), c.saved);
  if (c.saved) {
    EXPECT_EQ(ReadFile(Path("saved.arena")), work);
  }
  EXPECT_EQ(desktop.messages.back().type == TMsgDlgType::mtError, c.errorShown);
  if (c.openDialogShown) {
    EXPECT_EQ(Form1->Memo1->Text(), "{\r\nother\r\n}\r\n");
    EXPECT_FALSE(Form1->Document().Modified());
  } else {
    EXPECT_EQ(Form1->Memo1->Text(), work);
    EXPECT_TRUE(Form1->Document().Modified());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Opening, OpenAsksTest,
    ::testing::Values(
        AskCase{"Cancel", {TModalResult::mrCancel}, {}, false, false, false},
        AskCase{"No", {TModalResult::mrNo}, {}, true, false, false},
        AskCase{"YesSaves", {TModalResult::mrYes}, {"saved"}, true, true, false},
        AskCase{
            "YesThenDialogCancelled", {TModalResult::mrYes}, {std::nullopt}, false, false, false},
        AskCase{"YesThenWriteFails", {TModalResult::mrYes}, {"missing/saved"}, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpenFileTest, CancellingTheOpenDialogKeepsEverything) {
  const std::string work = MakeUnsavedWork();
  desktop.messageAnswers.push_back(TModalResult::mrNo);
  desktop.openAnswers.push_back(std::nullopt);
  Form1->Open1->Click();
  EXPECT_EQ(Form1->Memo1->Text(), work);
  EXPECT_TRUE(Form1->Document().Modified());
}

TEST_F(OpenFileTest, AFileDroppedOnTheWindowIsOpenedAfterAskingAboutChanges) {
  Form1->Show();
  WriteFile("first.arena", "first\n");
  WriteFile("second.arena", "second\n");
  const std::string work = MakeUnsavedWork();

  // Cancel keeps the work.
  desktop.messageAnswers.push_back(TModalResult::mrCancel);
  EXPECT_TRUE(testing_support::DropFiles(*Form1->Memo1, {Path("first.arena")}));
  EXPECT_EQ(Form1->Memo1->Text(), work);

  // Of several files, the first is opened. The current folder stays.
  const fs::path folder = fs::current_path();
  desktop.messageAnswers.push_back(TModalResult::mrNo);
  EXPECT_TRUE(
      testing_support::DropFiles(*Form1->Button1, {Path("first.arena"), Path("second.arena")}));
  EXPECT_EQ(Form1->Memo1->Text(), "first\r\n");
  EXPECT_FALSE(Form1->Document().Modified());
  EXPECT_EQ(fs::current_path(), folder);
  EXPECT_EQ(desktop.messages.size(), 2u);

  // A file that cannot be read is reported like any other error.
  desktop.messages.clear();
  EXPECT_TRUE(testing_support::DropFiles(*Form1, {Path("missing.arena")}));
  EXPECT_NE(OnlyError().find("Cannot open file"), std::string::npos);
  EXPECT_EQ(Form1->Memo1->Text(), "first\r\n");
}

TEST_F(OpenFileTest, StartedWithAFileTheWindowShowsItOrSaysWhyNot) {
  WriteFile("given.arena", "given\n");
  fs::current_path(Path(""));
  // A relative name, from the folder the program starts in.
  ui::OpenAtStart(text::FilePath(fs::path("given.arena").native()));
  EXPECT_TRUE(Form1->Visible());
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_EQ(Form1->Memo1->Text(), "given\r\n");
  EXPECT_FALSE(Form1->Document().Modified());

  Form1->New1->Click();
  fs::create_directories(Path("folder.arena"));
  ui::OpenAtStart(text::FilePath(fs::path("folder.arena").native()));
  EXPECT_TRUE(Form1->Visible());
  EXPECT_EQ(OnlyError().rfind("Cannot open file \"" + Path("folder.arena") + "\". ", 0), 0u);
  EXPECT_EQ(Form1->Memo1->Text(), "");
}

}  // namespace
