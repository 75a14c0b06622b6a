// The Windows program under Wine, driven as a person drives it on Windows:
// clicks by position, typing, access letters, Wine's own file dialog and
// message boxes, the frame and title bar Wine draws. What it did is read back
// from the screen and from the files it writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "polling.h"
#include "wine.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using layout::GameType;

// Wine's frame around a fixed-size window: a border of 3 pixels on each
// side, a title bar and a menu bar of 19 pixels each.
constexpr int kBorder = 3;
constexpr int kTitleBar = 19;
constexpr int kMenuBar = 19;

// The entry for "arena1" with CTF and CTY, and Luke and Kyle as bots.
const std::string kArenaOneEntry =
    "{\r\n"
    "map           \"arena1\"\r\n"
    "bots          \"luke kyle \"\r\n"
    "longname      \"Arena One\"\r\n"
    "fraglimit     \"15\"\r\n"
    "type          \"ctf cty\"\r\n"
    "}\r\n";

class WineFlows : public WineTest {
 protected:
  void FillArenaOne() {
    App().Fill(layout::kBspFileName, "arena1");
    App().Fill(layout::kIngameMapName, "Arena One");
    App().Fill(layout::kFragLimit, "15");
    App().ToggleCheckBox(layout::GameTypeBox(GameType::kCtf));
    App().ToggleCheckBox(layout::GameTypeBox(GameType::kCty));
    App().ToggleCheckBox(layout::NoBotsBox());
    App().ToggleCheckBox(layout::BotBox("Luke"));
    App().ToggleCheckBox(layout::BotBox("Kyle"));
  }
};

TEST_F(WineFlows, AddMapThenSaveAndExportWriteTheDocumentsBytes) {
  FillArenaOne();
  AddMap();
  // The next map changes only its name and drops CTY.
  App().Fill(layout::kBspFileName, "arena2");
  App().ToggleCheckBox(layout::GameTypeBox(GameType::kCty));
  AddMap();
  App().TypeAtEndOfDocument("// two arenas");

  std::string second = kArenaOneEntry;
  second.replace(second.find("arena1"), 6, "arena2");
  second.replace(second.find("ctf cty"), 7, "ctf ");
  const std::string expected = kArenaOneEntry + second + "// two arenas";

  App().Save(Work() / "arenas");
  EXPECT_EQ(WrittenFile(Work() / "arenas.arena", expected), expected);
  // Export offers its own name; the one typed there gets ".txt".
  App().Export(Work() / "arenas");
  EXPECT_EQ(WrittenFile(Work() / "arenas.txt", expected), expected);
  EXPECT_EQ(DocumentsOnDisk(),
            (std::set<fs::path>{Work() / "arenas.arena", Work() / "arenas.txt"}));

  App().Screenshot(App().MainWindow(), ScreenshotFolder() / "windows-main-window.png");
  App().Close(CloseBy::kExitCommand);
  ExpectExitWithoutQuestion("File > Exit with everything saved");
}

TEST_F(WineFlows, TheMainWindowsFrameAndClientAreaAreWhereAndAsLargeAsAsked) {
  const Rect frame = App().OuterFrame();
  EXPECT_EQ(frame.x, 216);
  EXPECT_EQ(frame.y, 127);
  EXPECT_EQ(frame.width, layout::kClientWidth + 2 * kBorder);
  EXPECT_EQ(frame.height, layout::kClientHeight + 2 * kBorder + kTitleBar + kMenuBar);
}

TEST_F(WineFlows, AboutIsCentredOverTheMainWindowAndOkHidesIt) {
  App().MenuCommand('h', 'a');
  const WindowId about = Screen().WaitForWindow("^About$");
  const auto lines = TextIn(Screen().Area(about), "Version: 0.3");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Version: 0.3"), lines.end())
      << "the window reads: " << ::testing::PrintToString(lines);

  // Centred by the outer frames, which under Wine are the X windows.
  const Rect main = App().OuterFrame();
  const Rect frame = Screen().Frame(about);
  EXPECT_LE(std::abs(frame.CenterX() - main.CenterX()), 1)
      << "About at " << frame.x << "," << frame.y << " over the main window at " << main.x << ","
      << main.y;
  EXPECT_LE(std::abs(frame.CenterY() - main.CenterY()), 1)
      << "About at " << frame.x << "," << frame.y << " over the main window at " << main.x << ","
      << main.y;
  App().Screenshot(about, ScreenshotFolder() / "windows-about.png");

  const Rect client = App().ClientAreaOf(about, 250, 127);
  Screen().Click(client.x + layout::kAboutOk.CenterX(), client.y + layout::kAboutOk.CenterY());
  Screen().WaitUntilGone(about, "the About window");
  ExpectStillOpen("OK in the About window");
  App().Close(CloseBy::kAltF4);
  ExpectExitWithoutQuestion("Alt+F4 with nothing added");
}

