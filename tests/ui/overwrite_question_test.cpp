// Save and Export never replace a file by surprise: a new document has no
// file name, and a file that exists and is not the document's own is
// replaced only after the person says so. Run through the real main window
// with the scripted desktop answering its dialogs and boxes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/ui/window_fixture.h"
#include "ui/startup.h"

namespace {

namespace fs = std::filesystem;
using testing_support::WindowTest;
using namespace vcl;

class OverwriteTest : public WindowTest {
 protected:
  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }

  std::string MakeWork() {
    Form1->Edit1->SetText("work");
    Form1->Button1->Click();
    return Form1->Memo1->Text();
  }

  void ExpectReplaceQuestion(const MessageRequest& box, const std::string& file) {
    EXPECT_EQ(box.text, "The file \"" + Path(file) + "\" already exists. Replace it?");
    EXPECT_EQ(box.caption, "Confirm");
    EXPECT_EQ(box.type, TMsgDlgType::mtConfirmation);
    EXPECT_EQ(box.buttons, TMsgDlgButtons::mbYesNo);
    EXPECT_EQ(box.owner, Form1);
  }
};

// The split of a pack in two: Save part 1, New, Save again. Enter on the
// name offered used to write part 2 over part 1.
TEST_F(OverwriteTest, NewForgetsTheFileSoSaveOffersNoName) {
  Form1->Show();
  const std::string part1 = MakeWork();
  desktop.saveAnswers.push_back(Path("part1"));
  Form1->Save1->Click();
  desktop.saveAnswers.push_back(Path("part1"));
  Form1->Exporttotxt1->Click();

  Form1->New1->Click();
  MakeWork();
  MakeWork();
  desktop.saveAnswers.push_back(std::nullopt);
  Form1->Save1->Click();
  desktop.saveAnswers.push_back(std::nullopt);
  Form1->Exporttotxt1->Click();

  EXPECT_EQ(desktop.offeredNames, (std::vector<fs::path>{"", "", "", ""}));
  EXPECT_EQ(ReadFile(Path("part1.arena")), part1);
  EXPECT_TRUE(Form1->Document().Modified());
  EXPECT_TRUE(desktop.messages.empty());
}

struct ReplaceCase {
  const char* name;
  bool exportIt;                                    // Export To Text File, else Save
  std::vector<std::optional<std::string>> dialogs;  // the names accepted, in the test folder
  std::vector<TModalResult> answers;                // to each replace question
  std::optional<std::string> written;               // the file that gets the document
};

void PrintTo(const ReplaceCase& c, std::ostream* os) {
  *os << c.name;
}

class ReplaceTest : public OverwriteTest, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReplaceTest, AnotherFileIsReplacedOnlyAfterYes) {
  const ReplaceCase& c = GetParam();
  const std::string extension = c.exportIt ? ".txt" : ".arena";
  Form1->Show();
  WriteFile("taken" + extension, "old");
  const std::string work = MakeWork();
  for (const auto& name : c.dialogs) {
    desktop.saveAnswers.push_back(name ? std::optional(Path(*name)) : std::nullopt);
  }
  desktop.messageAnswers.assign(c.answers.begin(), c.answers.end());

  RunHandler([&] { (c.exportIt ? Form1->Exporttotxt1 : Form1->Save1)->Click(); });

  EXPECT_TRUE(desktop.saveAnswers.empty()) << "every dialog was shown";
  ASSERT_EQ(desktop.messages.size(), c.answers.size());
  for (const MessageRequest& box : desktop.messages) {
    ExpectReplaceQuestion(box, "taken" + extension);
  }
  EXPECT_EQ(ReadFile(Path("taken" + extension)), c.written == "taken" ? work : std::string("old"));
  if (c.written) {
    EXPECT_EQ(ReadFile(Path(*c.written + extension)), work);
  }
  EXPECT_EQ(Form1->Document().Modified(), c.exportIt || !c.written);
  // What the dialog offers next: the name written, or what it offered before.
  const TSaveDialog* dialog = c.exportIt ? Form1->SaveDialog2 : Form1->SaveDialog1;
  EXPECT_EQ(fs::path(dialog->FileName().native()),
            c.written ? fs::path(Path(*c.written)) : fs::path());
}

