// The Check window, driven through the real windows: opened from the main
// window's menu, it lists what the game makes of the document, follows the
// document as it is edited, and a chosen problem takes the caret to its line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena/game_reading.h"
#include "tests/support/event_loop.h"
#include "tests/support/input_driver.h"
#include "tests/ui/window_fixture.h"

using testing_support::WindowTest;
using namespace vcl;

namespace {

// The second entry lost its "{": the game stops reading at line 4.
const std::string kBraceLost =
    "{\r\n"
    "map           \"mp/one\"\r\n"
    "}\r\n"
    "map           \"mp/two\"\r\n"
    "}\r\n";
constexpr int kBraceLostLine = 4;

const std::string kOneEntry =
    "{\r\n"
    "map           \"mp/one\"\r\n"
    "}\r\n";

std::vector<std::string> Items(const TListBox& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.Count(); ++i) {
    items.push_back(list.Item(i));
  }
  return items;
}

// What the window must list for a document: the summary, then each problem.
std::vector<std::string> Expected(const std::string& document) {
  const arena::GameReading reading = arena::ReadAsGame(document);
  std::vector<std::string> items{arena::ReadingSummary(reading)};
  for (const arena::ReadingProblem& problem : reading.problems) {
    items.push_back("Line " + std::to_string(problem.line) + ": " + problem.message);
  }
  return items;
}

class CheckWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Form1->Show();
  }

  // Events until the list shows what the document holds, or a deadline.
  bool ListFollows(const std::string& document) {
    return testing_support::ProcessEventsUntil(
        [&] { return Items(*Form3->ListBox1) == Expected(document); });
  }
};

TEST_F(CheckWindowTest, IsBuiltHiddenWithItsControls) {
  EXPECT_FALSE(Form3->Visible());
  EXPECT_EQ(Form3->Caption(), "Check");
  EXPECT_EQ(Form3->ClientWidth(), 440);
  EXPECT_EQ(Form3->ClientHeight(), 240);
  EXPECT_FALSE(Form3->BorderIcons().biMinimize);
  EXPECT_EQ(Form3->Font().name, "MS Sans Serif");
  EXPECT_EQ(Form3->Font().height, -11);
  EXPECT_EQ(Form3->ListBox1->Parent(), Form3);
  EXPECT_EQ(Form3->Button1->Caption(), "Close");
  EXPECT_EQ(Form3->TabChain(), (std::vector<TWinControl*>{Form3->ListBox1, Form3->Button1}));
  // Nothing is read until the window is shown.
  EXPECT_EQ(Form3->ListBox1->Count(), 0);
}

TEST_F(CheckWindowTest, TheMenuItemShowsTheSummaryAndEveryProblemAtOnce) {
  Form1->Memo1->SetText(kBraceLost);
  EXPECT_FALSE(Form3->Timer1->Running());  // hidden: nothing to follow

  Form1->CheckDocument1->Click();
  ASSERT_TRUE(Form3->Visible());
  const std::vector<std::string> items = Items(*Form3->ListBox1);
  EXPECT_EQ(items, Expected(kBraceLost));
  ASSERT_GE(items.size(), 2u);
  EXPECT_EQ(items[1].rfind("Line " + std::to_string(kBraceLostLine) + ": ", 0), 0u) << items[1];

  // The main window keeps working while it is shown.
  Form1->Button1->Click();
  EXPECT_TRUE(Form3->Visible());
  EXPECT_TRUE(Form1->Memo1->Text().starts_with(kBraceLost));
}

TEST_F(CheckWindowTest, FollowsTheDocumentAfterAPauseInTyping) {
  Form1->Memo1->SetText(kOneEntry);
  Form1->CheckDocument1->Click();
  ASSERT_EQ(Items(*Form3->ListBox1), Expected(kOneEntry));

  // A stray word at the end: the list changes once typing has paused.
  testing_support::PressKey(*Form1->Memo1, testing_support::Key::End, {.control = true});
  testing_support::Type(*Form1->Memo1, u"oops");
  EXPECT_TRUE(Form3->Timer1->Running());
  const std::string edited = kOneEntry + "oops";
  ASSERT_EQ(Form1->Memo1->Text(), edited);
  EXPECT_TRUE(ListFollows(edited));
  EXPECT_GE(Form3->ListBox1->Count(), 2);

  // Code changes count as well: New empties the document.
  Form1->New1->Click();
  EXPECT_TRUE(ListFollows(""));
}