// Every way of closing asks about unsaved changes. Cancel keeps the window;
// then No closes without saving, or Yes saves under the name typed into the
// file dialog and closes.
struct CloseCase {
  const char* name;
  CloseBy way;
  const char* cancelKeys;
  const char* finalKeys;
  bool saves;
};

void PrintTo(const CloseCase& c, std::ostream* os) {
  *os << c.name;
}

class CloseQuestion : public WineFlows, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseQuestion, CancelKeepsTheWindowThenTheAnswerDecidesWhatIsSaved) {
  const CloseCase& c = GetParam();
  FillArenaOne();
  AddMap();

  App().Close(c.way);
  WindowId box = App().WaitForMessageBox("^Confirm$");
  const auto lines = TextIn(App().MessageArea(box), "Save Changes?");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Save Changes?"), lines.end())
      << "the box reads: " << ::testing::PrintToString(lines);
  App().Screenshot(box, ScreenshotFolder() / (std::string("windows-confirm-") + c.name + ".png"));
  App().AnswerMessageBox(box, c.cancelKeys);
  ExpectStillOpen(std::string("Cancel to the question after ") + Describe(c.way));
  EXPECT_EQ(DocumentsOnDisk(), std::set<fs::path>{});

  App().Close(c.way);
  box = App().WaitForMessageBox("^Confirm$");
  App().AnswerMessageBox(box, c.finalKeys);
  if (c.saves) {
    App().ChooseInSaveDialog(Work() / "on-the-way-out");
  }
  EXPECT_EQ(App().WaitForExit(), std::optional<ExitStatus>(0))
      << "exit status after answering the question after " << Describe(c.way)
      << " (nullopt: still running)";
  if (c.saves) {
    EXPECT_EQ(WrittenFile(Work() / "on-the-way-out.arena", kArenaOneEntry), kArenaOneEntry);
  } else {
    EXPECT_EQ(DocumentsOnDisk(), std::set<fs::path>{});
  }
}

INSTANTIATE_TEST_SUITE_P(
    WaysToClose, CloseQuestion,
    ::testing::Values(CloseCase{"ExitCommand", CloseBy::kExitCommand, "Escape", "n", false},
                      // Yes is the default button; Cancel is two buttons on.
                      CloseCase{"TitleBarButton", CloseBy::kTitleBarButton, "Tab Tab space",
                                "Return", true},
                      CloseCase{"AltF4", CloseBy::kAltF4, "Escape", "alt+n", false},
                      CloseCase{"SystemMenu", CloseBy::kSystemMenu, "Escape", "y", true}),
    [](const auto& info) { return std::string(info.param.name); });

class CloseUnchanged : public WineFlows, public ::testing::WithParamInterface<CloseBy> {};

TEST_P(CloseUnchanged, EndsAtOnceWithoutAQuestion) {
  App().Close(GetParam());
  ExpectExitWithoutQuestion(std::string(Describe(GetParam())) + " with nothing changed");
}

INSTANTIATE_TEST_SUITE_P(WaysToClose, CloseUnchanged,
                         ::testing::Values(CloseBy::kExitCommand, CloseBy::kTitleBarButton,
                                           CloseBy::kAltF4, CloseBy::kSystemMenu),
                         [](const auto& info) { return std::string(TestName(info.param)); });

