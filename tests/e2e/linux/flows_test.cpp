// The program driven as a person drives it: mouse and keyboard on a real
// window, the real file dialog and message boxes. What it did is read back
// only from the screen and from the files it writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "fixture.h"
#include "polling.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using layout::GameType;

// The entry for "mymap" with FFA, Team FFA, and Desann and Tavion as bots.
const std::string kMyMapEntry =
    "{\r\n"
    "map           \"mymap\"\r\n"
    "bots          \"desann tavion \"\r\n"
    "longname      \"My Map\"\r\n"
    "fraglimit     \"20\"\r\n"
    "type          \"ffa team \"\r\n"
    "}\r\n";

// What Add Map writes for an untouched form.
const std::string kBlankEntry =
    "{\r\n"
    "map           \"\"\r\n"
    "longname      \"\"\r\n"
    "fraglimit     \"\"\r\n"
    "type          \"\"\r\n"
    "}\r\n";

const std::string kCannotCreate =
    "Cannot create file \"/no/such/dir/x.arena\". No such file or directory.";

class Flows : public TrelliskTest {
 protected:
  // Fills the form for kMyMapEntry, starting from the form as it opens.
  void FillMyMap() {
    App().Fill(layout::kBspFileName, "mymap");
    App().Fill(layout::kIngameMapName, "My Map");
    App().Fill(layout::kFragLimit, "20");
    App().ToggleCheckBox(layout::GameTypeBox(GameType::kFfa));
    App().ToggleCheckBox(layout::GameTypeBox(GameType::kTeamFfa));
    App().ToggleCheckBox(layout::NoBotsBox());
    App().ToggleCheckBox(layout::BotBox("Desann"));
    App().ToggleCheckBox(layout::BotBox("Tavion"));
  }
};

TEST_F(Flows, ComposesTwoEntriesAndATypedLineThenSavesAndExports) {
  FillMyMap();
  AddMap();

  // The second map differs in a few inputs only; everything else stays.
  App().Fill(layout::kBspFileName, "duel2");
  App().Fill(layout::kIngameMapName, "Duel Pit");
  App().Fill(layout::kFragLimit, "10");
  App().ToggleCheckBox(layout::GameTypeBox(GameType::kTeamFfa));
  App().ToggleCheckBox(layout::GameTypeBox(GameType::kCtf));
  App().ToggleCheckBox(layout::BotBox("Tavion"));
  App().ToggleCheckBox(layout::AllLightSideBox());
  AddMap();

  App().TypeAtEndOfDocument("// duel maps need 2 players");
  App().PressEnter();

  const std::string expected =
      kMyMapEntry +
      "{\r\n"
      "map           \"duel2\"\r\n"
      "bots          \"desann luke kyle jedi_trainer morgan jedi jan mon_mothma prisoner "
      "bespin_officer rebel ree-yees lando ugnaught\"\r\n"
      "longname      \"Duel Pit\"\r\n"
      "fraglimit     \"10\"\r\n"
      "type          \"ffa ctf \"\r\n"
      "}\r\n"
      "// duel maps need 2 players\r\n";

  App().Save(Work() / "duel-maps");
  EXPECT_EQ(WrittenFile(Work() / "duel-maps.arena", expected), expected);
  App().Export(Work() / "for-the-server");
  EXPECT_EQ(WrittenFile(Work() / "for-the-server.txt", expected), expected);
  EXPECT_EQ(DocumentsOnDisk(),
            (std::set<fs::path>{Work() / "duel-maps.arena", Work() / "for-the-server.txt"}));

  App().Screenshot(App().MainWindow(), ScreenshotFolder() / "main-window.png");

  // Saved, so nothing is lost by closing: no question.
  App().Close(CloseBy::kExitCommand);
  ExpectExitWithoutQuestion("File > Exit with everything saved");
}

