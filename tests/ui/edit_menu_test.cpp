// The Edit menu of the main window on the real widgets of each backend:
// clipboard commands on the control that has the keyboard, Find, Replace
// and Go To Line on the document, and the menu keys that reach them.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/event_loop.h"
#include "tests/support/input_driver.h"
#include "tests/ui/window_fixture.h"

using testing_support::WindowTest;
using namespace vcl;

namespace {

constexpr char kPack[] =
    "{\r\nmap \"mp/a\"\r\nbots \"Bot bot\"\r\n}\r\n{\r\nmap \"mp/b\"\r\nbots \"bots\"\r\n}\r\n";

std::string Chosen(const TMemo& memo) {
  const peer::TextRange range = memo.Selection();
  return memo.Text().substr(range.start, range.length);
}

class EditMenuTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Form1->Show();
    Form1->Memo1->SetText(kPack);
    Form1->Memo1->SetModified(false);
    Form1->Memo1->Select({0, 0});
    Form1->Memo1->SetFocus();
    Application->ProcessMessages();
  }
  void Find(const std::string& what, bool matchCase = false, bool wholeWord = false) {
    Form1->FindDialog1->FindText = what;
    Form1->FindDialog1->MatchCase = matchCase;
    Form1->FindDialog1->WholeWord = wholeWord;
    Form1->FindDialog1Find(Form1->FindDialog1);
  }
  void Replace(const std::string& what, const std::string& with, bool all) {
    Form1->ReplaceDialog1->FindText = what;
    Form1->ReplaceDialog1->ReplaceText = with;
    Form1->ReplaceDialog1->ReplaceAll = all;
    Form1->ReplaceDialog1Replace(Form1->ReplaceDialog1);
  }
};

// The menu's clipboard commands go to the input that has the keyboard, and
// to the document otherwise.
TEST_F(EditMenuTest, ClipboardCommandsActOnTheFocusedInputElseTheDocument) {
  Form1->Edit2->SetText("Arena One");
  Form1->Edit2->SetFocus();
  Form1->SelectAll1->Click();
  Form1->Copy1->Click();
  EXPECT_EQ(testing_support::ClipboardText(), u"Arena One");
  Form1->Edit1->SetFocus();
  Form1->Paste1->Click();
  EXPECT_EQ(Form1->Edit1->Text(), "Arena One");
  Form1->Undo1->Click();
  EXPECT_EQ(Form1->Edit1->Text(), "");
  EXPECT_EQ(Form1->Memo1->Text(), kPack);

  Form1->Button1->SetFocus();
  Form1->Memo1->Select({3, 10});  // map "mp/a"
  Form1->Cut1->Click();
  EXPECT_EQ(testing_support::ClipboardText(), u"map \"mp/a\"");
  EXPECT_TRUE(Form1->Memo1->Modified());
  Form1->Paste1->Click();
  EXPECT_EQ(Form1->Memo1->Text(), kPack);
  Form1->Memo1->Select({0, 0});
  Form1->Delete1->Click();
  EXPECT_EQ(Form1->Memo1->Text().substr(0, 5), "\r\nmap");
}

TEST_F(EditMenuTest, FindChoosesEachMatchInTurnWithTheDialogsOptions) {
  Find("bot");
  EXPECT_EQ(Form1->Memo1->Selection().start, 15u);  // in "bots"
  Find("bot");
  EXPECT_EQ(Chosen(*Form1->Memo1), "Bot");
  // Find Next in the menu goes on with what was looked for.
  Form1->FindNext1->Click();
  EXPECT_EQ(Chosen(*Form1->Memo1), "bot");
  EXPECT_EQ(Form1->Memo1->Selection().start, 25u);
  Form1->Memo1->Select({0, 0});
  Find("bot", true, true);
  EXPECT_EQ(Form1->Memo1->Selection().start, 25u);
  Find("bot", true, true);
  EXPECT_EQ(desktop.messages.size(), 1u);  // "bots" twice below, no whole "bot"
  desktop.messages.clear();
  Form1->Memo1->Select({0, 0});
  Find("BOT", true);
  EXPECT_EQ(Form1->Memo1->Selection().start, 0u);
  EXPECT_EQ(Form1->Memo1->Selection().length, 0u);
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].text, "Cannot find \"BOT\".");
  EXPECT_EQ(desktop.messages[0].owner, Form1);
  EXPECT_FALSE(Form1->Memo1->Modified());
}

