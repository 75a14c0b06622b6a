// The commands of the main window and the About window, run through each
// button's and menu item's own Click (what a real click runs: the layer's
// contract tests hold every backend to that), with the scripted desktop
// answering the dialogs. Typing and closing from outside go through the
// backend's input driver.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/input_driver.h"
#include "tests/ui/window_fixture.h"

using testing_support::WindowTest;
using namespace vcl;

namespace {

// What Add Map writes when nothing has been filled in: no bots line, because "No Bots" starts
// checked, and values lined up by padding the key to 14 characters ("map" plus 11 spaces,
// "fraglimit" plus 5). The tests below compare it byte for byte, so its last CR LF counts too.
const std::string kEmptyEntry =
    "{\r\n"
    "map           \"\"\r\n"
    "longname      \"\"\r\n"
    "fraglimit     \"\"\r\n"
    "type          \"\"\r\n"
    "}\r\n";

}  // namespace

TEST_F(WindowTest, AddMapFromTheStartStateAppendsSixLines) {
  Form1->Button1->Click();
  EXPECT_EQ(Form1->Memo1->Text(), kEmptyEntry);
  EXPECT_TRUE(Form1->Document().Modified());
  // The inputs keep their state for the next entry.
  EXPECT_TRUE(Form1->CheckBox35->Checked());
}

// The first entry ends in a line break, so the second starts right after it with no break or blank
// line between. The test of a typed line further down covers a document that does not end in one.
TEST_F(WindowTest, AddMapTwiceAppendsTheSameEntryTwice) {
  Form1->Button1->Click();
  Form1->Button1->Click();
  EXPECT_EQ(Form1->Memo1->Text(), kEmptyEntry + kEmptyEntry);
}

TEST_F(WindowTest, AddMapWritesWhatTheFormHolds) {
  Form1->Edit1->SetText("mp/duel1");
  // Outer spaces and inner quotes go into the entry as typed: the expected line shows them neither
  // trimmed nor escaped.
  Form1->Edit2->SetText(" Bespin \"Duel\" ");
  Form1->Edit3->SetText("20");
  // The boxes are reached by number: 1 to 6 are the game types, 7 to 34 the bots. The two lists
  // are written differently: the type words each carry a space after them ("ffa team "), while the
  // bot names have spaces only between them ("desann ugnaught").
  Form1->CheckBox(1)->SetChecked(true);   // FFA
  Form1->CheckBox(4)->SetChecked(true);   // Team FFA
  Form1->CheckBox(7)->SetChecked(true);   // Desann
  Form1->CheckBox(34)->SetChecked(true);  // Ugnaught
  // Without this the two checked bots would be left out, since "No Bots" suppresses the whole
  // line.
  Form1->CheckBox35->SetChecked(false);
  Form1->Button1->Click();
  EXPECT_EQ(Form1->Memo1->Text(),
            "{\r\n"
            "map           \"mp/duel1\"\r\n"
            "bots          \"desann ugnaught\"\r\n"
            "longname      \" Bespin \"Duel\" \"\r\n"
            "fraglimit     \"20\"\r\n"
            "type          \"ffa team \"\r\n"
            "}\r\n");
}

TEST_F(WindowTest, NoBotsDecidesTheBotsLine) {
  // Unchecked with no bot: an empty bots line.
  Form1->CheckBox35->SetChecked(false);
  Form1->Button1->Click();
  // Searched for rather than compared whole: what matters here is that the line is there, with
  // empty quotes and its own line break.
  EXPECT_NE(Form1->Memo1->Text().find("bots          \"\"\r\n"), std::string::npos);

  // Bots checked while "No Bots" stays checked: no bots line at all.
  Form1->New1->Click();
  // New has checked "No Bots" again after it was cleared above. Were it still clear, this bot
  // would give the entry a bots line and the exact comparison below would fail.
  Form1->CheckBox(8)->SetChecked(true);
  Form1->Button1->Click();
  EXPECT_EQ(Form1->Memo1->Text(), kEmptyEntry);
}

// The entry's closing break is in effect moved to its front: the typed line has no break of its
// own, so one goes before "{" and none follows "}". The document thus still ends without a line
// break, as it did before.
TEST_F(WindowTest, AddMapAfterATypedLineJoinsWithALineBreak) {
  Form1->Memo1->SetText("// my maps");
  Form1->Button1->Click();
  EXPECT_EQ(Form1->Memo1->Text(),
            "// my maps\r\n{\r\nmap           \"\"\r\nlongname      \"\"\r\n"
            "fraglimit     \"\"\r\ntype          \"\"\r\n}");
}

