// The Check window, driven through the real windows: opened from the main
// window's menu, it lists what the game makes of the document, follows the
// document as it is edited, and a chosen line takes the caret there. It
// stands where it covers nothing of the main window, belongs to it, and
// takes no command while the main window waits on a box. Built alone, it
// reads any document it is given.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arena/game_reading.h"
#include "tests/support/event_loop.h"
#include "tests/support/input_driver.h"
#include "tests/ui/window_fixture.h"
#include "text/utf8.h"

using testing_support::WindowTest;
using namespace vcl;

namespace {

namespace fs = std::filesystem;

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
    "longname      \"One\"\r\n"
    "}\r\n";

std::vector<std::string> Items(const TListBox& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.Count(); ++i) {
    items.push_back(list.Item(i));
  }
  return items;
}

bool StartsWith(const std::vector<std::string>& items, std::size_t index,
                const std::string& start) {
  return index < items.size() && items[index].starts_with(start);
}

class CheckWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Form1->Show();
  }

  // Events until the list passes `test`, or a deadline.
  template <typename Test>
  bool ListBecomes(Test test) {
    return testing_support::ProcessEventsUntil([&] { return test(Items(*Form3->ListBox1)); });
  }
};

TEST_F(CheckWindowTest, IsBuiltHiddenWithItsControlsAsAToolWindowOfTheMainWindow) {
  EXPECT_FALSE(Form3->Visible());
  EXPECT_EQ(Form3->Caption(), "Check");
  EXPECT_EQ(Form3->ClientWidth(), 440);
  EXPECT_EQ(Form3->ClientHeight(), 240);
  EXPECT_FALSE(Form3->BorderIcons().biMinimize);
  EXPECT_EQ(Form3->OwnerForm(), Form1);
  // Above its own main window, not above every program's.
  EXPECT_FALSE(Form3->StayOnTop());
  EXPECT_EQ(Form3->Font().name, "MS Sans Serif");
  EXPECT_EQ(Form3->Font().height, -11);
  EXPECT_EQ(Form3->ListBox1->Parent(), Form3);
  EXPECT_EQ(Form3->Button1->Caption(), "Close");
  EXPECT_EQ(Form3->TabChain(), (std::vector<TWinControl*>{Form3->ListBox1, Form3->Button1}));
  // Nothing is read until the window is shown.
  EXPECT_EQ(Form3->ListBox1->Count(), 0);
}

TEST_F(CheckWindowTest, TheMenuItemShowsTheSummaryEveryProblemAndEveryMapAtOnce) {
  Form1->Memo1->SetText(kBraceLost);
  EXPECT_FALSE(Form3->Timer1->Running());  // hidden: nothing to follow

  Form1->CheckDocument1->Click();
  ASSERT_TRUE(Form3->Visible());
  const std::vector<std::string> items = Items(*Form3->ListBox1);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0], "The game lists 1 map from this document (57 of 8 191 bytes)");
  EXPECT_EQ(items[1], "Line breaks: CR LF");
  EXPECT_TRUE(StartsWith(items, 2, "Line 4: error: ")) << items[2];
  EXPECT_GT(items[2].size(), std::string("Line 4: error: ").size());
  EXPECT_EQ(items[3], "Line 1: map \"mp/one\"");
  EXPECT_EQ(Form3->ItemLines(), (std::vector<int>{0, 0, kBraceLostLine, 1}));

  // The main window keeps working while it is shown.
  Form1->Button1->Click();
  EXPECT_TRUE(Form3->Visible());
  EXPECT_TRUE(Form1->Memo1->Text().starts_with(kBraceLost));
}

TEST_F(CheckWindowTest, FollowsTheDocumentAfterAPauseInTyping) {
  Form1->Memo1->SetText(kOneEntry);
  Form1->CheckDocument1->Click();
  ASSERT_EQ(
      Items(*Form3->ListBox1),
      (std::vector<std::string>{"The game lists 1 map from this document (51 of 8 191 bytes)",
                                "Line breaks: CR LF", "Line 1: map \"mp/one\", longname \"One\""}));

  // A stray word at the end: the list changes once typing has paused.
  testing_support::PressKey(*Form1->Memo1, testing_support::Key::End, {.control = true});
  testing_support::Type(*Form1->Memo1, u"oops");
  EXPECT_TRUE(Form3->Timer1->Running());
  ASSERT_EQ(Form1->Memo1->Text(), kOneEntry + "oops");
  EXPECT_TRUE(ListBecomes([](const std::vector<std::string>& items) {
    return StartsWith(items, 0, "The game lists 1 map from this document (55 of") &&
           StartsWith(items, 2, "Line 5: ");
  }));

  // Code changes count as well: New empties the document.
  Form1->New1->Click();
  EXPECT_TRUE(ListBecomes([](const std::vector<std::string>& items) {
    return items ==
           std::vector<std::string>{"The game lists no maps from this document (0 of 8 191 bytes)",
                                    "Line breaks: CR LF"};
  }));
}

