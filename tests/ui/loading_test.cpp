// Opening a file too large to take in at once, through the real main window:
// the window goes on answering while the file loads, nothing changes the
// document meanwhile, and stopping the load leaves the document that was
// there exactly as it was.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "document/open.h"
#include "tests/support/event_loop.h"
#include "tests/support/input_driver.h"
#include "tests/ui/window_fixture.h"

namespace {

using testing_support::ProcessEventsUntil;
using testing_support::WindowTest;
using namespace vcl;

constexpr const char* kMine = "{\r\nmine\r\n";

class LoadingTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Form1->Show();
    Form1->Memo1->SetText(kMine);
    Form1->Document().SetModified(true);
    Form1->SaveDialog1->SetFileName(text::FilePath(std::filesystem::path(Path("mine")).native()));
  }

  // Entries with every kind of line break, over many of the loader's pieces.
  std::string WriteLargeFile(const std::string& name, std::size_t size) {
    std::string bytes;
    const char* const breaks[] = {"\r\n", "\n", "\r"};
    for (int i = 0; bytes.size() < size; ++i) {
      bytes += "map           \"mp/" + std::to_string(i) + "\"" + breaks[i % 3];
    }
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return bytes;
  }

  // File > Open with the file chosen; the question about the unsaved
  // document answered No.
  void StartOpening(const std::string& name) {
    desktop.openAnswers.push_back(Path(name));
    desktop.messageAnswers.push_back(TModalResult::mrNo);
    RunHandler([] { Form1->Open1->Click(); });
    desktop.messages.clear();
  }

  // The document's own state, which a load leaves alone until it ends; the
  // text area may show the text coming in meanwhile.
  void ExpectMineKept() {
    EXPECT_TRUE(Form1->Document().Modified());
    EXPECT_TRUE(Form1->DocumentFile().empty());
    EXPECT_EQ(std::filesystem::path(Form1->SaveDialog1->FileName().native()),
              std::filesystem::path(Path("mine")));
  }
  void ExpectMineUntouched() {
    EXPECT_EQ(Form1->Memo1->Text(), kMine);
    ExpectMineKept();
  }
};

TEST_F(LoadingTest, TheWindowAnswersWhileAFileLoadsAndTheLoadEndsAsTheFileIs) {
  const std::string bytes = WriteLargeFile("large.arena", std::size_t(12) << 20);
  StartOpening("large.arena");
  ASSERT_TRUE(Form1->Loading());
  EXPECT_NE(Form1->Caption().find("Loading"), std::string::npos) << Form1->Caption();

  // Add Map would change the document being replaced: it says so instead.
  testing_support::Click(*Form1->Button1);
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].type, TMsgDlgType::mtInformation);
  EXPECT_NE(desktop.messages[0].text.find("is still loading"), std::string::npos);
  // Escape asks whether to stop; No goes on.
  desktop.messageAnswers.push_back(TModalResult::mrNo);
  testing_support::PressKey(*Form1->Memo1, testing_support::Key::Escape);
  ASSERT_EQ(desktop.messages.size(), 2u);
  EXPECT_EQ(desktop.messages[1].text, "Stop loading \"" + Path("large.arena") + "\"?");
  EXPECT_EQ(desktop.messages[1].buttons, TMsgDlgButtons::mbYesNo);
  EXPECT_TRUE(Form1->Visible());
  ExpectMineKept();

  ASSERT_TRUE(ProcessEventsUntil([] { return !Form1->Loading(); }, std::chrono::minutes(2)));
  EXPECT_EQ(Form1->Memo1->Text(), document::FileBytesToText(bytes));
  EXPECT_FALSE(Form1->Document().Modified());
  EXPECT_EQ(std::filesystem::path(Form1->DocumentFile().native()),
            std::filesystem::path(Path("large.arena")));
  EXPECT_EQ(Form1->Caption(), "Quorlin's Trellisk");
  EXPECT_EQ(desktop.messages.size(), 2u);
  // Add Map works again, at the end of what was loaded.
  Form1->Edit1->SetText("after");
  testing_support::Click(*Form1->Button1);
  EXPECT_NE(Form1->Memo1->Text().find("after"), std::string::npos);
}