TEST_F(WindowTest, SideTogglesSetAndClearExactlyTheirSide) {
  // Setting the state from code has to run the same handler as a user's click, or no bot would
  // change here.
  Form1->CheckBox36->SetChecked(true);
  // The loop runs over both sides, so it also shows that the other one stays clear: 7 to 21 are
  // the 15 boxes of this side, 22 to 34 the 13 of the other.
  for (int n = 7; n <= 34; ++n) {
    EXPECT_EQ(Form1->CheckBox(n)->Checked(), n <= 21) << "CheckBox" << n;
  }
  // The link goes one way: changing a single bot does not take the check off its side's switch.
  // Clearing the switch afterwards must also cope with a bot that is already clear.
  Form1->CheckBox(7)->SetChecked(false);  // Desann by hand
  EXPECT_TRUE(Form1->CheckBox36->Checked());
  Form1->CheckBox36->SetChecked(false);
  for (int n = 7; n <= 21; ++n) {
    EXPECT_FALSE(Form1->CheckBox(n)->Checked()) << "CheckBox" << n;
  }

  // Box 8 belongs to the side not being switched, so that it can show below that the second switch
  // leaves it alone.
  Form1->CheckBox(8)->SetChecked(true);
  Form1->CheckBox37->SetChecked(true);
  for (int n = 22; n <= 34; ++n) {
    EXPECT_TRUE(Form1->CheckBox(n)->Checked()) << "CheckBox" << n;
  }
  EXPECT_TRUE(Form1->CheckBox(8)->Checked());
  // Checking bots through a side switch does not clear "No Bots"; an entry added now would still
  // have no bots line.
  EXPECT_TRUE(Form1->CheckBox35->Checked());
}

TEST_F(WindowTest, ClearResetsTheFormAndLeavesTheDocument) {
  Form1->Button1->Click();
  const std::string text = Form1->Memo1->Text();
  // Add Map has just set the flag. It is cleared by hand so that the last check can tell whether
  // Clear sets it.
  Form1->Document().SetModified(false);
  Form1->Edit1->SetText("a");
  Form1->Edit2->SetText("b");
  Form1->Edit3->SetText("c");
  // The two side switches between them check every bot, so the loop below finds a bot that Clear
  // misses.
  Form1->CheckBox36->SetChecked(true);
  Form1->CheckBox37->SetChecked(true);
  Form1->CheckBox(3)->SetChecked(true);
  Form1->CheckBox35->SetChecked(false);

  Form1->Button2->Click();

  EXPECT_EQ(Form1->Edit1->Text(), "");
  EXPECT_EQ(Form1->Edit2->Text(), "");
  EXPECT_EQ(Form1->Edit3->Text(), "");
  // The numbering takes in the three switches as well: 35 is "No Bots", the one box checked at the
  // start, and 36 and 37 are the side switches.
  for (int n = 1; n <= 37; ++n) {
    EXPECT_EQ(Form1->CheckBox(n)->Checked(), n == 35) << "CheckBox" << n;
  }
  EXPECT_EQ(Form1->Memo1->Text(), text);
  EXPECT_FALSE(Form1->Document().Modified());
}

TEST_F(WindowTest, NewDiscardsWithoutAskingAndExitThenClosesQuietly) {
  Form1->Show();
  Form1->Edit1->SetText("x");
  Form1->CheckBox(5)->SetChecked(true);
  Form1->Button1->Click();
  Form1->New1->Click();
  EXPECT_EQ(Form1->Memo1->Text(), "");
  EXPECT_FALSE(Form1->Document().Modified());
  EXPECT_EQ(Form1->Edit1->Text(), "");
  EXPECT_FALSE(Form1->CheckBox(5)->Checked());

  Form1->Exit1->Click();
  // Looked at once, after both commands: New asked nothing although the document was modified
  // then, and Exit asked nothing because New had cleared the flag.
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_FALSE(Form1->Visible());
}

TEST_F(WindowTest, TypingSetsModifiedAndDeletingLeavesIt) {
  Form1->Show();
  Form1->Document().SetModified(false);
  testing_support::Type(*Form1->Memo1, u"a");
  EXPECT_TRUE(Form1->Document().Modified());
  // The text is back to what it was, yet the flag stays: it records that an edit happened and is
  // not worked out by comparing texts.
  testing_support::PressKey(*Form1->Memo1, testing_support::Key::Backspace);
  EXPECT_EQ(Form1->Memo1->Text(), "");
  EXPECT_TRUE(Form1->Document().Modified());
}