TEST_F(CheckWindowTest, HiddenItFollowsNothingAndShowingAgainChecksAtOnce) {
  Form1->CheckDocument1->Click();
  Form3->Button1->Click();
  EXPECT_FALSE(Form3->Visible());
  Form1->Memo1->SetText(kBraceLost);
  EXPECT_FALSE(Form3->Timer1->Running());

  Form1->CheckDocument1->Click();
  EXPECT_EQ(Form3->ListBox1->Count(), 4);
  // Its title bar's close button hides it too, and the program goes on.
  testing_support::RequestClose(*Form3);
  EXPECT_FALSE(Form3->Visible());
  EXPECT_TRUE(Form1->Visible());
}

TEST_F(CheckWindowTest, MadeLargerTheListTakesTheRoomAndCloseKeepsToTheCorner) {
  Form1->CheckDocument1->Click();
  testing_support::DragBorderTo(*Form3, 700, 320);
  EXPECT_EQ(Form3->ClientWidth(), 700);
  EXPECT_EQ(Form3->ClientHeight(), 320);
  EXPECT_EQ(Form3->ListBox1->Width(), 700 - 16);
  EXPECT_EQ(Form3->ListBox1->Height(), 320 - 47);
  EXPECT_EQ(Form3->Button1->Left(), 700 - 88);
  EXPECT_EQ(Form3->Button1->Top(), 320 - 32);
}

TEST_F(CheckWindowTest, EscapeClosesIt) {
  Form1->CheckDocument1->Click();
  ASSERT_TRUE(Form3->Visible());
  testing_support::PressKey(*Form3->ListBox1, testing_support::Key::Escape);
  EXPECT_FALSE(Form3->Visible());
  EXPECT_TRUE(Form1->Visible());
}

TEST_F(CheckWindowTest, ChoosingAProblemOrAMapPutsTheCaretOnItsLine) {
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
  const std::string problem = "Line " + std::to_string(lostLine) + ": ";
  ASSERT_TRUE(StartsWith(items, 2, problem)) << items[2];

  // By keyboard: select, then Enter.
  Form3->ListBox1->SetItemIndex(2);
  testing_support::PressKey(*Form3->ListBox1, testing_support::Key::Return);
  EXPECT_EQ(Form1->Memo1->CaretLine(), lostLine - 1);
  EXPECT_TRUE(Form1->Memo1->Focused());

  // The summary and the line breaks have no line: choosing them moves nothing.
  for (const int index : {0, 1}) {
    Form1->Memo1->SetCaretLine(0);
    Form3->ListBox1->SetItemIndex(index);
    testing_support::PressKey(*Form3->ListBox1, testing_support::Key::Return);
    EXPECT_EQ(Form1->Memo1->CaretLine(), 0);
  }

  // A map: the 31st entry's "{" is on line 91.
  ASSERT_TRUE(StartsWith(items, 3 + 30, "Line 91: map \"mp/m30\"")) << items[3 + 30];
  Form3->ListBox1->SetItemIndex(3 + 30);
  testing_support::PressKey(*Form3->ListBox1, testing_support::Key::Return);
  EXPECT_EQ(Form1->Memo1->CaretLine(), 90);

  // By mouse: a double click on the problem, which sits two items below the summary.
  Form3->ListBox1->SetItemIndex(-1);
  Form3->ListBox1->SetItemIndex(0);
  // Items are 13 to 17 pixels high, depending on the system: this is inside
  // the third on each.
  const int itemHeight = 14;
  Form1->Memo1->SetCaretLine(0);
  testing_support::DoubleClickAt(*Form3->ListBox1, 20, 2 * itemHeight + itemHeight / 2 + 2);
  EXPECT_EQ(Form3->ListBox1->ItemIndex(), 2);
  EXPECT_EQ(Form1->Memo1->CaretLine(), lostLine - 1);
  // Nothing was typed into the document by choosing.
  EXPECT_EQ(Form1->Memo1->Text(), document);
}

