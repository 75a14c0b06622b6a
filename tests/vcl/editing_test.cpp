// The Edit menu's side of the contract on every backend: the editing
// commands on an input and the memo, the memo's chosen text in our own byte
// offsets, a replacement that Undo takes back whole, and menu keys that
// choose an item from anywhere in the window except where they are editing
// keys; what the controls say the menu may grey, and a greyed item.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/event_loop.h"
#include "tests/support/input_driver.h"
#include "tests/ui/scripted_desktop.h"
#include "vcl/forms.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"

using namespace vcl;

namespace {

using testing_support::ClipboardText;
using testing_support::Key;
using testing_support::PressKey;
using testing_support::PressTextKey;
using testing_support::SetClipboardText;
using testing_support::Type;

class EditingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDesktop(&desktop);
    form = new TForm(Application);
    form->SetClientSize(300, 200);
    edit = Place<TEdit>(10, 10, 200, 21);
    memo = Place<TMemo>(10, 40, 200, 100);
    button = Place<TButton>(220, 10, 70, 25);
    form->Show();
  }
  void TearDown() override {
    delete form;
    SetDesktop(nullptr);
  }
  template <typename T>
  T* Place(int left, int top, int width, int height) {
    T* control = new T(form);
    control->SetParent(form);
    control->SetBounds(left, top, width, height);
    control->SetVisible(true);
    return control;
  }

  // The form's menu bar with an Edit menu of one item, Go To Line on
  // Ctrl+G; a test adds what else it needs before SetMenu.
  struct EditMenu {
    TMainMenu* bar;
    TMenuItem* menu;
    TMenuItem* goTo;
  };
  EditMenu MakeEditMenu() {
    EditMenu made{new TMainMenu(form), new TMenuItem(form), new TMenuItem(form)};
    made.menu->SetCaption("Edit");
    made.goTo->SetCaption("Go To Line...");
    made.goTo->SetShortCut({peer::Shortcut::Key::CtrlLetter, 'G', false});
    made.menu->Add(made.goTo);
    made.bar->Add(made.menu);
    return made;
  }

  testing_support::ScriptedDesktop desktop;
  TForm* form = nullptr;
  TEdit* edit = nullptr;
  TMemo* memo = nullptr;
  TButton* button = nullptr;
};

TEST_F(EditingTest, ClipboardCommandsWorkOnAnInput) {
  edit->SetText("maps/q3dm17");
  edit->SelectAll();
  edit->CopyToClipboard();
  EXPECT_EQ(ClipboardText(), u"maps/q3dm17");
  edit->CutToClipboard();
  EXPECT_EQ(edit->Text(), "");
  edit->PasteFromClipboard();
  edit->PasteFromClipboard();
  EXPECT_EQ(edit->Text(), "maps/q3dm17maps/q3dm17");
  edit->Undo();
  EXPECT_NE(edit->Text(), "maps/q3dm17maps/q3dm17");
  edit->SelectAll();
  edit->DeleteForward();
  EXPECT_EQ(edit->Text(), "");
}

TEST_F(EditingTest, ClipboardCommandsWorkOnTheMemoAndPasteAsTheKeyDoes) {
  memo->SetText("{\r\nmap \"a\"\r\n}\r\n");
  // The clipboard's line breaks are the platform's own: one line is copied.
  memo->Select({3, 7});
  memo->CopyToClipboard();
  EXPECT_EQ(ClipboardText(), u"map \"a\"");
  memo->CutToClipboard();
  EXPECT_EQ(memo->Text(), "{\r\n\r\n}\r\n");
  memo->Undo();
  EXPECT_EQ(memo->Text(), "{\r\nmap \"a\"\r\n}\r\n");
  memo->SelectAll();
  memo->PasteFromClipboard();
  EXPECT_EQ(memo->Text(), "map \"a\"");
}

// Del with nothing chosen takes the character after the caret, and a line
// break whole: the document never holds half of one.
TEST_F(EditingTest, DeleteTakesTheNextCharacterOrTheChosenText) {
  memo->SetText("ab\r\ncd");
  memo->Select({2, 0});
  memo->DeleteForward();
  EXPECT_EQ(memo->Text(), "abcd");
  memo->Select({1, 2});
  memo->DeleteForward();
  EXPECT_EQ(memo->Text(), "ad");
}