TEST_F(WineFlows, AFailedSaveShowsTheSystemsReasonAndKeepsTheDocument) {
  // A folder already has the name the file would get, so the file cannot be
  // created; the dialog itself sees nothing wrong with the name typed.
  fs::create_directories(Work() / "taken.arena");
  FillArenaOne();
  AddMap();

  App().Save(Work() / "taken");
  const WindowId box = App().WaitForMessageBox(std::string("^") + kMainTitle + "$");
  // Wine names the file by drive and words the reason itself; the sentence
  // around them is the program's. The box breaks the long name over two
  // lines, and the text reader may misread a letter's case, a backslash, the
  // drive letter as a 2 or its colon as a semicolon, a straight quote as a
  // curly one (up to three bytes), or see blanks in the name; so blanks are
  // left out on both sides.
  const std::regex error(R"(Cannotcreatefile.{1,3}[Z2][:;][^.]*taken\.arena.{1,3}\.[^.]+\.)",
                         std::regex::icase);
  std::string text;
  PollFor([&] {
    text.clear();
    for (const std::string& line : Screen().ReadText(App().MessageArea(box), Scratch())) {
      text += line;
    }
    std::erase(text, ' ');
    return std::regex_search(text, error);
  });
  EXPECT_TRUE(std::regex_search(text, error)) << "the box reads: " << text;
  App().Screenshot(box, ScreenshotFolder() / "windows-error.png");
  App().AnswerMessageBox(box, "Return");
  ExpectStillOpen("the error box of a failed save");
  EXPECT_EQ(DocumentsOnDisk(), std::set<fs::path>{});

  // Nothing was lost: the document saves under another name, and then the
  // window closes without a question.
  App().Save(Work() / "rescued");
  EXPECT_EQ(WrittenFile(Work() / "rescued.arena", kArenaOneEntry), kArenaOneEntry);
  App().Close(CloseBy::kAltF4);
  ExpectExitWithoutQuestion("Alt+F4 after saving");
}

TEST_F(WineFlows, OpenThroughWinesDialogThenSaveWritesTheFileBack) {
  std::ofstream(Work() / "pack.arena", std::ios::binary) << "// old maps\n" << kArenaOneEntry;
  AddMap();
  App().MenuCommand('f', 'o');
  App().AnswerMessageBox(App().WaitForMessageBox("^Confirm$"), "n");
  App().ChooseInOpenDialog(Work() / "pack.arena");
  App().Screenshot(App().MainWindow(), ScreenshotFolder() / "windows-opened.png");

  // Save offers the opened name without ".arena": Enter writes the file back.
  App().SaveUnderOfferedName();
  const std::string expected = "// old maps\r\n" + kArenaOneEntry;
  EXPECT_EQ(WrittenFile(Work() / "pack.arena", expected), expected);
  EXPECT_EQ(DocumentsOnDisk(), std::set<fs::path>{Work() / "pack.arena"});
  App().Close(CloseBy::kAltF4);
  ExpectExitWithoutQuestion("Alt+F4 after saving the opened file");
}

TEST_F(WineFlows, AFileNamedOnTheCommandLineIsOpenedOrStartedEmpty) {
  std::ofstream(Work() / "given.arena", std::ios::binary) << kArenaOneEntry;
  RestartWith({"given.arena"});
  App().Save(Work() / "copy");
  EXPECT_EQ(WrittenFile(Work() / "copy.arena", kArenaOneEntry), kArenaOneEntry);

  // A file that is not there yet is the empty document's, and Save offers it.
  RestartWith({"new.arena"});
  FillArenaOne();
  AddMap();
  App().SaveUnderOfferedName();
  EXPECT_EQ(WrittenFile(Work() / "new.arena", kArenaOneEntry), kArenaOneEntry);
  App().Close(CloseBy::kExitCommand);
  ExpectExitWithoutQuestion("File > Exit after saving the new file");
}

// A pack split in two: saving part 2 under part 1's name after New asks
// first, and No goes back to the dialog, as Windows' own dialogs do.
TEST_F(WineFlows, SavingOverAnotherFileAsksFirstAndNoGoesBackToTheDialog) {
  FillArenaOne();
  AddMap();
  App().Save(Work() / "part1");
  EXPECT_EQ(WrittenFile(Work() / "part1.arena", kArenaOneEntry), kArenaOneEntry);

  App().MenuCommand('f', 'n');
  AddMap();
  App().Save(Work() / "part1");
  const WindowId box = App().WaitForMessageBox("^Confirm$");
  App().Screenshot(box, ScreenshotFolder() / "windows-replace-question.png");
  App().AnswerMessageBox(box, "n");
  App().CancelSaveDialog();
  EXPECT_EQ(WrittenFile(Work() / "part1.arena", kArenaOneEntry), kArenaOneEntry);

  App().Save(Work() / "part1");
  App().AnswerMessageBox(App().WaitForMessageBox("^Confirm$"), "y");
  const std::string blank =
      "{\r\nmap           \"\"\r\nlongname      \"\"\r\nfraglimit     \"\"\r\ntype          "
      "\"\"\r\n}\r\n";
  EXPECT_EQ(WrittenFile(Work() / "part1.arena", blank), blank);
  App().Close(CloseBy::kExitCommand);
  ExpectExitWithoutQuestion("File > Exit after replacing part 1");
}