TEST_F(WindowTest, SaveWritesTheBytesAddsTheExtensionAndClearsModified) {
  // Two bytes above 0x7F, which do not form valid UTF-8 here. They must reach the file as single
  // bytes, so any conversion on the way would show.
  Form1->Edit2->SetText("Caf\xE9 \x80");
  Form1->Button1->Click();
  // The name is answered without an extension; the file is then looked for as maps.arena.
  desktop.saveAnswers.push_back(Path("maps"));
  Form1->Save1->Click();

  EXPECT_EQ(ReadFile(Path("maps.arena")), Form1->Memo1->Text());
  // The comparison above would pass if the text area and the file held the same wrong bytes, so
  // the expected ones are also looked for by value.
  EXPECT_NE(ReadFile(Path("maps.arena")).find("\"Caf\xE9 \x80\""), std::string::npos);
  EXPECT_FALSE(Form1->Document().Modified());
}

TEST_F(WindowTest, CancelledSaveWritesNothingAndKeepsModified) {
  Form1->Button1->Click();
  // An empty answer stands for a dialog the user cancelled.
  desktop.saveAnswers.push_back(std::nullopt);
  Form1->Save1->Click();
  EXPECT_TRUE(Form1->Document().Modified());
  // The whole test folder is checked, so a file left under any other name would be noticed too.
  EXPECT_TRUE(std::filesystem::is_empty(Path("")));
}

TEST_F(WindowTest, SaveAndExportRememberTheirOwnNamesAndMoveTheCurrentFolder) {
  // Both folders must exist beforehand, because saving into a missing one fails instead of
  // creating it.
  std::filesystem::create_directories(Path("a"));
  std::filesystem::create_directories(Path("b"));
  Form1->Button1->Click();

  desktop.saveAnswers.push_back(Path("a/first"));
  Form1->Save1->Click();
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(Path("a")));

  desktop.saveAnswers.push_back(Path("b/listing"));
  Form1->Exporttotxt1->Click();
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(Path("b")));
  EXPECT_FALSE(Form1->Document().Modified());  // Export leaves it as Save left it

  // The second round starts by modifying the document again, since the first Save cleared the
  // flag. It then answers with the same names, so the files of the first round are written over.
  Form1->Button1->Click();
  desktop.saveAnswers.push_back(Path("a/first"));
  Form1->Save1->Click();
  Form1->Button1->Click();
  desktop.saveAnswers.push_back(Path("b/listing"));
  Form1->Exporttotxt1->Click();
  EXPECT_TRUE(Form1->Document().Modified());  // Export of a modified document

  // Each dialog offered nothing first, then the name it last returned.
  EXPECT_EQ(desktop.offeredNames,
            (std::vector<std::filesystem::path>{"", "", Path("a/first"), Path("b/listing")}));
  // The counts follow the order of the commands. Add Map had run twice by the second Save and
  // three times by the second Export. Each file holds just the document as it was at that moment,
  // not what the earlier write left there.
  EXPECT_EQ(ReadFile(Path("a/first.arena")), kEmptyEntry + kEmptyEntry);
  EXPECT_EQ(ReadFile(Path("b/listing.txt")), kEmptyEntry + kEmptyEntry + kEmptyEntry);
}

TEST_F(WindowTest, ReadMeLooksInTheFolderOfTheLastSave) {
  std::filesystem::create_directories(Path("elsewhere"));
  std::ofstream(Path("elsewhere/readme.txt")) << "Read me.\r\n";
  // Saving is what moves the current folder, and Read Me depends on it: the request below carries
  // the bare file name and is resolved against that folder.
  desktop.saveAnswers.push_back(Path("elsewhere/x"));
  Form1->Save1->Click();
  Form1->ReadMe1->Click();
  Form1->GoToWebsite1->Click();
  // The label's handler is called directly with the label as its sender. It must ask for the same
  // address as the menu item before it.
  Form2->Label6Click(Form2->Label6);

  ASSERT_EQ(desktop.shellRequests.size(), 3u);
  EXPECT_EQ(desktop.shellRequests[0].target, "readme.txt");
  EXPECT_EQ(desktop.shellRequests[0].currentDirectory, Path("elsewhere"));
  EXPECT_EQ(desktop.shellRequests[1].target, ui::WebsiteAddress);
  EXPECT_EQ(desktop.shellRequests[2].target, ui::WebsiteAddress);
  EXPECT_TRUE(desktop.messages.empty());
}