TEST_F(EditMenuTest, ReplaceReplacesTheChosenMatchAndChoosesTheNext) {
  Replace("mp/", "maps/", false);  // nothing chosen: only finds
  EXPECT_EQ(Chosen(*Form1->Memo1), "mp/");
  EXPECT_EQ(Form1->Memo1->Text(), kPack);
  Replace("mp/", "maps/", false);
  EXPECT_EQ(Form1->Memo1->Text().substr(0, 17), "{\r\nmap \"maps/a\"\r\n");
  EXPECT_EQ(Chosen(*Form1->Memo1), "mp/");
  EXPECT_TRUE(Form1->Memo1->Modified());
}

TEST_F(EditMenuTest, ReplaceAllIsOneUndoStep) {
  Replace("map", "levelshot", true);
  const std::string replaced = Form1->Memo1->Text();
  EXPECT_EQ(replaced.find("map "), std::string::npos);
  EXPECT_NE(replaced.find("levelshot \"mp/b\""), std::string::npos);
  EXPECT_TRUE(Form1->Memo1->Modified());
  Form1->Undo1->Click();
  EXPECT_EQ(Form1->Memo1->Text(), kPack);
  // Nothing to replace says so, and changes nothing.
  Replace("zzz", "y", true);
  EXPECT_EQ(Form1->Memo1->Text(), kPack);
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].text, "Cannot find \"zzz\".");
}

TEST_F(EditMenuTest, GoToLinePutsTheCaretOnTheLineAsked) {
  desktop.lineAnswers = {6, 99, std::nullopt};
  Form1->GoToLine1->Click();
  EXPECT_EQ(Form1->Memo1->CaretLine(), 5);
  ASSERT_EQ(desktop.lineRequests.size(), 1u);
  EXPECT_EQ(desktop.lineRequests[0].line, 1);
  EXPECT_EQ(desktop.lineRequests[0].lineCount, 9);
  EXPECT_EQ(desktop.lineRequests[0].owner, Form1);
  EXPECT_TRUE(Form1->Memo1->Focused());
  // Past the last line is the last; Cancel leaves the caret.
  Form1->GoToLine1->Click();
  EXPECT_EQ(desktop.lineRequests[1].line, 6);
  EXPECT_EQ(Form1->Memo1->CaretLine(), 8);
  Form1->GoToLine1->Click();
  EXPECT_EQ(Form1->Memo1->CaretLine(), 8);
  EXPECT_FALSE(Form1->Memo1->Modified());
}

// The menu keys reach their commands from any control of the window.
TEST_F(EditMenuTest, MenuKeysReachTheirCommands) {
  desktop.lineAnswers = {3};
  testing_support::PressTextKey(*Form1->CheckBox(1), u"g", {.control = true});
  Application->ProcessMessages();
  EXPECT_EQ(desktop.lineRequests.size(), 1u);
  EXPECT_EQ(Form1->Memo1->CaretLine(), 2);

  Form1->FindDialog1->FindText = "mp/";
  Form1->Memo1->Select({0, 0});
  testing_support::PressKey(*Form1->Memo1, testing_support::Key::F3);
  Application->ProcessMessages();
  EXPECT_EQ(Form1->Memo1->Selection().start, 8u);

  testing_support::PressTextKey(*Form1->Edit1, u"f", {.control = true});
  EXPECT_TRUE(testing_support::ProcessEventsUntil([] { return Form1->FindDialog1->Showing(); }));
  // Find offers the chosen text.
  EXPECT_EQ(Form1->FindDialog1->FindText, "mp/");
  // Back in the main window, Replace takes the Find dialog's place.
  Form1->Show();
  Application->ProcessMessages();
  testing_support::PressTextKey(*Form1->Memo1, u"h", {.control = true});
  EXPECT_TRUE(testing_support::ProcessEventsUntil([] { return Form1->ReplaceDialog1->Showing(); }));
  EXPECT_FALSE(Form1->FindDialog1->Showing());
  Form1->ReplaceDialog1->CloseDialog();
  EXPECT_TRUE(
      testing_support::ProcessEventsUntil([] { return !Form1->ReplaceDialog1->Showing(); }));
  EXPECT_EQ(Form1->Memo1->Text(), kPack);
}