// On a Russian layout Alt with the key of F types a Cyrillic letter, which is
// no access letter; the menu takes the US letter of the key, as on Linux.
TEST_F(WineFlows, MenuLettersOnARussianLayoutOpenTheMenuAndChooseTheItem) {
  struct UsLayoutAfterwards {
    const Desktop& screen;
    ~UsLayoutAfterwards() { screen.SetKeyboardLayout("us"); }
  } restore{Screen()};
  Screen().SetKeyboardLayout("ru");
  App().Click(layout::kDocument);
  Screen().Key("alt+Cyrillic_a");
  Screen().Key("Cyrillic_che");
  ExpectExitWithoutQuestion("Alt+F, X on a Russian layout");
}

// The menu keys go by the key too, as on Linux.
TEST_F(WineFlows, MenuKeysOnARussianLayoutChooseTheirItems) {
  MenuKeysOnARussianLayout();
}

// After a box is answered, the main window has the keyboard again without a
// click: Alt+F, X reaches its menu and asks the close question once more.
TEST_F(WineFlows, AnsweredBoxesGiveTheMainWindowTheKeyboardBack) {
  // A path of some 240 characters whose last name is taken by a folder.
  const fs::path deep = Work() / std::string(90, 'a') / std::string(90, 'b');
  fs::create_directories(deep / "taken.arena");
  FillArenaOne();
  AddMap();
  const auto expectKeyboardBack = [&](const std::string& after) {
    const bool back =
        PollFor([&] { return Screen().ActiveWindow() == std::optional(App().MainWindow()); });
    EXPECT_TRUE(back) << "the main window is not active after " << after;
    Screen().Key("alt+f");
    Screen().Key("x");
    return App().WaitForMessageBox("^Confirm$");
  };

  App().Close(CloseBy::kAltF4);
  WindowId box = App().WaitForMessageBox("^Confirm$");
  App().AnswerMessageBox(box, "Escape");
  box = expectKeyboardBack("Escape on the close question");
  // The question stands in the middle of the 1280 x 1024 screen.
  const Rect question = Screen().Frame(box);
  EXPECT_LE(std::abs(question.CenterX() - 640), 1) << "at " << question.x << "," << question.y;
  EXPECT_LE(std::abs(question.CenterY() - 512), 1) << "at " << question.x << "," << question.y;
  App().Screenshot(box, ScreenshotFolder() / "windows-confirm-centred.png");
  App().AnswerMessageBox(box, "Escape");

  App().Save(deep / "taken");
  box = App().WaitForMessageBox(std::string("^") + kMainTitle + "$");
  // The long name is broken over lines, so the box stays on the screen.
  const Rect error = Screen().Frame(box);
  EXPECT_GE(error.x, 0);
  EXPECT_LE(error.x + error.width, 1280) << "the box is " << error.width << " wide";
  App().Screenshot(box, ScreenshotFolder() / "windows-error-long-path.png");
  App().AnswerMessageBox(box, "Return");
  box = expectKeyboardBack("OK on the error box");
  App().AnswerMessageBox(box, "n");
  EXPECT_EQ(App().WaitForExit(), std::optional<ExitStatus>(0));
  EXPECT_EQ(DocumentsOnDisk(), std::set<fs::path>{});
}