// Read Me where there is no read-me says so, rather than nothing at all.
TEST_F(WindowTest, ReadMeWithoutTheFileSaysSoInABox) {
  std::filesystem::create_directories(Path("bare"));
  desktop.saveAnswers.push_back(Path("bare/x"));
  Form1->Save1->Click();
  // As a chosen menu item runs: an error goes to the box.
  vcl::RunHandler([] { Form1->ReadMe1->Click(); }, Form1->ReadMe1);
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].type, TMsgDlgType::mtError);
  EXPECT_EQ(desktop.messages[0].owner, Form1);
  // Finding the text at position 0 is a test for how it begins. The folder's full path depends on
  // where the tests run, so the next check looks just for its last part.
  EXPECT_EQ(desktop.messages[0].text.rfind("There is no readme.txt in the folder ", 0), 0u)
      << desktop.messages[0].text;
  EXPECT_NE(desktop.messages[0].text.find("bare"), std::string::npos);
}

TEST_F(WindowTest, FailedSaveReportsTheErrorAndKeepsEverything) {
  Form1->Show();
  Form1->Edit1->SetText("keep me");
  Form1->Button1->Click();
  const std::string text = Form1->Memo1->Text();
  // This folder is never created, so the file cannot be created in it.
  desktop.saveAnswers.push_back(Path("missing/x"));

  // As a menu choice arrives from the event loop: inside the handler guard.
  RunHandler([] { Form1->Save1->Click(); });

  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].caption, "Quorlin's Trellisk");
  EXPECT_EQ(desktop.messages[0].type, TMsgDlgType::mtError);
  EXPECT_EQ(desktop.messages[0].buttons, TMsgDlgButtons::mbOK);
  // The message names the file with the extension already added, though the answer had none. The
  // reason comes from a helper because it is the system's own wording.
  EXPECT_EQ(desktop.messages[0].text, "Cannot create file \"" + Path("missing/x.arena") + "\". " +
                                          testing_support::MissingFolderReason() + ".");
  // A failed save changes nothing the user has: the document, its modified flag, the inputs and
  // the open window are all as before, so the save can be tried again elsewhere.
  EXPECT_EQ(Form1->Memo1->Text(), text);
  EXPECT_TRUE(Form1->Document().Modified());
  EXPECT_EQ(Form1->Edit1->Text(), "keep me");
  EXPECT_TRUE(Form1->Visible());
}

// One way of closing the window: the state before, the scripted answers and what must come of it.
// The defaults describe nothing happening, so a row names just what differs, and designated
// initialisers must keep the order of these members.
struct CloseCase {
  const char* name;
  bool modified = false;
  std::vector<TModalResult> answers = {};
  // Two levels of absence: an empty list means that no save dialog is expected, while an empty
  // element is a dialog that comes up and is cancelled.
  std::vector<std::optional<std::string>> saveAnswers = {};  // relative to the test folder
  bool closes = false;
  bool questionAsked = false;
  bool fileWritten = false;
  bool errorShown = false;
};

// GoogleTest finds this by argument-dependent lookup and prints the case by name; otherwise a
// failure would show the struct as raw bytes.
void PrintTo(const CloseCase& c, std::ostream* os) {
  *os << c.name;
}

// WindowTest is already a test fixture, so the parameter is mixed in through the interface class;
// TestWithParam would bring in a second testing::Test base.
class CloseQueryTest : public WindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseQueryTest, AsksOnlyWhileModifiedAndNeverLosesWorkItWasAskedToSave) {
  const CloseCase& c = GetParam();
  Form1->Show();
  if (c.modified) {
    Form1->Button1->Click();
  }
  const std::string text = Form1->Memo1->Text();
  desktop.messageAnswers.assign(c.answers.begin(), c.answers.end());
  for (const auto& answer : c.saveAnswers) {
    // A chosen name is wrapped in an optional so that both branches of the conditional have a
    // common type; a plain string and nullopt have none.
    desktop.saveAnswers.push_back(answer ? std::optional(Path(*answer)) : std::nullopt);
  }

  // The title bar's close button; Exit and Alt+F4 come to the same Close,
  // inside the same handler guard, which reports what a failed save throws.
  testing_support::RequestClose(*Form1);