TEST_F(Flows, EveryCheckBoxWritesItsOwnWordAndNoBotsLeavesTheBotsOut) {
  for (int type = 0; type < layout::kGameTypeCount; ++type) {
    App().ToggleCheckBox(layout::GameTypeBox(GameType(type)));
  }
  App().ToggleCheckBox(layout::NoBotsBox());
  for (const std::string_view bot : layout::kBots) {
    App().ToggleCheckBox(layout::BotBox(bot));
  }
  AddMap();

  // Each side's box ticks its bots, and unticking it unticks them again.
  for (const Rect& side : {layout::AllDarkSideBox(), layout::AllLightSideBox()}) {
    App().ToggleCheckBox(side);
    App().ToggleCheckBox(side);
  }
  AddMap();

  App().ToggleCheckBox(layout::AllDarkSideBox());
  App().ToggleCheckBox(layout::NoBotsBox());
  AddMap();

  const std::string everyType = "type          \"ffa holocron jedimaster team ctf cty\"\r\n";
  const std::string expected =
      "{\r\n"
      "map           \"\"\r\n"
      "bots          \"desann tavion shadowtrooper reborn galak reelo chiss krussk ak-buz beedo "
      "lieutenant_cabbel iw-323 sp-597 sw-967 tk-421 luke kyle jedi_trainer morgan jedi jan "
      "mon_mothma prisoner bespin_officer rebel ree-yees lando ugnaught\"\r\n"
      "longname      \"\"\r\n"
      "fraglimit     \"\"\r\n" +
      everyType +
      "}\r\n"
      "{\r\n"
      "map           \"\"\r\n"
      "bots          \"\"\r\n"
      "longname      \"\"\r\n"
      "fraglimit     \"\"\r\n" +
      everyType +
      "}\r\n"
      "{\r\n"
      "map           \"\"\r\n"
      "longname      \"\"\r\n"
      "fraglimit     \"\"\r\n" +
      everyType + "}\r\n";

  App().Save(Work() / "boxes");
  EXPECT_EQ(WrittenFile(Work() / "boxes.arena", expected), expected);
}

TEST_F(Flows, TextOutsideAsciiIsWrittenInCodePage1252) {
  // The euro sign is where code page 1252 and Latin-1 differ; the Cyrillic
  // letter has no place in the code page at all.
  App().Fill(layout::kIngameMapName, "Café €5 ж");
  AddMap();
  App().TypeAtEndOfDocument("// Grüße");
  App().PressEnter();

  const std::string expected =
      "{\r\n"
      "map           \"\"\r\n"
      "longname      \"Caf\xE9 \x80"
      "5 ?\"\r\n"
      "fraglimit     \"\"\r\n"
      "type          \"\"\r\n"
      "}\r\n"
      "// Gr\xFC\xDF"
      "e\r\n";
  App().Save(Work() / "accents");
  EXPECT_EQ(WrittenFile(Work() / "accents.arena", expected), expected);
}

TEST_F(Flows, CtrlKeysOnARussianLayoutCopyAndPasteAndTypeNothing) {
  App().TypeAtEndOfDocument("map one");
  Screen().SetKeyboardLayout("ru");
  // Select all, copy, then paste at the end: Ctrl with the Cyrillic letters
  // on the keys of Latin A, C and V.
  App().Click(layout::kDocument);
  Screen().Key("ctrl+Cyrillic_ef ctrl+Cyrillic_es ctrl+End ctrl+Cyrillic_em");
  Screen().SetKeyboardLayout("us");

  const std::string expected = "map onemap one";
  App().Save(Work() / "russian");
  EXPECT_EQ(WrittenFile(Work() / "russian.arena", expected), expected);
}

TEST_F(Flows, MenuLettersOnARussianLayoutOpenTheMenuAndChooseTheItem) {
  Screen().SetKeyboardLayout("ru");
  // Alt with the letter on the key of F opens File; the letter on the key of
  // X chooses Exit.
  App().Click(layout::kDocument);
  Screen().Key("alt+Cyrillic_a");
  Screen().Key("Cyrillic_che");
  Screen().SetKeyboardLayout("us");
  ExpectExitWithoutQuestion("Alt+F, X on a Russian layout");
}