TEST_F(EditingTest, TheMemosChosenTextIsInBytesOfItsText) {
  memo->SetText("ab\r\ncd\r\nef");
  struct Case {
    peer::TextRange asked;
    std::size_t start, length;
  } cases[] = {
      {{4, 2}, 4, 2},    // "cd"
      {{8, 2}, 8, 2},    // "ef", past two line breaks
      {{3, 1}, 2, 2},    // half a line break is taken whole
      {{1, 3}, 1, 3},    // "b" and the break after it
      {{6, 100}, 6, 4},  // clamped to the end
  };
  for (const Case& c : cases) {
    memo->Select(c.asked);
    const peer::TextRange chosen = memo->Selection();
    EXPECT_EQ(chosen.start, c.start) << c.asked.start;
    EXPECT_EQ(chosen.length, c.length) << c.asked.start;
  }
}

// Replace All puts the whole text in one replacement: one Undo takes back
// every change, and the memo reports its change as the person's edits do.
TEST_F(EditingTest, AReplacementIsOneUndoStep) {
  memo->SetText("fraglimit 10\r\nfraglimit 10\r\n");
  int changes = 0;
  memo->OnChange = [&](TObject*) { ++changes; };
  memo->Select({0, memo->Text().size()});
  memo->ReplaceSelection("fraglimit 20\nfraglimit 20\r\n");
  EXPECT_EQ(memo->Text(), "fraglimit 20\r\nfraglimit 20\r\n");
  EXPECT_GT(changes, 0);
  EXPECT_EQ(memo->Selection().length, 0u);
  memo->Undo();
  EXPECT_EQ(memo->Text(), "fraglimit 10\r\nfraglimit 10\r\n");
}

// A menu key chooses its item wherever the keyboard is in the window; an
// editing key is the focused control's own, so Del on a button deletes
// nothing in the memo and chooses nothing.
TEST_F(EditingTest, MenuKeysChooseTheirItemsButEditingKeysStayWithTheControl) {
  const EditMenu made = MakeEditMenu();
  TMenuItem* const menu = made.menu;
  TMenuItem* const goTo = made.goTo;
  auto* next = new TMenuItem(form);
  next->SetCaption("Find Next");
  next->SetShortCut({peer::Shortcut::Key::F3, 0, false});
  auto* erase = new TMenuItem(form);
  erase->SetCaption("Delete");
  erase->SetShortCut({peer::Shortcut::Key::Delete, 0, true});
  int goToChosen = 0, nextChosen = 0, eraseChosen = 0;
  goTo->OnClick = [&](TObject*) { ++goToChosen; };
  next->OnClick = [&](TObject*) { ++nextChosen; };
  erase->OnClick = [&](TObject*) { ++eraseChosen; };
  menu->Add(next);
  menu->Add(erase);
  form->SetMenu(made.bar);
  memo->SetText("abc");
  memo->Select({0, 0});
  Application->ProcessMessages();

  PressTextKey(*memo, u"g", {.control = true});
  PressTextKey(*button, u"g", {.control = true});
  PressKey(*edit, Key::F3);
  button->SetFocus();
  PressKey(*button, Key::Delete);
  Application->ProcessMessages();
  EXPECT_EQ(goToChosen, 2);
  EXPECT_EQ(nextChosen, 1);
  EXPECT_EQ(eraseChosen, 0);
  EXPECT_EQ(memo->Text(), "abc");

  memo->SetFocus();
  PressKey(*memo, Key::Delete);
  Application->ProcessMessages();
  EXPECT_EQ(memo->Text(), "bc");
  EXPECT_EQ(eraseChosen, 0);
}