TEST_F(LoadingTest, StoppingALoadLeavesThePreviousDocumentAsItWas) {
  WriteLargeFile("large.arena", std::size_t(4) << 20);
  // By Escape and by the window's close button alike.
  for (const bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "Escape" : "close");
    StartOpening("large.arena");
    // Some of it in, the rest still to come.
    const std::string started = Form1->Caption();
    ProcessEventsUntil([&] { return Form1->Caption() != started || !Form1->Loading(); });
    ASSERT_TRUE(Form1->Loading());

    std::string captionWhileAsked;
    desktop.whileUp = [&] {
      // The load waits for the answer.
      testing_support::ProcessEventsFor(std::chrono::milliseconds(100));
      captionWhileAsked = Form1->Caption();
    };
    desktop.messageAnswers.push_back(TModalResult::mrYes);
    if (escape) {
      testing_support::PressKey(*Form1->Memo1, testing_support::Key::Escape);
    } else {
      testing_support::RequestClose(*Form1);
    }
    desktop.whileUp = nullptr;
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_NE(desktop.messages[0].text.find("Stop loading"), std::string::npos);
    EXPECT_FALSE(Form1->Loading());
    EXPECT_TRUE(Form1->Visible());
    EXPECT_EQ(Form1->Caption(), "Quorlin's Trellisk");

    // Nothing of the file arrives later.
    testing_support::ProcessEventsFor(std::chrono::milliseconds(200));
    ExpectMineUntouched();
    // The document takes typing again.
    testing_support::Type(*Form1->Memo1, u"x");
    EXPECT_NE(Form1->Memo1->Text(), kMine);
    Form1->Memo1->SetText(kMine);
    Form1->Document().SetModified(true);
  }
}

// The document a load replaces, or the half-loaded text a stop throws away,
// may be as large as the file: either way the window keeps the right text
// and goes on taking typing, one large load after another.
TEST_F(LoadingTest, LoadsOneAfterAnotherEachKeepTheTextTheyShould) {
  const std::string first = WriteLargeFile("first.arena", std::size_t(4) << 20);
  const std::string second = WriteLargeFile("second.arena", std::size_t(5) << 20);
  const auto loadWhole = [&](const std::string& name) {
    StartOpening(name);
    desktop.messageAnswers.clear();
    ASSERT_TRUE(ProcessEventsUntil([] { return !Form1->Loading(); }, std::chrono::minutes(2)));
  };
  loadWhole("first.arena");
  ASSERT_EQ(Form1->Memo1->Text(), document::FileBytesToText(first));

  // Stopped partway, over the loaded file: the loaded file is back.
  StartOpening("second.arena");
  desktop.messageAnswers.clear();
  const std::string started = Form1->Caption();
  ProcessEventsUntil([&] { return Form1->Caption() != started || !Form1->Loading(); });
  ASSERT_TRUE(Form1->Loading());
  desktop.messageAnswers.push_back(TModalResult::mrYes);
  testing_support::PressKey(*Form1->Memo1, testing_support::Key::Escape);
  ASSERT_FALSE(Form1->Loading());
  EXPECT_EQ(Form1->Memo1->Text(), document::FileBytesToText(first));

  // Loaded whole, in the loaded file's place, and again over itself.
  for (int round = 0; round < 2; ++round) {
    loadWhole("second.arena");
    EXPECT_EQ(Form1->Memo1->Text(), document::FileBytesToText(second)) << "round " << round;
  }
  testing_support::Type(*Form1->Memo1, u"x");
  EXPECT_EQ(Form1->Memo1->Text(), "x" + document::FileBytesToText(second));
}

}  // namespace