TEST_F(CheckWindowTest, WhileTheMainWindowWaitsOnABoxItRunsNoCommand) {
  Form1->Memo1->SetText(kBraceLost);
  Form1->Memo1->SetCaretLine(0);
  Form1->CheckDocument1->Click();
  Form3->ListBox1->SetItemIndex(2);
  const fs::path dropped = Path("dropped.arena");
  std::ofstream(dropped, std::ios::binary) << kOneEntry;

  // "Save Changes?" before Open, answered Cancel once tried.
  desktop.messageAnswers.push_back(TModalResult::mrCancel);
  bool tried = false;
  desktop.whileUp = [&] {
    tried = true;
    EXPECT_TRUE(Form3->Waiting());
    testing_support::PressKey(*Form3->ListBox1, testing_support::Key::Return);
    testing_support::DoubleClickAt(*Form3->ListBox1, 20, 2 * 14 + 7 + 2);
    EXPECT_TRUE(testing_support::DropFiles(*Form3->ListBox1, {dropped}));
    testing_support::PressKey(*Form3->ListBox1, testing_support::Key::Escape);
  };
  RunHandler([] { Form1->Open1->Click(); });
  ASSERT_TRUE(tried);
  EXPECT_EQ(desktop.messages.size(), 1u);  // no second question from the drop
  EXPECT_EQ(Form1->Memo1->CaretLine(), 0);
  EXPECT_EQ(Form1->Memo1->Text(), kBraceLost);
  EXPECT_TRUE(Form3->Visible());

  // Once the box is gone, the same Enter goes to the line.
  desktop.whileUp = nullptr;
  EXPECT_FALSE(Form3->Waiting());
  testing_support::PressKey(*Form3->ListBox1, testing_support::Key::Return);
  EXPECT_EQ(Form1->Memo1->CaretLine(), kBraceLostLine - 1);
}

TEST_F(CheckWindowTest, AFileDroppedOnItOpensAsOnTheMainWindow) {
  const fs::path dropped = Path("dropped.arena");
  std::ofstream(dropped, std::ios::binary) << kOneEntry;
  Form1->CheckDocument1->Click();
  ASSERT_TRUE(testing_support::DropFiles(*Form3->ListBox1, {dropped}));
  EXPECT_EQ(Form1->Memo1->Text(), kOneEntry);
  EXPECT_FALSE(Form1->Document().Modified());
  EXPECT_TRUE(ListBecomes([](const std::vector<std::string>& items) {
    return StartsWith(items, 2, "Line 1: map \"mp/one\"");
  }));
}

// The file dialogs open over the main window at the system's own size:
// the Check window is out of their way while one is up, and back after.
TEST_F(CheckWindowTest, ItStepsAsideWhileAFileDialogIsUpAndComesBackWithoutTheKeyboard) {
  struct Case {
    const char* name;
    TMenuItem* item;
    std::deque<std::optional<fs::path>>& answers;
  };
  for (const Case& c : {Case{"Open", Form1->Open1, desktop.openAnswers},
                        Case{"Save", Form1->Save1, desktop.saveAnswers},
                        Case{"Export", Form1->Exporttotxt1, desktop.saveAnswers}}) {
    SCOPED_TRACE(c.name);
    for (const bool shown : {true, false}) {
      if (shown) {
        Form1->CheckDocument1->Click();
      } else {
        Form3->Hide();
      }
      Form1->Memo1->SetFocus();
      c.answers.push_back(std::nullopt);
      bool shownWhileUp = true;
      desktop.whileUp = [&] { shownWhileUp = Form3->Visible(); };
      RunHandler([&] { c.item->Click(); });
      desktop.whileUp = nullptr;
      EXPECT_FALSE(shownWhileUp);
      EXPECT_EQ(Form3->Visible(), shown);
      EXPECT_TRUE(Form1->Memo1->Focused());
    }
  }
}