// On a layout without Latin letters the toolkit names each key by the
// layout's own letter, which matches no access letter; Alt with a letter
// opens a menu, and a letter in an open menu chooses an item, by the US
// letter of the same key.
TEST_F(EditingTest, MenuLettersOnARussianLayoutGoByTheKeysUsLetter) {
  auto* bar = new TMainMenu(form);
  const struct {
    const char* menu;
    const char* item;
    char16_t menuLetter;  // the Russian letter on the key of the menu's letter
    char16_t itemLetter;
  } rows[] = {{"&File", "E&xit", u'\u0430', u'\u0447'},
              {"&Edit", "&Go To Line...", u'\u0443', u'\u043f'},
              {"&Help", "&Read Me", u'\u0440', u'\u043a'}};
  std::vector<int> chosen(std::size(rows), 0);
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    auto* menu = new TMenuItem(form);
    menu->SetCaption(rows[i].menu);
    auto* item = new TMenuItem(form);
    item->SetCaption(rows[i].item);
    item->OnClick = [&chosen, i](TObject*) { ++chosen[i]; };
    menu->Add(item);
    bar->Add(menu);
  }
  form->SetMenu(bar);
  Application->ProcessMessages();

  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const std::u16string menuLetter(1, rows[i].menuLetter), itemLetter(1, rows[i].itemLetter);
    testing_support::PressTextKeys(*memo, {{menuLetter, {.alt = true}}, {itemLetter, {}}});
    Application->ProcessMessages();
    std::vector<int> expected(std::size(rows), 0);
    expected[i] = 1;
    EXPECT_EQ(chosen, expected) << rows[i].item;
    chosen.assign(std::size(rows), 0);
  }
  EXPECT_EQ(memo->Text(), "") << "a menu letter is no text";
}

// What the Edit menu greys by: whether Undo would take anything back,
// whether text is chosen, whether the clipboard has text to paste. Text set
// or appended by code is no step to undo.
TEST_F(EditingTest, ControlsSayWhetherUndoCutAndPasteCouldAct) {
  for (TCustomEdit* control : std::initializer_list<TCustomEdit*>{edit, memo}) {
    SCOPED_TRACE(control == edit ? "input" : "memo");
    if (control == edit) {
      edit->SetText("ab");
    } else {
      memo->SetText("ab");
    }
    EXPECT_FALSE(control->CanUndo());
    EXPECT_FALSE(control->HasChosenText());
    SetClipboardText(u"");
    EXPECT_FALSE(control->CanPaste());
    SetClipboardText(u"mp/a");
    EXPECT_TRUE(control->CanPaste());

    control->SelectAll();
    EXPECT_TRUE(control->HasChosenText());
    Type(*control, u"c");
    EXPECT_FALSE(control->HasChosenText());
    EXPECT_TRUE(control->CanUndo());
  }
  memo->AppendText("\r\n{\r\n}");
  EXPECT_FALSE(memo->CanUndo());
}

// A menu runs OnPopup as it opens, and an item greyed there is chosen by
// neither the menu nor its key until it is enabled again.
TEST_F(EditingTest, AMenuOpeningMayGreyItsItemsAndAGreyedItemsKeyDoesNothing) {
  const EditMenu made = MakeEditMenu();
  TMenuItem* const menu = made.menu;
  TMenuItem* const goTo = made.goTo;
  int chosen = 0, opened = 0;
  goTo->OnClick = [&](TObject*) { ++chosen; };
  menu->OnPopup = [&](TObject* sender) {
    EXPECT_EQ(sender, menu);
    ++opened;
    goTo->SetEnabled(false);
  };
  form->SetMenu(made.bar);
  Application->ProcessMessages();

  testing_support::OpenMenu(*form, 0);
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(goTo->Enabled());
  PressTextKey(*memo, u"g", {.control = true});
  Application->ProcessMessages();
  EXPECT_EQ(chosen, 0);

  goTo->SetEnabled(true);
  PressTextKey(*memo, u"g", {.control = true});
  Application->ProcessMessages();
  EXPECT_EQ(chosen, 1);
}

// On a layout without Latin letters a menu key goes by the key's US letter,
// as the editing keys do: Ctrl with the Russian letter on the key of G
// chooses Go To Line, from the document and from a button.
TEST_F(EditingTest, AMenuKeyOnALayoutWithoutLatinLettersGoesByItsUsLetter) {
  const EditMenu made = MakeEditMenu();
  int chosen = 0;
  made.goTo->OnClick = [&](TObject*) { ++chosen; };
  form->SetMenu(made.bar);
  Application->ProcessMessages();
  constexpr std::u16string_view kOnTheKeyOfG = u"\u043f";
  PressTextKey(*memo, kOnTheKeyOfG, {.control = true});
  PressTextKey(*button, kOnTheKeyOfG, {.control = true});
  Application->ProcessMessages();
  EXPECT_EQ(chosen, 2);
  EXPECT_EQ(memo->Text(), "");
}

}  // namespace