TEST_F(CheckWindowTest, HiddenItFollowsNothingAndShowingAgainChecksAtOnce) {
  Form1->CheckDocument1->Click();
  Form3->Button1->Click();
  EXPECT_FALSE(Form3->Visible());
  Form1->Memo1->SetText(kBraceLost);
  EXPECT_FALSE(Form3->Timer1->Running());

  Form1->CheckDocument1->Click();
  EXPECT_EQ(Items(*Form3->ListBox1), Expected(kBraceLost));
  // Its title bar's close button hides it too, and the program goes on.
  testing_support::RequestClose(*Form3);
  EXPECT_FALSE(Form3->Visible());
  EXPECT_TRUE(Form1->Visible());
}

TEST_F(CheckWindowTest, ChoosingAProblemPutsTheCaretOnItsLine) {
  // Lines enough that the problem's line is out of sight at first.
  std::string document;
  for (int i = 0; i < 60; ++i) {
    document += "{\r\nmap           \"mp/m" + std::to_string(i) + "\"\r\n}\r\n";
  }
  const int lostLine = 60 * 3 + kBraceLostLine;
  document += kBraceLost;
  Form1->Memo1->SetText(document);
  Form1->Memo1->SetCaretLine(0);
  Form1->CheckDocument1->Click();
  const std::vector<std::string> items = Items(*Form3->ListBox1);
  int index = -1;
  for (int i = 1; i < int(items.size()); ++i) {
    if (items[std::size_t(i)].starts_with("Line " + std::to_string(lostLine) + ": ")) {
      index = i;
    }
  }
  ASSERT_GT(index, 0) << "no problem listed at line " << lostLine;

  // By keyboard: select, then Enter.
  Form3->ListBox1->SetItemIndex(index);
  testing_support::PressKey(*Form3->ListBox1, testing_support::Key::Return);
  EXPECT_EQ(Form1->Memo1->CaretLine(), lostLine - 1);
  EXPECT_TRUE(Form1->Memo1->Focused());

  // The summary has no line: choosing it moves nothing.
  Form1->Memo1->SetCaretLine(0);
  Form3->ListBox1->SetItemIndex(0);
  testing_support::PressKey(*Form3->ListBox1, testing_support::Key::Return);
  EXPECT_EQ(Form1->Memo1->CaretLine(), 0);

  // By mouse: a double click on the problem, which sits right below the summary.
  ASSERT_EQ(index, 1);
  Form3->ListBox1->SetItemIndex(-1);
  // Items are 13 to 17 pixels high, depending on the system: this is inside
  // the second on each.
  const int itemHeight = 14;
  Form1->Memo1->SetCaretLine(0);
  testing_support::DoubleClickAt(*Form3->ListBox1, 20, itemHeight + itemHeight / 2 + 2);
  EXPECT_EQ(Form3->ListBox1->ItemIndex(), 1);
  EXPECT_EQ(Form1->Memo1->CaretLine(), lostLine - 1);
  // Nothing was typed into the document by choosing.
  EXPECT_EQ(Form1->Memo1->Text(), document);
}

TEST_F(CheckWindowTest, AppearsBesideTheMainWindowAndOnTheScreen) {
  Form1->CheckDocument1->Click();
  const peer::FrameRect main = Form1->PeerAs<peer::Form>().SettleFrame();
  const peer::FrameRect mine = Form3->PeerAs<peer::Form>().SettleFrame();
  const peer::FrameRect area = Form3->PeerAs<peer::Form>().WorkArea();
  EXPECT_GE(mine.left, area.left);
  EXPECT_GE(mine.top, area.top);
  EXPECT_LE(mine.left + mine.width, area.left + area.width);
  // Beside, not over, when the screen has room on either side.
  if (main.left - mine.width >= area.left || main.left + main.width + mine.width <= area.width) {
    EXPECT_TRUE(mine.left >= main.left + main.width - 2 || mine.left + mine.width <= main.left + 2)
        << mine.left << " beside " << main.left << "+" << main.width;
  }
}

}  // namespace