// The menu keys go by the key too, though the toolkit's shortcuts miss there.
TEST_F(Flows, MenuKeysOnARussianLayoutChooseTheirItems) {
  MenuKeysOnARussianLayout();
}

TEST_F(Flows, AnEntryAfterALineTypedWithoutEnterStartsOnANewLine) {
  App().TypeAtEndOfDocument("// first maps");
  AddMap();

  // The typed line is ended for the entry, and the text then ends where the
  // entry does, as it ended without a line break before.
  const std::string expected =
      "// first maps\r\n"
      "{\r\n"
      "map           \"\"\r\n"
      "longname      \"\"\r\n"
      "fraglimit     \"\"\r\n"
      "type          \"\"\r\n"
      "}";
  App().Save(Work() / "unfinished");
  EXPECT_EQ(WrittenFile(Work() / "unfinished.arena", expected), expected);
}

// Clear and New both reset the form; only New empties the document.
struct ResetCase {
  const char* name;
  bool useNewCommand;
  std::string expected;
};

void PrintTo(const ResetCase& c, std::ostream* os) {
  *os << c.name;
}

class Reset : public Flows, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(Reset, ResetsTheFormForTheNextEntry) {
  FillMyMap();
  AddMap();
  if (GetParam().useNewCommand) {
    App().MenuCommand('f', 'n');
  } else {
    App().Click(layout::kClear);
  }
  AddMap();
  App().Save(Work() / "after-reset");
  EXPECT_EQ(WrittenFile(Work() / "after-reset.arena", GetParam().expected), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(CommandsThatReset, Reset,
                         ::testing::Values(ResetCase{"ClearButton", false,
                                                     kMyMapEntry + kBlankEntry},
                                           ResetCase{"FileNew", true, kBlankEntry}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Flows, NewForgetsUnsavedWorkSoExitAsksNothing) {
  FillMyMap();
  AddMap();
  App().TypeAtEndOfDocument("// not kept");
  App().MenuCommand('f', 'n');
  App().Close(CloseBy::kExitCommand);
  ExpectExitWithoutQuestion("File > New, then File > Exit");
  EXPECT_EQ(DocumentsOnDisk(), std::set<fs::path>{});
}

// Each way of closing asks about unsaved changes; the answers are given with
// different keys a person might use.
struct CloseCase {
  CloseBy way;
  const char* cancelKeys;
  const char* noKeys;
  const char* name;
};

void PrintTo(const CloseCase& c, std::ostream* os) {
  *os << c.name;
}

class CloseQuestion : public Flows, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseQuestion, CancelKeepsTheWindowAndNoClosesWithoutSaving) {
  const CloseCase& c = GetParam();
  AddMap();

  App().Close(c.way);
  WindowId box = App().WaitForMessageBox("^Confirm$");
  EXPECT_EQ(Screen().Title(box), "Confirm");
  // In the middle of the 1280 x 1024 screen, not over the window.
  const Rect question = Screen().Frame(box);
  EXPECT_LE(std::abs(question.CenterX() - 640), 1) << "at " << question.x << "," << question.y;
  EXPECT_LE(std::abs(question.CenterY() - 512), 1) << "at " << question.x << "," << question.y;
  const auto lines = TextIn(App().MessageArea(box), "Save Changes?");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Save Changes?"), lines.end())
      << "the box reads: " << ::testing::PrintToString(lines);
  App().Screenshot(box, ScreenshotFolder() / (std::string("confirm-") + c.name + ".png"));
  App().AnswerMessageBox(box, c.cancelKeys);
  ExpectStillOpen(std::string("Cancel to the question after ") + Describe(c.way));

  App().Close(c.way);
  box = App().WaitForMessageBox("^Confirm$");
  App().AnswerMessageBox(box, c.noKeys);
  EXPECT_EQ(App().WaitForExit(), std::optional<ExitStatus>(0))
      << "exit status after No to the question after " << Describe(c.way)
      << " (nullopt: still running)";
  EXPECT_EQ(DocumentsOnDisk(), std::set<fs::path>{});
}

INSTANTIATE_TEST_SUITE_P(
    WaysToClose, CloseQuestion,
    ::testing::Values(CloseCase{CloseBy::kExitCommand, "Escape", "n", "ExitCommand"},
                      CloseCase{CloseBy::kTitleBarButton, "Tab Tab space", "alt+n",
                                "TitleBarButton"},
                      CloseCase{CloseBy::kAltF4, "Escape", "Tab space", "AltF4"}),
    [](const auto& info) { return std::string(info.param.name); });

class CloseUnchanged : public Flows, public ::testing::WithParamInterface<CloseBy> {};

TEST_P(CloseUnchanged, EndsAtOnceWithoutAQuestion) {
  App().Close(GetParam());
  ExpectExitWithoutQuestion(std::string(Describe(GetParam())) + " with nothing changed");
  EXPECT_EQ(DocumentsOnDisk(), std::set<fs::path>{});
}

INSTANTIATE_TEST_SUITE_P(WaysToClose, CloseUnchanged,
                         ::testing::Values(CloseBy::kExitCommand, CloseBy::kTitleBarButton,
                                           CloseBy::kAltF4),
                         [](const auto& info) { return std::string(TestName(info.param)); });

TEST_F(Flows, YesWithTheDialogCancelledKeepsTheWorkThenYesSavesAndCloses) {
  FillMyMap();
  AddMap();

  App().Close(CloseBy::kAltF4);
  // Yes is the default button.
  App().AnswerMessageBox(App().WaitForMessageBox("^Confirm$"), "Return");
  App().CancelSaveDialog();
  ExpectStillOpen("Yes, then Cancel in the file dialog");
  EXPECT_EQ(DocumentsOnDisk(), std::set<fs::path>{});

  App().Close(CloseBy::kTitleBarButton);
  App().AnswerMessageBox(App().WaitForMessageBox("^Confirm$"), "y");
  App().ChooseInSaveDialog(Work() / "kept");
  EXPECT_EQ(App().WaitForExit(), std::optional<ExitStatus>(0))
      << "exit status after Yes and a name (nullopt: still running)";
  EXPECT_EQ(WrittenFile(Work() / "kept.arena", kMyMapEntry), kMyMapEntry);
}

TEST_F(Flows, StartedInAFolderItCannotWriteItSavesABareNameAtHome) {
  RestartInReadOnlyWork();
  AddMap();
  App().Save("mymaps");
  EXPECT_EQ(WrittenFile(ProgramHome() / "mymaps.arena", kBlankEntry), kBlankEntry);
  EXPECT_EQ(DocumentsOnDisk(), std::set<fs::path>{ProgramHome() / "mymaps.arena"});
}

TEST_F(Flows, AFailedSaveShowsTheErrorAndKeepsTheDocument) {
  ASSERT_FALSE(fs::exists("/no")) << "this test needs /no/such/dir to be missing";
  FillMyMap();
  AddMap();
  App().TypeAtEndOfDocument("// keep me");
  const std::string expected = kMyMapEntry + "// keep me";

  App().Save("/no/such/dir/x");
  WindowId box = App().WaitForMessageBox(std::string("^") + kMainTitle + "$");
  EXPECT_EQ(Screen().Title(box), kMainTitle);
  const auto lines = TextIn(App().MessageArea(box), kCannotCreate);
  EXPECT_NE(std::find(lines.begin(), lines.end(), kCannotCreate), lines.end())
      << "the box reads: " << ::testing::PrintToString(lines);
  App().Screenshot(box, ScreenshotFolder() / "error.png");
  App().AnswerMessageBox(box, "Return");
  ExpectStillOpen("the error box of a failed save");

  // Saving on the way out fails the same way and keeps the window open.
  App().Close(CloseBy::kExitCommand);
  App().AnswerMessageBox(App().WaitForMessageBox("^Confirm$"), "y");
  App().ChooseInSaveDialog("/no/such/dir/x");
  box = App().WaitForMessageBox(std::string("^") + kMainTitle + "$");
  App().AnswerMessageBox(box, "space");
  ExpectStillOpen("a failed save from the close question");
  EXPECT_EQ(DocumentsOnDisk(), std::set<fs::path>{});

  App().Save(Work() / "rescued");
  EXPECT_EQ(WrittenFile(Work() / "rescued.arena", expected), expected);
  App().Close(CloseBy::kAltF4);
  ExpectExitWithoutQuestion("Alt+F4 after saving");
}

TEST_F(Flows, OpenAsksAboutUnsavedWorkThenSaveWritesTheOpenedFileBack) {
  std::ofstream(Work() / "pack.arena", std::ios::binary) << "// old maps\n" << kMyMapEntry;
  AddMap();

  // Cancel keeps the work; No lets the dialog come and the file replace it.
  App().MenuCommand('f', 'o');
  App().AnswerMessageBox(App().WaitForMessageBox("^Confirm$"), "Escape");
  ExpectStillOpen("Cancel at the question of Open");
  App().MenuCommand('f', 'o');
  App().AnswerMessageBox(App().WaitForMessageBox("^Confirm$"), "n");
  App().ChooseInOpenDialog(Work() / "pack.arena");
  App().Screenshot(App().MainWindow(), ScreenshotFolder() / "opened.png");

  // Save offers the opened name without ".arena", so Enter writes the file
  // back, its line breaks now CR LF.
  App().SaveUnderOfferedName();
  const std::string expected = "// old maps\r\n" + kMyMapEntry;
  EXPECT_EQ(WrittenFile(Work() / "pack.arena", expected), expected);
  EXPECT_EQ(DocumentsOnDisk(), std::set<fs::path>{Work() / "pack.arena"});
  App().Close(CloseBy::kAltF4);
  ExpectExitWithoutQuestion("Alt+F4 after saving the opened file");
}

TEST_F(Flows, AFileNamedOnTheCommandLineIsOpenedOrStartedOrReported) {
  std::ofstream(Work() / "given.arena", std::ios::binary) << kMyMapEntry;
  // A relative name is taken from the folder it is started in.
  RestartWith({"given.arena"});
  App().Save(Work() / "copy");
  EXPECT_EQ(WrittenFile(Work() / "copy.arena", kMyMapEntry), kMyMapEntry);

  // A file that is not there yet is the empty document's, and Save offers it.
  RestartWith({"new.arena"});
  AddMap();
  App().SaveUnderOfferedName();
  EXPECT_EQ(WrittenFile(Work() / "new.arena", kBlankEntry), kBlankEntry);

  fs::create_directories(Work() / "folder.arena");
  RestartWith({"folder.arena"});
  const WindowId box = App().WaitForMessageBox(std::string("^") + kMainTitle + "$");
  std::string text;
  PollFor([&] {
    text.clear();
    for (const std::string& read : Screen().ReadText(App().MessageArea(box), Scratch())) {
      text += read;
    }
    return text.find("Cannot open file") != std::string::npos && ReadsAs(text, "folder.arena");
  });
  EXPECT_NE(text.find("Cannot open file"), std::string::npos) << "the box reads: " << text;
  EXPECT_TRUE(ReadsAs(text, "folder.arena")) << "the box reads: " << text;
  App().Screenshot(box, ScreenshotFolder() / "open-error.png");
  App().AnswerMessageBox(box, "Return");
  ExpectStillOpen("the error box of a file that cannot be read");
  App().Close(CloseBy::kExitCommand);
  ExpectExitWithoutQuestion("File > Exit with an empty document");
}

// A pack split in two: part 1 saved, New, part 2 typed. Saving part 2 under
// part 1's name asks first; No goes back to the dialog and writes nothing.
TEST_F(Flows, SavingOverAnotherFileAsksFirstAndNoGoesBackToTheDialog) {
  AddMap();
  App().Save(Work() / "part1");
  EXPECT_EQ(WrittenFile(Work() / "part1.arena", kBlankEntry), kBlankEntry);

  App().MenuCommand('f', 'n');
  FillMyMap();
  AddMap();
  App().Save(Work() / "part1");
  WindowId box = App().WaitForMessageBox("^Confirm$");
  std::string text;
  PollFor([&] {
    text.clear();
    for (const std::string& read : Screen().ReadText(App().MessageArea(box), Scratch())) {
      text += read;
    }
    return ReadsAs(text, "part1.arena");
  });
  EXPECT_NE(text.find("already exists"), std::string::npos) << "the box reads: " << text;
  App().Screenshot(box, ScreenshotFolder() / "replace-question.png");
  App().AnswerMessageBox(box, "n");
  App().CancelSaveDialog();
  EXPECT_EQ(WrittenFile(Work() / "part1.arena", kBlankEntry), kBlankEntry);

  App().Save(Work() / "part1");
  App().AnswerMessageBox(App().WaitForMessageBox("^Confirm$"), "y");
  EXPECT_EQ(WrittenFile(Work() / "part1.arena", kMyMapEntry), kMyMapEntry);
  App().Close(CloseBy::kExitCommand);
  ExpectExitWithoutQuestion("File > Exit after replacing part 1");
}

TEST_F(Flows, AboutOpensOverTheMainWindowAndOkHidesIt) {
  App().MenuCommand('h', 'a');
  const WindowId about = Screen().WaitForWindow("^About$");
  const auto lines = TextIn(Screen().Area(about), "Version: 0.3");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Version: 0.3"), lines.end())
      << "the window reads: " << ::testing::PrintToString(lines);
  App().Screenshot(about, ScreenshotFolder() / "about.png");

  const Rect client = Screen().Area(about);
  Screen().Click(client.x + layout::kAboutOk.CenterX(), client.y + layout::kAboutOk.CenterY());
  Screen().WaitUntilGone(about, "the About window");
  ExpectStillOpen("OK in the About window");
  App().Close(CloseBy::kExitCommand);
  ExpectExitWithoutQuestion("File > Exit with nothing added");
}

TEST_F(Flows, WindowsOpenWithTheirSizeAndPlace) {
  const Rect client = App().ClientArea();
  EXPECT_EQ(client.width, layout::kClientWidth);
  const int menuBar = Screen().Area(App().MainWindow()).height - client.height;
  EXPECT_TRUE(menuBar > 10 && menuBar < 40) << "a menu bar " << menuBar << " pixels high";
  // The outer frame, title bar included, stands where the window was put.
  const Rect frame = Screen().Frame(App().MainWindow());
  EXPECT_EQ(frame.x, 216);
  EXPECT_EQ(frame.y, 127);

  App().MenuCommand('h', 'a');
  const WindowId about = Screen().WaitForWindow("^About$");
  const Rect aboutArea = Screen().Area(about);
  EXPECT_EQ(aboutArea.width, 250);
  EXPECT_EQ(aboutArea.height, 127);
  // Centred frame on frame; an odd difference leaves half a pixel over.
  const Rect aboutFrame = Screen().Frame(about);
  EXPECT_LE(std::abs(aboutFrame.CenterX() - frame.CenterX()), 1);
  EXPECT_LE(std::abs(aboutFrame.CenterY() - frame.CenterY()), 1);
}

TEST_F(Flows, AboutNeverOpensWithItsTitleBarAboveTheScreen) {
  // The person has dragged the main window mostly above the screen's top.
  Screen().MoveWindow(App().MainWindow(), 300, -300);
  WaitFor("the main window to move", [&] { return Screen().Area(App().MainWindow()).y < 0; });
  App().MenuCommand('h', 'a');
  const WindowId about = Screen().WaitForWindow("^About$");
  const Rect main = Screen().Frame(App().MainWindow());
  const Rect aboutFrame = Screen().Frame(about);
  EXPECT_EQ(aboutFrame.y, 0);
  EXPECT_LE(std::abs(aboutFrame.CenterX() - main.CenterX()), 1);
}

TEST_F(Flows, AboutBringsBackTheAboutWindowAfterItWasMinimised) {
  App().MenuCommand('h', 'a');
  const WindowId about = Screen().WaitForWindow("^About$");
  Screen().WaitUntilActive(about, "the About window");
  Screen().Minimise(about);
  Screen().WaitUntilGone(about, "the minimised About window");

  App().MenuCommand('h', 'a');
  WaitFor("the About window to come back", [&] { return Screen().IsVisible(about); });
  Screen().WaitUntilActive(about, "the About window, back");
  // Drawn again, so it takes clicks again.
  App().Screenshot(about, ScreenshotFolder() / "about-restored.png");
  const Rect client = Screen().SettledArea(about);
  Screen().Click(client.x + layout::kAboutOk.CenterX(), client.y + layout::kAboutOk.CenterY());
  Screen().WaitUntilGone(about, "the About window");
  ExpectStillOpen("About after minimising it, then OK");
}

}  // namespace
// Replace through the window's own Replace dialog, by keyboard alone: Replace
// All is one change to the document, and once the dialog is closed every key
// reaches the main window again, Find and Go To Line included.
TEST_F(Flows, ReplaceAllAndFindByKeyboardThenTheWindowTakesEveryKey) {
  const std::string expected = ReplaceAndFindByKeyboard();
  App().Save(Work() / "replaced");
  EXPECT_EQ(WrittenFile(Work() / "replaced.arena", expected), expected);
}

// A second copy of the program opens where the first does, and so would
// hide it: it steps down and right instead, by its title bar's height.
TEST_F(Flows, ASecondCopyDoesNotOpenExactlyOverTheFirst) {
  const Rect first = App().OuterFrame();
  const auto another = StartAnotherCopy();
  std::vector<WindowId> mains;
  PollFor([&] {
    mains = Screen().FindVisible(std::string("^") + kMainTitle + "$");
    return mains.size() == 2;
  });
  ASSERT_EQ(mains.size(), 2u);
  const WindowId second = mains[0] == App().MainWindow() ? mains[1] : mains[0];
  const Rect frame = Screen().SettledArea(second);
  const int titleBar = Screen().Extents(second).top;
  EXPECT_EQ(Screen().Frame(second).x, first.x + titleBar);
  EXPECT_EQ(Screen().Frame(second).y, first.y + titleBar);
  EXPECT_EQ(frame.width, layout::kClientWidth);
}

// Exit ends the program with the About and Check windows both shown.
TEST_F(Flows, ExitWithTheAboutAndCheckWindowsShownEndsTheProgram) {
  const WindowId main = App().MainWindow();
  App().MenuCommand('h', 'a');
  Screen().WaitForWindow("^About$", main);
  App().MenuCommand('f', 'c');
  Screen().WaitForWindow("^Check$", main);
  App().MenuCommand('f', 'x');
  EXPECT_EQ(App().WaitForExit(), std::optional<ExitStatus>(0))
      << "exit status after Exit (nullopt: still running)";
}

// "Cannot find" answered, the keyboard is back in the Find dialog that
// searched, so what is typed next is the next word to look for: neither the
// document nor a focused Add Map takes it.
TEST_F(Flows, AfterCannotFindTheKeyboardIsBackInTheFindDialog) {
  const WindowId main = App().MainWindow();
  App().TypeAtEndOfDocument("map one");
  Screen().Key("ctrl+Home");
  Screen().Key("ctrl+f");
  const WindowId find = Screen().WaitForWindow("^Find$", main);
  Screen().WaitUntilActive(find, "the Find dialog");
  Screen().Type("two");
  Screen().Key("Return");
  App().AnswerMessageBox(App().WaitForMessageBox(std::string("^") + kMainTitle + "$"), "Return");
  Screen().WaitUntilActive(find, "the Find dialog after Cannot find");

  Screen().Key("ctrl+a");
  Screen().Type("one");
  Screen().Key("Return");
  Screen().Key("Escape");
  Screen().WaitUntilGone(find, "the Find dialog after Escape");
  Screen().WaitUntilActive(main, "the main window after the Find dialog");
  // The found "one" is chosen: typing replaces it.
  Screen().Type("1");
  App().Save(Work() / "found");
  EXPECT_EQ(WrittenFile(Work() / "found.arena", "map 1"), "map 1");
}

}  // namespace e2e