TEST_F(CheckWindowTest, ASaveTheGameWillNotReadWholeOpensItWithoutTakingTheKeyboard) {
  struct Case {
    const char* name;
    std::string document;
    bool opens;
  };
  std::string tooLarge;
  while (tooLarge.size() <= arena::kLargestFile) {
    tooLarge += kOneEntry;
  }
  for (const Case& c :
       {Case{"read whole", kOneEntry, false}, Case{"entries lost", kBraceLost, true},
        Case{"over the limit", tooLarge, true}}) {
    SCOPED_TRACE(c.name);
    Form3->Hide();
    Form1->Memo1->SetText(c.document);
    Form1->Memo1->SetFocus();
    Form1->Show();
    desktop.saveAnswers.push_back(Path("saved"));
    Form1->Save1->Click();
    ASSERT_EQ(ReadFile(Path("saved.arena")), c.document);
    EXPECT_EQ(Form3->Visible(), c.opens);
    // The person goes on typing where they were.
    EXPECT_TRUE(Form1->Memo1->Focused());
    EXPECT_FALSE(Form3->ListBox1->Focused() && Form3->Focused());
  }
}

// It counts the bytes Save writes, with the line break of the file the
// document came from, not the CR LF the text area holds: an LF file under
// the limit is read whole, the same entries with CR LF are over it.
TEST_F(CheckWindowTest, CountsTheBytesSaveWritesWithTheFilesOwnLineBreak) {
  std::string lf;
  for (int i = 0; lf.size() < arena::kLargestFile - 200; ++i) {
    lf += "{\nmap           \"mp/m" + std::to_string(i) + "\"\n}\n";
  }
  std::string crLf;
  for (const char c : lf) {
    crLf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  ASSERT_LT(lf.size(), arena::kLargestFile);
  ASSERT_GT(crLf.size(), arena::kLargestFile);
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t saved;
    bool readWhole;
    std::string lineBreaks;
    // Part of the item after them: the first map, or why there is none.
    std::string third;
  };
  const std::string kCr =
      "Line breaks: CR, which the game does not count: to it the file is one line";
  for (const Case& c : {
           Case{"LF under the limit", lf, lf.size(), true, "Line breaks: LF",
                "Line 1: map \"mp/m0\""},
           Case{"CR LF over it", crLf, crLf.size(), false, "Line breaks: CR LF",
                "The file is " + text::GroupDigits(crLf.size()) + " bytes"},
           // One line to the game, which still finds the map in it.
           Case{"CR alone", "{\rmap \"mp/a\"\r}\r", 15, true, kCr, "Line 1: map \"mp/a\""},
           Case{"mixed", "{\nmap \"mp/a\"\n}\r\n", 15, true,
                "Line breaks: mixed in the file; Save writes LF", "Line 1: map \"mp/a\""},
       }) {
    SCOPED_TRACE(c.name);
    const fs::path file = Path("opened.arena");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
    Form1->OpenFile(text::FilePath(file.native()));
    Form1->CheckDocument1->Click();
    const std::vector<std::string> items = Items(*Form3->ListBox1);
    ASSERT_GE(items.size(), 3u);
    EXPECT_NE(items[0].find("(" + text::GroupDigits(c.saved) + " of"), std::string::npos)
        << items[0];
    EXPECT_EQ(Form1->Document().SavedBytes().size(), c.saved);
    EXPECT_EQ(Form3->ReadWhole(), c.readWhole);
    EXPECT_EQ(items[1], c.lineBreaks);
    EXPECT_NE(items[2].find(c.third), std::string::npos) << items[2];
  }

  // Typed lines are written with the file's break too: Enter adds one byte
  // to an LF document.
  const fs::path file = Path("opened.arena");
  std::ofstream(file, std::ios::binary | std::ios::trunc) << lf;
  Form1->OpenFile(text::FilePath(file.native()));
  testing_support::PressKey(*Form1->Memo1, testing_support::Key::End, {.control = true});
  testing_support::PressKey(*Form1->Memo1, testing_support::Key::Return);
  testing_support::Type(*Form1->Memo1, u"//");
  const std::string grown = "(" + text::GroupDigits(lf.size() + 3) + " of";
  EXPECT_TRUE(ListBecomes([&](const std::vector<std::string>& items) {
    return !items.empty() && items[0].find(grown) != std::string::npos;
  })) << Form3->ListBox1->Item(0);
  EXPECT_EQ(Form1->Document().SavedBytes().size(), lf.size() + 3);
}