  EXPECT_EQ(Form1->Visible(), !c.closes);
  // The question is looked for at the front and the error at the back, because one close can show
  // both: in YesThenWriteFails the question comes first and the failed save's error after it.
  const bool asked =
      !desktop.messages.empty() && desktop.messages.front().type == TMsgDlgType::mtConfirmation;
  EXPECT_EQ(asked, c.questionAsked);
  if (asked) {
    const MessageRequest& question = desktop.messages.front();
    EXPECT_EQ(question.text, "Save Changes?");
    EXPECT_EQ(question.caption, "Confirm");
    EXPECT_EQ(question.buttons, TMsgDlgButtons::mbYesNoCancel);
  }
  EXPECT_EQ(std::filesystem::exists(Path("saved.arena")), c.fileWritten);
  const bool error =
      !desktop.messages.empty() && desktop.messages.back().type == TMsgDlgType::mtError;
  EXPECT_EQ(error, c.errorShown);
  // A refused close must leave the document as it was. In the cases below that means still
  // modified, even after a Yes whose save did not go through.
  if (!c.closes) {
    EXPECT_EQ(Form1->Memo1->Text(), text);
    EXPECT_EQ(Form1->Document().Modified(), c.modified);
  }
}

// The last argument makes the case's name part of the test's name, so the names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Closing, CloseQueryTest,
    ::testing::Values(CloseCase{.name = "Unmodified", .modified = false, .closes = true},
                      CloseCase{.name = "Cancel",
                                .modified = true,
                                .answers = {TModalResult::mrCancel},
                                .closes = false,
                                .questionAsked = true},
                      CloseCase{.name = "No",
                                .modified = true,
                                .answers = {TModalResult::mrNo},
                                .closes = true,
                                .questionAsked = true},
                      CloseCase{.name = "YesSaves",
                                .modified = true,
                                .answers = {TModalResult::mrYes},
                                .saveAnswers = {"saved"},
                                .closes = true,
                                .questionAsked = true,
                                .fileWritten = true},
                      CloseCase{.name = "YesThenDialogCancelled",
                                .modified = true,
                                .answers = {TModalResult::mrYes},
                                .saveAnswers = {std::nullopt},
                                .closes = false,
                                .questionAsked = true},
                      CloseCase{.name = "YesThenWriteFails",
                                .modified = true,
                                .answers = {TModalResult::mrYes},
                                .saveAnswers = {"missing/saved"},
                                .closes = false,
                                .questionAsked = true,
                                .errorShown = true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, SessionEndIsRefusedExactlyWhenClosingWouldBe) {
  Form1->Show();
  EXPECT_TRUE(Application->QueryEndSession());
  Form1->Button1->Click();
  // The answers are used up in order by the four queries made while the document is modified. The
  // query above takes none, as an unmodified document raises no question; the save answers go to
  // the two that are answered Yes.
  desktop.messageAnswers = {TModalResult::mrCancel, TModalResult::mrYes, TModalResult::mrYes,
                            TModalResult::mrNo};
  desktop.saveAnswers = {std::nullopt, Path("missing/x")};
  EXPECT_FALSE(Application->QueryEndSession());  // Cancel
  EXPECT_FALSE(Application->QueryEndSession());  // Yes, dialog cancelled
  EXPECT_FALSE(Application->QueryEndSession());  // Yes, the write fails
  EXPECT_TRUE(Application->QueryEndSession());   // No
  // Asking whether the session may end discards nothing: even after No the document still counts
  // as modified.
  EXPECT_TRUE(Form1->Document().Modified());
}

TEST_F(WindowTest, AboutShowsTheNonModalWindowAndOkHidesIt) {
  Form1->Show();
  Form1->About1->Click();
  EXPECT_TRUE(Form2->Visible());
  Form1->About1->Click();  // already shown: nothing changes
  EXPECT_TRUE(Form2->Visible());

  // The main window keeps working while it is shown.
  Form1->Button1->Click();
  EXPECT_EQ(Form1->Memo1->Text(), kEmptyEntry);

  // OK hides the window but does not destroy it, so the same Form2 can be shown again by the next
  // About.
  Form2->Button1->Click();
  EXPECT_FALSE(Form2->Visible());
  Form1->About1->Click();
  EXPECT_TRUE(Form2->Visible());
  // Its title bar's close button hides it too.
  testing_support::RequestClose(*Form2);
  EXPECT_FALSE(Form2->Visible());
  EXPECT_TRUE(Form1->Visible());
  // And so does Escape, as in any box that only tells something.
  Form1->About1->Click();
  testing_support::PressKey(*Form2->Button1, testing_support::Key::Escape);
  EXPECT_FALSE(Form2->Visible());
  EXPECT_TRUE(Form1->Visible());
}