INSTANTIATE_TEST_SUITE_P(
    Writing, ReplaceTest,
    ::testing::Values(
        ReplaceCase{"SaveYes", false, {"taken"}, {TModalResult::mrYes}, "taken"},
        ReplaceCase{
            "SaveNoThenCancel", false, {"taken", std::nullopt}, {TModalResult::mrNo}, std::nullopt},
        ReplaceCase{
            "SaveNoThenAnotherName", false, {"taken", "fresh"}, {TModalResult::mrNo}, "fresh"},
        ReplaceCase{"SaveNoTwiceThenYes",
                    false,
                    {"taken", "taken", "taken"},
                    {TModalResult::mrNo, TModalResult::mrNo, TModalResult::mrYes},
                    "taken"},
        ReplaceCase{"SaveToAFreeName", false, {"fresh"}, {}, "fresh"},
        ReplaceCase{"ExportYes", true, {"taken"}, {TModalResult::mrYes}, "taken"},
        ReplaceCase{"ExportNoThenCancel",
                    true,
                    {"taken", std::nullopt},
                    {TModalResult::mrNo},
                    std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The file opened, or the one last written, is the document's own: writing
// it again asks nothing, by whichever name leads to it.
TEST_F(OverwriteTest, TheDocumentsOwnFileIsWrittenWithoutAsking) {
  Form1->Show();
  fs::create_directories(Path("maps"));
  WriteFile("maps/pack.arena", "{\r\n}\r\n");
  desktop.openAnswers.push_back(Path("maps/pack.arena"));
  Form1->Open1->Click();
  MakeWork();
  // The same file by another spelling of its name.
  desktop.saveAnswers.push_back(Path("maps/../maps/./pack"));
  Form1->Save1->Click();
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_FALSE(Form1->Document().Modified());

  // Once written, a file is the document's own too; the one it was opened
  // from is no longer.
  WriteFile("other.arena", "old");
  desktop.saveAnswers.push_back(Path("other"));
  desktop.messageAnswers.push_back(TModalResult::mrYes);
  Form1->Save1->Click();
  EXPECT_EQ(desktop.messages.size(), 1u);
  MakeWork();
  desktop.saveAnswers.push_back(Path("other"));
  Form1->Save1->Click();
  EXPECT_EQ(desktop.messages.size(), 1u);
  desktop.saveAnswers.push_back(Path("maps/pack"));
  desktop.messageAnswers.push_back(TModalResult::mrNo);
  desktop.saveAnswers.push_back(std::nullopt);
  Form1->Save1->Click();
  ASSERT_EQ(desktop.messages.size(), 2u);
  ExpectReplaceQuestion(desktop.messages[1], "maps/pack.arena");
  EXPECT_EQ(ReadFile(Path("other.arena")), Form1->Memo1->Text());

  // A file another program put in the name's place after New is not ours.
  Form1->New1->Click();
  desktop.saveAnswers.push_back(Path("other"));
  desktop.messageAnswers.push_back(TModalResult::mrNo);
  desktop.saveAnswers.push_back(std::nullopt);
  Form1->Save1->Click();
  EXPECT_EQ(desktop.messages.size(), 3u);
}

// Started with a file name that does not exist yet, the program opens an
// empty document that Save writes under that name.
TEST_F(OverwriteTest, StartedWithANewFileSaveWritesItThere) {
  fs::current_path(Path(""));
  ui::OpenAtStart(text::FilePath(fs::path("new.arena").native()));
  EXPECT_TRUE(Form1->Visible());
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_EQ(Form1->Memo1->Text(), "");
  EXPECT_FALSE(Form1->Document().Modified());
  EXPECT_FALSE(fs::exists(Path("new.arena")));

  const std::string work = MakeWork();
  // Meanwhile another program made the file: it is still the one named.
  WriteFile("new.arena", "made meanwhile");
  desktop.saveAnswers.push_back(Path("new"));
  Form1->Save1->Click();
  EXPECT_EQ(desktop.offeredNames, std::vector<fs::path>{"new"});
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_EQ(ReadFile(Path("new.arena")), work);
  EXPECT_FALSE(Form1->Document().Modified());
}

}  // namespace