TEST_F(CheckWindowTest, ForAFileInADataFolderItShowsWhatTheInstallMeansReadOnOpenAndSave) {
  // base/scripts/mine.arena lists a map whose level is nowhere in base.
  const std::string base = Path("base");
  fs::create_directories(base + "/scripts");
  fs::create_directories(base + "/levelshots");
  const std::string mine = base + "/scripts/mine.arena";
  std::ofstream(mine, std::ios::binary) << kOneEntry;
  std::ofstream(base + "/levelshots/mp/one.jpg");
  Form1->OpenFile(text::FilePath(fs::path(mine).native()));
  Form1->CheckDocument1->Click();
  const auto missingLevel = [](const std::vector<std::string>& items) {
    return std::any_of(items.begin(), items.end(), [](const std::string& item) {
      return item.starts_with("Line 1: install error: ") &&
             item.find("maps/mp/one.bsp") != std::string::npos;
    });
  };
  EXPECT_TRUE(missingLevel(Items(*Form3->ListBox1)));

  // The level arrives; typing does not read the install again, Save does.
  fs::create_directories(base + "/maps/mp");
  std::ofstream(base + "/maps/mp/one.bsp");
  testing_support::PressKey(*Form1->Memo1, testing_support::Key::End, {.control = true});
  testing_support::Type(*Form1->Memo1, u"//");
  EXPECT_TRUE(ListBecomes([](const std::vector<std::string>& items) {
    return StartsWith(items, 0, "The game lists 1 map from this document (53 of");
  }));
  EXPECT_TRUE(missingLevel(Items(*Form3->ListBox1)));
  desktop.saveAnswers.push_back(base + "/scripts/mine");
  Form1->Save1->Click();
  EXPECT_FALSE(missingLevel(Items(*Form3->ListBox1)));
}

// Each case puts the main window where the screen leaves the Check window
// room on one side only, or only below for a shorter window, and the window
// must open there, covering nothing of the main window. The test screens of
// both backends are 1280x1024.
struct Placement {
  const char* name;
  enum Side { kBelow, kRight, kLeft, kShorterBelow } side;
};

class CheckWindowPlacement : public CheckWindowTest,
                             public ::testing::WithParamInterface<Placement> {};