// While "Save As" is up after Yes to the close question, the main window
// takes nothing: a click on Add Map adds no entry, and Alt+F4 only closes the
// dialog, which keeps the window and its work.
TEST_F(WineFlows, WhileTheSaveDialogIsUpTheMainWindowTakesNothing) {
  FillArenaOne();
  AddMap();
  App().Close(CloseBy::kAltF4);
  const WindowId box = App().WaitForMessageBox("^Confirm$");
  App().AnswerMessageBox(box, "y");
  const WindowId dialog = Screen().WaitForWindow(App().DialogTitlePattern(Trellisk::Dialog::kSave));
  Screen().WaitUntilActive(dialog, "the file dialog");
  // Opened over the main window, not in the corner of the screen.
  const Rect main = App().OuterFrame();
  const Rect over = Screen().Frame(dialog);
  EXPECT_TRUE(over.CenterX() > main.x && over.CenterX() < main.x + main.width &&
              over.CenterY() > main.y && over.CenterY() < main.y + main.height)
      << "the dialog is at " << over.x << "," << over.y;
  App().Screenshot(dialog, ScreenshotFolder() / "windows-save-dialog-owned.png");

  const Rect client = App().ClientArea();
  Screen().Click(client.x + layout::kAddMap.CenterX(), client.y + layout::kAddMap.CenterY());
  Screen().Key("alt+F4");
  Screen().WaitUntilGone(dialog, "the file dialog");
  ExpectStillOpen("Alt+F4 while the save dialog was up");

  // One entry, as before the dialog.
  App().Save(Work() / "kept");
  EXPECT_EQ(WrittenFile(Work() / "kept.arena", kArenaOneEntry), kArenaOneEntry);
  App().Close(CloseBy::kAltF4);
  ExpectExitWithoutQuestion("Alt+F4 after saving");
}

TEST_F(WineFlows, ReadMeOpensTheReadMeOfTheCurrentFolder) {
  std::ofstream(Work() / "readme.txt") << "Read me first.\r\n";
  App().MenuCommand('h', 'r');
  // Wine's shell opens text files with its Notepad, which names the file in
  // its title once it has read it.
  const WindowId notepad = Screen().WaitForWindow("^readme\\.txt - Notepad$");
  Screen().WaitUntilActive(notepad, "Notepad");
  Screen().Key("alt+F4");
  Screen().WaitUntilGone(notepad, "Notepad");
  // With no window manager, closing Notepad leaves no window with the
  // keyboard; a person clicks the title bar of the window they go back to.
  const Rect main = Screen().Area(App().MainWindow());
  Screen().Click(main.x + 200, main.y + 8);
  ExpectStillOpen("Read Me");
  App().Close(CloseBy::kExitCommand);
  ExpectExitWithoutQuestion("File > Exit after Read Me");
}

// Started minimised, as a shortcut set to "Run: Minimized" starts it.
class WineMinimised : public WineFlows {
 protected:
  Launch ProgramLaunch() const override {
    return WineProgram({"start", "/wait", "/min", WindowsPath(WindowsProgramUnderTest())});
  }
};

TEST_F(WineMinimised, StartsAsAnIconAndOpensAtItsPlaceWithAddMapFocusedWhenRestored) {
  // A minimised window with no task bar to hold it is a short title bar at
  // the bottom left of the screen.
  Rect frame = App().OuterFrame();
  EXPECT_LT(frame.height, 40) << "the window opened " << frame.width << " x " << frame.height;
  EXPECT_GT(frame.y, 900) << "the window opened at " << frame.x << "," << frame.y;

  // A double click on it restores the window where it belongs.
  Screen().DoubleClick(frame.CenterX(), frame.CenterY());
  frame = *WaitFor("the window to be restored", [&]() -> std::optional<Rect> {
    const Rect now = App().OuterFrame();
    return now.height > 40 ? std::optional<Rect>(now) : std::nullopt;
  });
  EXPECT_EQ(frame.x, 216);
  EXPECT_EQ(frame.y, 127);
  EXPECT_EQ(frame.width, layout::kClientWidth + 2 * kBorder);

  // The keyboard is with "Add Map", as after a normal start: Enter adds a
  // map, so closing asks about the change.
  Screen().Key("Return");
  App().Close(CloseBy::kAltF4);
  const WindowId box = App().WaitForMessageBox("^Confirm$");
  App().AnswerMessageBox(box, "n");
  EXPECT_EQ(App().WaitForExit(), std::optional<ExitStatus>(0))
      << "exit status after No to the question (nullopt: still running)";
}

}  // namespace
// Replace through the window's own Replace dialog, by keyboard alone: Replace
// All is one change to the document, and once the dialog is closed every key
// reaches the main window again, Find and Go To Line included.
TEST_F(WineFlows, ReplaceAllAndFindByKeyboardThenTheWindowTakesEveryKey) {
  const std::string expected = ReplaceAndFindByKeyboard();
  App().Save(Work() / "replaced");
  EXPECT_EQ(WrittenFile(Work() / "replaced.arena", expected), expected);
}

}  // namespace e2e