// The Edit menu greys, as it opens, what could not act on the control its
// commands go to: the input that has the keyboard, else the document.
TEST_F(EditMenuTest, TheEditMenuGreysWhatCouldNotAct) {
  constexpr int kEditMenu = 1;
  struct Case {
    const char* state;
    void (*set)();
    bool undo, cut, paste;
  } cases[] = {
      {"nothing chosen, typed or copied", [] {}, false, false, false},
      {"text chosen in the document",
       [] {
         Form1->Memo1->Select({3, 10});
       },
       false, true, false},
      {"text on the clipboard", [] { testing_support::SetClipboardText(u"x"); }, false, false,
       true},
      {"typed in the document", [] { testing_support::Type(*Form1->Memo1, u"x"); }, true, false,
       false},
      {"text chosen in an input, none in the document",
       [] {
         Form1->Edit2->SetText("Arena One");
         Form1->Edit2->SetFocus();
         Form1->Edit2->SelectAll();
       },
       false, true, false},
      {"text chosen in the document, an input with the keyboard",
       [] {
         Form1->Memo1->Select({3, 10});
         Form1->Edit1->SetFocus();
       },
       false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    Form1->Memo1->SetText(kPack);
    Form1->Memo1->Select({0, 0});
    Form1->Memo1->SetFocus();
    testing_support::SetClipboardText(u"");
    Application->ProcessMessages();
    c.set();
    Application->ProcessMessages();
    testing_support::OpenMenu(*Form1, kEditMenu);
    EXPECT_EQ(Form1->Undo1->Enabled(), c.undo);
    for (TMenuItem* item : {Form1->Cut1, Form1->Copy1, Form1->Delete1}) {
      EXPECT_EQ(item->Enabled(), c.cut) << item->Caption();
    }
    EXPECT_EQ(Form1->Paste1->Enabled(), c.paste);
    for (TMenuItem* item :
         {Form1->SelectAll1, Form1->Find1, Form1->FindNext1, Form1->Replace1, Form1->GoToLine1}) {
      EXPECT_TRUE(item->Enabled()) << item->Caption();
    }
  }
}

// The keys beside greyed items are the controls' own and still act, and F3
// with nothing looked for yet opens Find: greying happens as the menu opens,
// and what the menu last showed binds no key.
TEST_F(EditMenuTest, KeysStillActAfterTheMenuGreyedTheirItems) {
  testing_support::SetClipboardText(u"");
  testing_support::OpenMenu(*Form1, 1);
  ASSERT_FALSE(Form1->Cut1->Enabled());
  ASSERT_FALSE(Form1->Paste1->Enabled());
  ASSERT_FALSE(Form1->Undo1->Enabled());

  Form1->Memo1->Select({3, 10});  // map "mp/a"
  testing_support::PressTextKey(*Form1->Memo1, u"x", {.control = true});
  Application->ProcessMessages();
  EXPECT_EQ(testing_support::ClipboardText(), u"map \"mp/a\"");
  EXPECT_EQ(Form1->Memo1->Text().substr(0, 5), "{\r\n\r\n");
  testing_support::PressTextKey(*Form1->Memo1, u"z", {.control = true});
  Application->ProcessMessages();
  EXPECT_EQ(Form1->Memo1->Text(), kPack);
  testing_support::PressTextKey(*Form1->Edit1, u"v", {.control = true});
  Application->ProcessMessages();
  EXPECT_EQ(Form1->Edit1->Text(), "map \"mp/a\"");

  testing_support::PressKey(*Form1->Memo1, testing_support::Key::F3);
  EXPECT_TRUE(testing_support::ProcessEventsUntil([] { return Form1->FindDialog1->Showing(); }));
  Form1->FindDialog1->CloseDialog();
  EXPECT_TRUE(testing_support::ProcessEventsUntil([] { return !Form1->FindDialog1->Showing(); }));
}

}  // namespace