TEST_P(CheckWindowPlacement, OpensWhereItCoversNothingOfTheMainWindow) {
  auto& mainPeer = Form1->PeerAs<peer::Form>();
  const peer::FrameRect area = mainPeer.WorkArea();
  const peer::FrameRect designed = mainPeer.SettleFrame();
  const peer::FrameRect size = Form3->PeerAs<peer::Form>().FrameOf(440, 240);
  // The screen is large enough for each case; a smaller one fails here
  // rather than passing a test that checked nothing.
  ASSERT_GE(area.height, designed.height + size.height);
  ASSERT_GE(area.width, designed.width + size.width);
  const int low = area.top + area.height - designed.height;
  switch (GetParam().side) {
    case Placement::kBelow:
      break;  // where the program opens it
    case Placement::kRight:
      Form1->SetPosition(area.left, low);
      break;
    case Placement::kLeft:
      Form1->SetPosition(area.left + area.width - designed.width, low);
      break;
    case Placement::kShorterBelow:
      // In the middle, too wide for it beside, with room below for a few
      // lines of it.
      ASSERT_LT(area.width - designed.width, 2 * size.width);
      Form1->SetPosition(area.left + (area.width - designed.width) / 2, low - (size.height - 80));
      break;
  }
  testing_support::ProcessEventsFor(std::chrono::milliseconds(100));
  const peer::FrameRect main = mainPeer.SettleFrame();
  Form1->CheckDocument1->Click();
  const peer::FrameRect mine = Form3->PeerAs<peer::Form>().SettleFrame();

  // Whole on the work area; a frame may differ by a pixel or two from the
  // estimate made before the window manager drew it.
  const int slack = 2;
  EXPECT_GE(mine.left, area.left);
  EXPECT_GE(mine.top, area.top);
  EXPECT_LE(mine.left + mine.width, area.left + area.width + slack);
  EXPECT_LE(mine.top + mine.height, area.top + area.height + slack);
  const std::string where = std::to_string(mine.left) + "," + std::to_string(mine.top) + " " +
                            std::to_string(mine.width) + "x" + std::to_string(mine.height) +
                            " by " + std::to_string(main.left) + "," + std::to_string(main.top) +
                            " " + std::to_string(main.width) + "x" + std::to_string(main.height);
  switch (GetParam().side) {
    case Placement::kBelow:
      EXPECT_GE(mine.top, main.top + main.height - slack) << where;
      EXPECT_NEAR(mine.left, main.left, slack) << where;
      break;
    case Placement::kRight:
      EXPECT_GE(mine.left, main.left + main.width - slack) << where;
      EXPECT_NEAR(mine.top, main.top, slack) << where;
      break;
    case Placement::kLeft:
      EXPECT_LE(mine.left + mine.width, main.left + slack) << where;
      EXPECT_NEAR(mine.top, main.top, slack) << where;
      break;
    case Placement::kShorterBelow:
      EXPECT_GE(mine.top, main.top + main.height - slack) << where;
      EXPECT_NEAR(mine.left, main.left, slack) << where;
      EXPECT_LT(Form3->ClientHeight(), 240);
      EXPECT_GE(Form3->ClientHeight(), 96);
      // The list takes the height it has.
      EXPECT_EQ(Form3->ListBox1->Height(), Form3->ClientHeight() - 47);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Sides, CheckWindowPlacement,
                         ::testing::Values(Placement{"Below", Placement::kBelow},
                                           Placement{"Right", Placement::kRight},
                                           Placement{"Left", Placement::kLeft},
                                           Placement{"ShorterBelow", Placement::kShorterBelow}),
                         [](const auto& info) { return std::string(info.param.name); });

// The window on its own, with a document of the test's: it needs nothing
// of the main window.
class StandAloneDocument final : public ui::CheckedDocument {
 public:
  explicit StandAloneDocument(std::string text) : text(std::move(text)) {}
  std::size_t Size() const override { return text.size(); }
  void ReadHead(std::size_t count, std::string& into) const override {
    mostRead = std::max(mostRead, count);
    into.assign(text, 0, count);
  }
  void GoToLine(int line) override { lines.push_back(line); }
  void OpenFile(const text::FilePath& file) override { files.push_back(file); }
  text::FilePath File() const override { return {}; }
  document::LineBreakStyle LineBreaks() const override { return {}; }

  std::string text;
  mutable std::size_t mostRead = 0;
  std::vector<int> lines;
  std::vector<text::FilePath> files;
};

TEST(CheckWindowAlone, ReadsOnlyWhatTheVerdictNeedsAndSendsChoicesToItsDocument) {
  // Far over the limit: the verdict comes from the size, and only the part
  // that would fit is read.
  std::string text;
  for (int i = 0; text.size() < 1'000'000; ++i) {
    text += "{\r\nmap \"mp/m" + std::to_string(i) + "\"\r\n}\r\n";
  }
  text += "stray\r\n";
  auto owned = std::make_unique<StandAloneDocument>(text);
  StandAloneDocument& document = *owned;
  TForm3 window(nullptr);
  window.SetDocument(std::move(owned));
  window.Show();
  EXPECT_LE(document.mostRead, arena::kLargestFile);
  EXPECT_FALSE(window.ReadWhole());
  const std::vector<std::string> items = Items(*window.ListBox1);
  ASSERT_GE(items.size(), 3u);
  EXPECT_TRUE(StartsWith(items, 0, "The game lists no maps from this document (1 000 0"))
      << items[0];
  // Where to split it, found in the part that was read.
  EXPECT_TRUE(StartsWith(items, 2, "Line ")) << items[2];
  EXPECT_NE(items[2].find("1 000 0"), std::string::npos) << items[2];
  // Nothing at the cut, nor the stray word far past it.
  EXPECT_EQ(items.size(), 3u) << items.back();

  // A document within the limit is read whole; choosing a problem sends its
  // line to the document, counted from 0.
  document.text = kBraceLost;
  window.DocumentChanged();
  window.CheckDocument();
  EXPECT_FALSE(window.ReadWhole());
  window.ListBox1->SetItemIndex(2);
  testing_support::PressKey(*window.ListBox1, testing_support::Key::Return);
  EXPECT_EQ(document.lines, std::vector<int>{kBraceLostLine - 1});
  window.Hide();
}

}  // namespace
