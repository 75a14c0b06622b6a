// What every backend of the form layer must do, checked with real input
// events through the backend's input driver: clicks, keys, pastes and the
// text boundary.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/capabilities.h"
#include "tests/support/event_loop.h"
#include "tests/support/input_driver.h"
#include "tests/support/widget_probe.h"
#include "tests/ui/scripted_desktop.h"
#include "vcl/dialogs.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

using namespace vcl;

namespace {

using testing_support::Click;
using testing_support::Key;
using testing_support::Paste;
using testing_support::PressKey;
using testing_support::Shown;
using testing_support::Type;

class LayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDesktop(&desktop);
    form = new TForm(Application);
    form->SetClientSize(300, 200);
    form->Show();
  }
  void TearDown() override {
    delete form;
    SetDesktop(nullptr);
  }

  template <typename T>
  T* Add(int left, int top, int width, int height) {
    return AddTo<T>(*form, left, top, width, height);
  }
  template <typename T>
  static T* AddTo(TWinControl& parent, int left, int top, int width, int height) {
    T* control = new T(&parent);
    control->SetParent(&parent);
    control->SetBounds(left, top, width, height);
    control->SetVisible(true);
    return control;
  }

  testing_support::ScriptedDesktop desktop;
  TForm* form = nullptr;
};

TEST_F(LayerTest, AButtonRunsItsHandlerOncePerClick) {
  auto* button = Add<TButton>(10, 10, 80, 25);
  int clicks = 0;
  button->OnClick = [&](TObject* sender) {
    EXPECT_EQ(sender, button);
    ++clicks;
  };
  Click(*button);
  EXPECT_EQ(clicks, 1);
  button->Click();
  EXPECT_EQ(clicks, 2);
}

// "&" marks the access letter of a button and a check box: Alt with that
// letter, typed anywhere in the window, clicks the one and ticks the other,
// and "&&" shows a plain "&" that is no letter.
TEST_F(LayerTest, AltWithAnAccessLetterClicksTheButtonOrCheckBoxThatHasIt) {
  auto* edit = Add<TEdit>(10, 10, 100, 21);
  auto* button = Add<TButton>(10, 40, 80, 25);
  button->SetCaption("&Go");
  auto* box = Add<TCheckBox>(10, 70, 120, 17);
  box->SetCaption("&Tick && tie");
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  form->Show();
  edit->SetFocus();
  // Shortcuts answer in the active window only, and the window is made
  // active by the events its showing posts.
  testing_support::ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(100));

  testing_support::PressTextKey(*edit, u"g", {.alt = true});
  EXPECT_TRUE(testing_support::ProcessEventsUntil([&] { return clicks == 1; }));
  testing_support::PressTextKey(*edit, u"t", {.alt = true});
  EXPECT_TRUE(testing_support::ProcessEventsUntil([&] { return box->Checked(); }));
  EXPECT_EQ(edit->Text(), "") << "an access letter is no text";
  EXPECT_EQ(testing_support::NativeCaption(*box), "&Tick && tie");
}

TEST_F(LayerTest, CheckBoxClickHandlerRunsForClicksAndForStateChangesFromCode) {
  auto* box = Add<TCheckBox>(10, 10, 80, 17);
  std::vector<bool> seen;
  box->OnClick = [&](TObject*) { seen.push_back(box->Checked()); };

  testing_support::ClickAt(*box, 5, 8);
  box->SetChecked(true);   // already checked: no click
  box->SetChecked(false);  // a change: a click
  PressKey(*box, Key::Space);
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
}

TEST_F(LayerTest, OfTwoOverlappingControlsTheOneGivenItsParentLaterIsOnTop) {
  // Placed before the window is first shown, as the program builds its windows.
  std::unique_ptr<TForm> window(new TForm(Application));
  window->SetClientSize(300, 200);
  auto* under = AddTo<TCheckBox>(*window, 10, 10, 100, 17);
  auto* over = AddTo<TCheckBox>(*window, 60, 10, 100, 17);
  window->Show();
  testing_support::ClickAt(*under, 55, 8);  // inside both
  EXPECT_FALSE(under->Checked());
  EXPECT_TRUE(over->Checked());
}

TEST_F(LayerTest, FocusAskedForBeforeTheWindowFirstShowsIsThereWhenItShows) {
  std::unique_ptr<TForm> window(new TForm(Application));
  window->SetClientSize(300, 200);
  auto* first = AddTo<TEdit>(*window, 10, 10, 100, 21);
  auto* asked = AddTo<TEdit>(*window, 10, 40, 100, 21);
  asked->SetFocus();
  EXPECT_TRUE(asked->Focused());
  window->Show();
  EXPECT_TRUE(asked->Focused());
  EXPECT_FALSE(first->Focused());
  testing_support::TypeIntoWindow(*window, u"map");
  EXPECT_EQ(asked->Text(), "map");
  EXPECT_EQ(first->Text(), "");
}

TEST_F(LayerTest, MemoReportsEveryChangeAndLeavesModifiedToItsOwner) {
  auto* memo = Add<TMemo>(10, 10, 200, 100);
  int changes = 0;
  memo->OnChange = [&](TObject*) { ++changes; };
  Type(*memo, u"ab");
  EXPECT_EQ(changes, 2);
  memo->AppendText("\r\nc");
  EXPECT_EQ(changes, 3);
  memo->SetText("x");
  EXPECT_EQ(changes, 4);
  EXPECT_FALSE(memo->Modified());
}

TEST_F(LayerTest, AnAppendedEntryIsNeverUndoneWhileTypingAfterItIs) {
  auto* memo = Add<TMemo>(10, 10, 200, 100);
  const std::string entry = "\r\n{\r\nmap one\r\n}\r\n";
  Type(*memo, u"ab");
  memo->AppendText(entry);
  testing_support::PressTextKey(*memo, u"z", {.control = true});
  EXPECT_EQ(memo->Text(), "ab" + entry);

  PressKey(*memo, Key::End, {.control = true});
  Type(*memo, u"x");
  EXPECT_EQ(memo->Text(), "ab" + entry + "x");
  testing_support::PressTextKey(*memo, u"z", {.control = true});
  EXPECT_EQ(memo->Text(), "ab" + entry);
}

// An append leaves the person's caret and chosen text where they were in
// the text; only a bare caret at the end follows the text to its new end.
TEST_F(LayerTest, AnAppendKeepsTheCaretAndChosenTextInPlace) {
  using testing_support::Modifiers;
  using testing_support::NativeSelection;
  using testing_support::NativeSelectionOf;
  struct Case {
    const char* name;
    std::vector<std::pair<Key, Modifiers>> keys;  // pressed after "abc" is typed
    NativeSelection before, after;
  };
  const std::vector<Case> cases{
      {"caret at the end", {}, {3, 3}, {6, 6}},
      {"caret at the start", {{Key::Home, {.control = true}}}, {0, 0}, {0, 0}},
      {"chosen up to the end", {{Key::Left, {}}, {Key::End, {.shift = true}}}, {2, 3}, {2, 3}},
      {"chosen from the end backwards", {{Key::Left, {.shift = true}}}, {2, 3}, {2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* memo = Add<TMemo>(10, 10, 200, 100);
    Type(*memo, u"abc");
    for (const auto& [key, modifiers] : c.keys) {
      PressKey(*memo, key, modifiers);
    }
    ASSERT_EQ(NativeSelectionOf(*memo), c.before);
    memo->AppendText("def");
    EXPECT_EQ(memo->Text(), "abcdef");
    EXPECT_EQ(NativeSelectionOf(*memo), c.after);
    delete memo;
  }
}

TEST_F(LayerTest, EnterInTheMemoBreaksTheLineWithCrLfAndTabMovesOn) {
  auto* memo = Add<TMemo>(10, 10, 200, 100);
  auto* next = Add<TEdit>(10, 120, 100, 21);
  Type(*memo, u"a");
  PressKey(*memo, Key::Return);
  Type(*memo, u"b");
  PressKey(*memo, Key::Return, {.shift = true});
  Type(*memo, u"c");
  PressKey(*memo, Key::KeypadEnter);
  EXPECT_EQ(memo->Text(), "a\r\nb\r\nc\r\n");
  EXPECT_TRUE(memo->EndsWithLineBreak());

  PressKey(*memo, Key::Tab);
  EXPECT_EQ(memo->Text(), "a\r\nb\r\nc\r\n");
  EXPECT_TRUE(next->Focused());
}

TEST_F(LayerTest, TabSkipsLabelsBoxesPanelsAndImagesAndFollowsALaterOrder) {
  auto* first = Add<TEdit>(10, 10, 100, 21);
  Add<TLabel>(10, 40, 100, 13);
  auto* group = Add<TGroupBox>(10, 60, 120, 40);
  auto* inGroup = AddTo<TCheckBox>(*group, 8, 16, 100, 17);
  auto* panel = Add<TPanel>(140, 60, 120, 40);
  auto* inPanel = AddTo<TButton>(*panel, 8, 8, 80, 25);
  Add<TImage>(10, 110, 32, 32);
  auto* last = Add<TMemo>(140, 110, 120, 60);

  const auto tabFrom = [](TWinControl* from) {
    from->SetFocus();
    PressKey(*from, Key::Tab);
  };
  const std::vector<TWinControl*> order{first, inGroup, inPanel, last, first};
  for (std::size_t i = 0; i + 1 < order.size(); ++i) {
    tabFrom(order[i]);
    EXPECT_TRUE(order[i + 1]->Focused()) << "Tab from stop " << i;
  }

  // The panel goes before the group box after the window was shown.
  panel->SetTabOrder(group->TabOrder());
  tabFrom(first);
  EXPECT_TRUE(inPanel->Focused());
  tabFrom(inPanel);
  EXPECT_TRUE(inGroup->Focused());
}

// However an edit was left, reaching it by Tab or Shift+Tab chooses its whole
// text, so what is typed next replaces it.
TEST_F(LayerTest, AnEditReachedByTabOrShiftTabHasItsWholeTextChosen) {
  auto* first = Add<TEdit>(10, 10, 100, 21);
  auto* second = Add<TEdit>(10, 40, 100, 21);
  first->SetText("20");
  second->SetText("The Arena");
  // The window the person works in is the active one.
  testing_support::Activate(*form);
  // A click leaves the caret in the text with nothing chosen.
  testing_support::ClickAt(*first, 5, 10);
  testing_support::ClickAt(*second, 5, 10);
  ASSERT_EQ(testing_support::NativeSelectionOf(*second).start,
            testing_support::NativeSelectionOf(*second).end);
  PressKey(*second, Key::Tab, {.shift = true});
  ASSERT_TRUE(first->Focused());
  EXPECT_EQ(testing_support::NativeSelectionOf(*first), (testing_support::NativeSelection{0, 2}));
  testing_support::ClickAt(*second, 5, 10);
  first->SetFocus();
  PressKey(*first, Key::Tab);
  ASSERT_TRUE(second->Focused());
  EXPECT_EQ(testing_support::NativeSelectionOf(*second), (testing_support::NativeSelection{0, 9}));
}

TEST_F(LayerTest, EscapeNeverClosesAForm) {
  int asked = 0;
  form->OnCloseQuery = [&](TObject*, bool&) { ++asked; };
  auto* edit = Add<TEdit>(10, 10, 100, 21);
  auto* memo = Add<TMemo>(10, 40, 100, 60);
  auto* box = Add<TCheckBox>(10, 110, 100, 17);
  auto* button = Add<TButton>(10, 130, 80, 25);
  for (TWinControl* control : std::vector<TWinControl*>{edit, memo, box, button}) {
    PressKey(*control, Key::Escape);
    EXPECT_TRUE(form->Visible());
  }
  EXPECT_EQ(asked, 0);
  form->OnCloseQuery = nullptr;
}

TEST_F(LayerTest, PastedLineBreaksOfEveryKindBecomeCrLf) {
  auto* memo = Add<TMemo>(10, 10, 200, 100);
  Paste(*memo,
        u"1\n2\r3\r\n4\u2028"
        u"5\u2029"
        u"6\u0085"
        u"7");
  EXPECT_EQ(memo->Text(), "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7");
  EXPECT_TRUE(Shown(*memo) == u"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7");
}

// NUL, BEL, ESC and DEL would show as blanks and be saved raw, and the game
// stops reading a file at its first NUL: none of them enters an input; the
// document drops only NUL and keeps what the person pasted.
TEST_F(LayerTest, ControlCharactersNeverEnterAnInputAndOnlyNulLeavesTheDocument) {
  auto* memo = Add<TMemo>(10, 10, 200, 100);
  auto* edit = Add<TEdit>(10, 120, 200, 21);
  const std::u16string controls(
      u"a\ab\x1B"
      u"c\x7F"
      u"d\x01\x1F");
  Type(*edit, std::u16string(u"x\0\a\x1B\x7Fy", 6));
  Paste(*edit, controls);
  EXPECT_EQ(edit->Text(), "xyabcd");
  EXPECT_TRUE(Shown(*edit) == u"xyabcd");
  Paste(*memo, controls);
  EXPECT_EQ(memo->Text(), std::string("a\ab\x1B"
                                      "c\x7F"
                                      "d\x01\x1F"));
  EXPECT_TRUE(Shown(*memo) == controls);

  // Windows' clipboard ends its text at a NUL; where a clipboard can hold
  // one, it goes in nowhere.
  memo->SetText("");
  edit->SetText("");
  const std::u16string withNul(u"e\0f", 3);
  Paste(*memo, withNul);
  Paste(*edit, withNul);
  const bool nulOnClipboard = testing_support::ClipboardText() == withNul;
  EXPECT_EQ(memo->Text(), nulOnClipboard ? "ef" : "e");
  EXPECT_EQ(edit->Text(), nulOnClipboard ? "ef" : "e");
  // Nor does one the program sets.
  memo->SetText(std::string("g\0h", 3));
  edit->SetText(std::string("g\0h", 3));
  EXPECT_EQ(memo->Text(), "gh");
  EXPECT_EQ(edit->Text(), "gh");
}

TEST_F(LayerTest, CharactersOutsideTheCodePageBecomeQuestionMarksAsTheyEnter) {
  auto* memo = Add<TMemo>(10, 10, 200, 100);
  auto* edit = Add<TEdit>(10, 120, 200, 21);
  const std::u16string typed = u"\u00e9\u20ac\u4e2d\U0001F600z";
  for (TControl* control : {static_cast<TControl*>(memo), static_cast<TControl*>(edit)}) {
    Type(*control, typed);
    Paste(*control, typed);
  }
  EXPECT_EQ(memo->Text(), "\xE9\x80??z\xE9\x80??z");
  EXPECT_EQ(edit->Text(), "\xE9\x80??z\xE9\x80??z");
  // What the widget shows is what will be saved.
  EXPECT_TRUE(Shown(*memo) == u"\u00e9\u20ac??z\u00e9\u20ac??z");
  EXPECT_TRUE(Shown(*edit) == u"\u00e9\u20ac??z\u00e9\u20ac??z");
}

TEST_F(LayerTest, CtrlWithALetterOfANonLatinLayoutIsACommandNeverText) {
  // On a Russian layout these letters sit on the keys of Latin A, C and V.
  constexpr std::u16string_view kSelectAll = u"\u0444";
  constexpr std::u16string_view kCopy = u"\u0441";
  constexpr std::u16string_view kPaste = u"\u043c";
  auto* memo = Add<TMemo>(10, 10, 200, 100);
  auto* edit = Add<TEdit>(10, 120, 200, 21);
  memo->Name = "memo";
  edit->Name = "edit";
  memo->SetText("map one");
  edit->SetText("map one");
  for (TWinControl* control : {static_cast<TWinControl*>(memo), static_cast<TWinControl*>(edit)}) {
    testing_support::PressTextKey(*control, kSelectAll, {.control = true});
    testing_support::PressTextKey(*control, kCopy, {.control = true});
    EXPECT_TRUE(Shown(*control) == u"map one") << control->Name;
    EXPECT_TRUE(testing_support::ClipboardText() == u"map one") << control->Name;
    PressKey(*control, Key::End);
    testing_support::PressTextKey(*control, kPaste, {.control = true});
    EXPECT_TRUE(Shown(*control) == u"map onemap one") << control->Name;
  }
  EXPECT_EQ(memo->Text(), "map onemap one");
  EXPECT_EQ(edit->Text(), "map onemap one");
}

TEST_F(LayerTest, APasteIntoASingleLineInputKeepsItsFirstLine) {
  auto* edit = Add<TEdit>(10, 10, 200, 21);
  for (const std::u16string_view lineBreak :
       {u"\r\n", u"\n", u"\r", u"\u0085", u"\u2028", u"\u2029"}) {
    edit->SetText("");
    Type(*edit, u"map ");
    Paste(*edit, u"one" + std::u16string(lineBreak) + u"two\nthree");
    EXPECT_EQ(edit->Text(), "map one") << int(lineBreak[0]);
    EXPECT_TRUE(Shown(*edit) == u"map one") << int(lineBreak[0]);
  }
}

TEST_F(LayerTest, EveryByteOfTheCodePageSurvivesTheWidgets) {
  auto* memo = Add<TMemo>(10, 10, 200, 100);
  auto* edit = Add<TEdit>(10, 120, 200, 21);
  std::string bytes;
  for (int b = 1; b < 256; ++b) {
    if (b != '\r' && b != '\n') {
      bytes.push_back(char(b));
    }
  }
  memo->SetText(bytes);
  EXPECT_EQ(memo->Text(), bytes);
  // An input holds no control characters, whoever sets its text.
  const std::string printable = bytes.substr(bytes.find(' '));
  edit->SetText(bytes);
  EXPECT_EQ(edit->Text(), printable.substr(0, printable.find('\x7F')) +
                              printable.substr(printable.find('\x7F') + 1));
}

// A megabyte of text, set at once or loaded in pieces as Open does, reads
// back whole in the pieces Save reads it in: whatever falls at a piece's edge
// (a line break, a byte of the upper half, an empty line) comes back once and
// in its place, and the text's own end adds nothing.
TEST_F(LayerTest, MemoReadsALargeTextBackWhole) {
  const auto lines = [](auto&& line) {
    std::string text;
    for (int n = 0; text.size() < (std::size_t(1) << 20); ++n) {
      line(text, n);
      text += "\r\n";
    }
    return text;
  };
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"words with \xE9", lines([](std::string& text, int n) {
         text += "caf\xE9 map " + std::to_string(n) + std::string(std::size_t(n % 61), 'x');
       })},
      // Runs of the bytes of the upper half, the C1 controls among them.
      // 0x88 and 0x98 (U+02C6, U+02DC) are left out: a line that starts
      // with either crashes Wine's own text shaping inside the EDIT as it
      // lays out the valid text it was given.
      {"upper half", lines([](std::string& text, int n) {
         const auto byte = char(0x80 + n % 128);
         if (byte != '\x88' && byte != '\x98') {
           text.append(std::size_t(n % 97), byte);
         }
       })},
  };
  auto* memo = Add<TMemo>(10, 10, 200, 100);
  for (const Case& c : cases) {
    for (const std::string& ending : {std::string(), std::string("last \xE9")}) {
      const std::string text = c.text + ending;
      const auto check = [&](const char* how) {
        std::string read;
        memo->ReadText([&read](std::string_view piece) { read += piece; });
        EXPECT_TRUE(read == text) << c.name << ", " << how << ": read " << read.size() << " of "
                                  << text.size();
        EXPECT_EQ(memo->Length(), text.size()) << c.name << ", " << how;
        std::string head;
        memo->ReadHead(text.size() - 3, head);
        EXPECT_TRUE(head == text.substr(0, text.size() - 3)) << c.name << ", " << how;
      };
      memo->SetText(text);
      check("set");
      // Pieces of an odd size, each ending short of a CR LF it would cut.
      memo->BeginStagedText(text.size());
      for (std::size_t at = 0; at < text.size();) {
        std::size_t size = std::min<std::size_t>(65521, text.size() - at);
        if (size > 1 && text[at + size - 1] == '\r') {
          --size;
        }
        memo->AppendStagedText(std::string_view(text).substr(at, size));
        at += size;
      }
      memo->ShowStagedText();
      check("loaded");
    }
  }
  // Edits here and there, the last one first: a toolkit may then keep the
  // text in stretches out of their order, and it must still read back in
  // the order shown.
  std::string edited = cases[0].text;
  memo->SetText(edited);
  const auto nextLine = [&edited](std::size_t at) { return edited.find("\r\n", at) + 2; };
  struct Edit {
    double where;  // a share of the text; the edit starts at the next line
    int lines;     // cut
    std::string put;
  };
  for (const Edit& e : {Edit{0.9, 1, "end \xE9\r\n"}, Edit{0, 0, "start\r\n"}, Edit{0.5, 60, ""},
                        Edit{0.3, 0, "third\r\nof it\r\n"}}) {
    const std::size_t at = nextLine(std::size_t(e.where * double(edited.size())));
    std::size_t end = at;
    for (int line = 0; line < e.lines; ++line) {
      end = nextLine(end);
    }
    memo->Select({at, end - at});
    memo->ReplaceSelection(e.put);
    edited.replace(at, end - at, e.put);
  }
  memo->AppendText("last\r\n");
  edited += "last\r\n";
  std::string read;
  memo->ReadText([&read](std::string_view piece) { read += piece; });
  EXPECT_TRUE(read == edited) << "edited: read " << read.size() << " of " << edited.size();
}

// What the memo tells without its text being read: its length, its lines
// and whether it ends with a break.
TEST_F(LayerTest, MemoTellsItsLengthItsLinesAndWhereItsTextEnds) {
  struct Case {
    const char* text;
    bool empty;
    bool endsWithBreak;
    int lines;
  };
  auto* memo = Add<TMemo>(10, 10, 200, 100);
  const auto check = [&](const Case& c) {
    EXPECT_EQ(memo->Text(), c.text);
    EXPECT_EQ(memo->Length(), std::string_view(c.text).size()) << c.text;
    EXPECT_EQ(memo->Empty(), c.empty) << c.text;
    EXPECT_EQ(memo->EndsWithLineBreak(), c.endsWithBreak) << c.text;
    EXPECT_EQ(memo->LineCount(), c.lines) << c.text;
  };
  for (const Case& c : {Case{"", true, false, 1}, Case{"a", false, false, 1},
                        Case{"a\r\n", false, true, 2}, Case{"a\r\n\r\n", false, true, 3},
                        Case{"\r\n", false, true, 2}, Case{"a\r\nb", false, false, 2}}) {
    memo->SetText(c.text);
    check(c);
  }
  // The same after appends, which change the text without setting it.
  memo->SetText("");
  for (const Case& c :
       {Case{"a", false, false, 1}, Case{"a\r\n", false, true, 2},
        Case{"a\r\n\r\nb", false, false, 3}, Case{"a\r\n\r\nb\r\n", false, true, 4}}) {
    const std::string before = memo->Text();
    memo->AppendText(std::string_view(c.text).substr(before.size()));
    check(c);
  }
  // A break typed or pasted of any kind is a line.
  Type(*memo, u"x");
  PressKey(*memo, Key::Return);
  Paste(*memo, u"y\nz\r");
  check({"a\r\n\r\nb\r\nx\r\ny\r\nz\r\n", false, true, 7});
  // The same when a loaded text takes the place of a longer one, as opening
  // a short or empty file after a long one does: nothing of the lines the
  // area held before is left counted or shown.
  std::string longer;
  for (int i = 0; i < 300; ++i) {
    longer += "an earlier line " + std::to_string(i) + "\r\n";
  }
  for (const Case& c :
       {Case{"", true, false, 1}, Case{"a", false, false, 1}, Case{"a\r\nb", false, false, 2}}) {
    memo->SetText(longer);
    memo->BeginStagedText(std::string_view(c.text).size());
    if (*c.text != '\0') {
      memo->AppendStagedText(c.text);
    }
    memo->ShowStagedText();
    check(c);
  }
}

TEST_F(LayerTest, MemoPutsTheCaretOnALineWithoutChangingTheText) {
  struct Case {
    int line;
    int caretLine;
  };
  auto* memo = Add<TMemo>(10, 10, 200, 100);
  std::string text;
  for (int i = 0; i < 200; ++i) {
    text += "line " + std::to_string(i) + "\r\n";
  }
  memo->SetText(text);  // 201 lines, the last one empty
  int changes = 0;
  memo->OnChange = [&](TObject*) { ++changes; };
  for (const Case& c :
       {Case{0, 0}, Case{150, 150}, Case{3, 3}, Case{200, 200}, Case{5000, 200}, Case{-4, 0}}) {
    memo->SetCaretLine(c.line);
    EXPECT_EQ(memo->CaretLine(), c.caretLine) << c.line;
  }
  // The caret sits at the start of the line: typing goes in there.
  memo->SetCaretLine(2);
  Type(*memo, u"x");
  EXPECT_EQ(memo->Text().substr(16, 8), "xline 2\r");
  EXPECT_EQ(changes, 1);
}

TEST_F(LayerTest, ListBoxChoosesByDoubleClickOrEnterAndSelectsByClick) {
  auto* list = Add<TListBox>(10, 10, 200, 120);
  list->SetItems({"first", "second", "third"});
  std::vector<int> chosen;
  list->OnItemChosen = [&](TObject* sender) {
    EXPECT_EQ(sender, list);
    chosen.push_back(list->ItemIndex());
  };
  EXPECT_EQ(list->ItemIndex(), -1);

  testing_support::ClickAt(*list, 20, 4);
  EXPECT_EQ(list->ItemIndex(), 0);
  EXPECT_TRUE(chosen.empty());  // a click only selects

  testing_support::DoubleClickAt(*list, 20, 4);
  EXPECT_EQ(chosen, (std::vector<int>{0}));

  list->SetItemIndex(2);  // from code: selects, chooses nothing
  EXPECT_EQ(chosen.size(), 1u);
  PressKey(*list, Key::Return);
  PressKey(*list, Key::KeypadEnter);
  EXPECT_EQ(chosen, (std::vector<int>{0, 2, 2}));

  // With nothing selected Enter has nothing to choose.
  list->SetItemIndex(-1);
  PressKey(*list, Key::Return);
  EXPECT_EQ(chosen.size(), 3u);
}

TEST_F(LayerTest, ListBoxItemsAreCodePageTextShownAsTheyAre) {
  auto* list = Add<TListBox>(10, 10, 200, 60);
  // "&" is no access letter; a high byte is a code page character.
  const std::vector<std::string> items{"Line 3: \"A&B\"", "caf\xE9 \x80", ""};
  list->SetItems(items);
  ASSERT_EQ(list->Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(list->Item(i), items[std::size_t(i)]);
  }
  // More items than fit: the one selected from code is scrolled into view
  // and can be chosen with the keyboard.
  std::vector<std::string> many;
  for (int i = 0; i < 100; ++i) {
    many.push_back("item " + std::to_string(i));
  }
  list->SetItems(many);
  EXPECT_EQ(list->ItemIndex(), -1);
  list->SetItemIndex(90);
  int chosen = -1;
  list->OnItemChosen = [&](TObject*) { chosen = list->ItemIndex(); };
  PressKey(*list, Key::Return);
  EXPECT_EQ(chosen, 90);
  // New items drop the selection.
  list->SetItems({"one"});
  EXPECT_EQ(list->Count(), 1);
  EXPECT_EQ(list->ItemIndex(), -1);
}

// An item wider than the list is read whole by scrolling sideways, however
// far down the list it stands.
TEST_F(LayerTest, ListBoxScrollsSidewaysAsFarAsItsWidestItem) {
  auto* list = Add<TListBox>(10, 10, 200, 80);
  // A toolkit may lay the list out again only once the events have run.
  const auto scrollsTo = [&](auto test) {
    return testing_support::ProcessEventsUntil(
        [&] { return test(testing_support::NativeScrollWidth(*list)); });
  };
  const auto fits = [](int width) { return width <= 200; };
  list->SetItems({"short", "also short"});
  EXPECT_TRUE(scrollsTo(fits)) << testing_support::NativeScrollWidth(*list);
  const std::string wide = "Line 3: error: " + std::string(150, 'm') + " end";
  list->SetItems({"short", "also short", wide, "short again"});
  // Even a narrow font draws an "m" at least 5 pixels wide.
  EXPECT_TRUE(scrollsTo([](int width) { return width >= 5 * 150; }))
      << testing_support::NativeScrollWidth(*list);
  list->SetItems({"short"});
  EXPECT_TRUE(scrollsTo(fits)) << testing_support::NativeScrollWidth(*list);
}

TEST_F(LayerTest, ListBoxMadeBeforeItsWindowIsShownKeepsItsItems) {
  std::unique_ptr<TForm> window(new TForm(Application));
  window->SetClientSize(200, 100);
  auto* list = AddTo<TListBox>(*window, 0, 0, 200, 100);
  list->SetItems({"a", "b"});
  list->SetItemIndex(1);
  window->Show();
  EXPECT_EQ(list->Count(), 2);
  EXPECT_EQ(list->Item(1), "b");
  EXPECT_EQ(list->ItemIndex(), 1);
}

TEST_F(LayerTest, ATimerFiresOnceAfterTheLastOfItsStarts) {
  auto* timer = new TTimer(form);
  timer->SetInterval(30);
  int fired = 0;
  timer->OnTimer = [&](TObject* sender) {
    EXPECT_EQ(sender, timer);
    ++fired;
  };
  for (int i = 0; i < 5; ++i) {
    timer->Start();
  }
  EXPECT_TRUE(timer->Running());
  EXPECT_EQ(fired, 0);  // never from inside Start
  ASSERT_TRUE(testing_support::ProcessEventsUntil([&] { return fired > 0; }));
  EXPECT_FALSE(timer->Running());
  testing_support::ProcessEventsFor(std::chrono::milliseconds(150));
  EXPECT_EQ(fired, 1);

  // Started again from its own handler, it fires again.
  timer->OnTimer = [&](TObject*) {
    if (++fired < 4) {
      timer->Start();
    }
  };
  timer->Start();
  ASSERT_TRUE(testing_support::ProcessEventsUntil([&] { return fired == 4; }));
}

TEST_F(LayerTest, AStoppedOrDestroyedTimerFiresNoMore) {
  int fired = 0;
  auto* stopped = new TTimer(form);
  auto* destroyed = new TTimer(form);
  for (TTimer* timer : {stopped, destroyed}) {
    timer->SetInterval(10);
    timer->OnTimer = [&](TObject*) { ++fired; };
    timer->Start();
  }
  stopped->Stop();
  EXPECT_FALSE(stopped->Running());
  delete destroyed;
  testing_support::ProcessEventsFor(std::chrono::milliseconds(150));
  EXPECT_EQ(fired, 0);
}

TEST_F(LayerTest, AnErrorInATimerHandlerIsReportedAndGoesNoFurther) {
  auto* timer = new TTimer(form);
  timer->SetInterval(0);
  timer->OnTimer = [](TObject*) { throw std::runtime_error("Timer went wrong"); };
  timer->Start();
  ASSERT_TRUE(testing_support::ProcessEventsUntil([&] { return !desktop.messages.empty(); }));
  EXPECT_EQ(desktop.messages[0].text, "Timer went wrong.");
}

TEST_F(LayerTest, AnErrorInAHandlerIsReportedAndGoesNoFurther) {
  auto* button = Add<TButton>(10, 10, 80, 25);
  button->OnClick = [](TObject*) { throw std::runtime_error("Stream write error"); };
  Click(*button);
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].text, "Stream write error.");
  EXPECT_EQ(desktop.messages[0].caption, Application->Title());
  EXPECT_EQ(desktop.messages[0].type, TMsgDlgType::mtError);
  EXPECT_EQ(desktop.messages[0].buttons, TMsgDlgButtons::mbOK);
}

TEST_F(LayerTest, TheNextWindowMadeAfterTheMainOneIsDestroyedIsTheMainWindow) {
  TForm* first = nullptr;
  Application->CreateForm(first);
  ASSERT_EQ(Application->MainForm(), first);
  delete first;
  EXPECT_EQ(Application->MainForm(), nullptr);
  TForm* next = nullptr;
  Application->CreateForm(next);
  EXPECT_EQ(Application->MainForm(), next);
  delete next;
}

// A form is focused while it is the active window, whichever of its
// controls has the keyboard; the layer finds the window a person is in, and
// gives it back after a wait, by that.
TEST_F(LayerTest, TheActiveWindowIsTheFocusedFormAndAWaitGivesItBack) {
  std::unique_ptr<TForm> other(new TForm(Application));
  other->SetClientSize(200, 100);
  other->SetPosition(350, 40);
  auto* input = Add<TEdit>(10, 10, 100, 21);
  auto* otherInput = AddTo<TEdit>(*other, 10, 10, 100, 21);
  input->SetFocus();
  form->Show();
  ASSERT_TRUE(testing_support::ProcessEventsUntil([&] { return form->Focused(); }));
  EXPECT_TRUE(input->Focused()) << "a control with the keyboard leaves its window focused";
  EXPECT_EQ(Application->ActiveForm(), form);

  other->Show();
  ASSERT_TRUE(testing_support::ProcessEventsUntil([&] { return other->Focused(); }));
  EXPECT_FALSE(form->Focused());
  EXPECT_EQ(Application->ActiveForm(), other.get());
  EXPECT_TRUE(otherInput->Focused());

  // An error raised where no window is the source (a timer of the
  // application's) is shown over the window the person is in.
  auto* timer = new TTimer(Application);
  timer->SetInterval(0);
  timer->OnTimer = [](TObject*) { throw std::runtime_error("Timer went wrong"); };
  timer->Start();
  ASSERT_TRUE(testing_support::ProcessEventsUntil([&] { return !desktop.messages.empty(); }));
  EXPECT_EQ(desktop.messages[0].owner, other.get());
  delete timer;

  // A wait on a dialog that took the keyboard away ends with the window
  // active again, and its control with the keyboard.
  form->Show();
  ASSERT_TRUE(testing_support::ProcessEventsUntil([&] { return form->Focused(); }));
  {
    TWaitScope wait(form);
    other->Show();
    ASSERT_TRUE(testing_support::ProcessEventsUntil([&] { return other->Focused(); }));
  }
  EXPECT_TRUE(testing_support::ProcessEventsUntil([&] { return form->Focused(); }));
  EXPECT_TRUE(input->Focused());
  testing_support::TypeIntoWindow(*form, u"ok");
  EXPECT_EQ(input->Text(), "ok");
}

// The session ends only when the main window's close query allows it; when
// the platform lets the program ask nothing, a query that would ask keeps
// the session going rather than lose what it asks about.
TEST_F(LayerTest, TheSessionEndsOnlyWhenTheMainWindowAllowsItAndNeverOverUnsavedWork) {
  struct Case {
    const char* name;
    bool mayAsk;
    bool unsaved;
    TModalResult answer;  // to "Save changes?", when it is asked
    bool ends;
  };
  TForm* main = nullptr;
  Application->CreateForm(main);
  main->Show();
  bool unsaved = false;
  main->OnCloseQuery = [&](TObject*, bool& canClose) {
    canClose =
        !unsaved || MessageDlg("Save changes?", "Quorlin's Trellisk", main) == TModalResult::mrNo;
  };
  for (const Case& c : {
           Case{"nothing to lose", true, false, TModalResult::mrOk, true},
           Case{"unsaved, answered No", true, true, TModalResult::mrNo, true},
           Case{"unsaved, answered Cancel", true, true, TModalResult::mrCancel, false},
           Case{"nothing to lose, no asking", false, false, TModalResult::mrOk, true},
           Case{"unsaved, no asking", false, true, TModalResult::mrOk, false},
       }) {
    SCOPED_TRACE(c.name);
    unsaved = c.unsaved;
    desktop.messages.clear();
    desktop.messageAnswers = {c.answer};
    EXPECT_EQ(testing_support::RequestEndSession(c.mayAsk), c.ends);
    EXPECT_EQ(desktop.messages.size(), c.mayAsk && c.unsaved ? 1u : 0u);
    EXPECT_TRUE(main->Visible());
  }
  desktop.messageAnswers.clear();
  delete main;
}

// A window the person leaves and comes back to has the keyboard where it
// was: on the control that had it, not the first of the chain.
TEST_F(LayerTest, AWindowComeBackToGivesTheKeyboardBackToTheControlThatHadIt) {
  using testing_support::Activate;
  using testing_support::Minimize;
  using testing_support::Restore;
  struct Way {
    const char* name;
    void (*leave)(const TForm&);
    void (*comeBack)(const TForm&);
  };
  auto* first = Add<TEdit>(10, 10, 100, 21);
  auto* second = Add<TEdit>(10, 40, 100, 21);
  for (const Way& way : {
           Way{"minimised and restored", Minimize, Restore},
           Way{"minimised while another program took over",
               [](const TForm& window) {
                 Minimize(window);
                 testing_support::ActivateAnotherProgram();
               },
               Restore},
           Way{"another program was active",
               [](const TForm&) { testing_support::ActivateAnotherProgram(); }, Activate},
       }) {
    SCOPED_TRACE(way.name);
    first->SetText("");
    second->SetText("");
    Click(*second);
    Type(*second, u"map");
    ASSERT_TRUE(second->Focused());
    way.leave(*form);
    way.comeBack(*form);
    EXPECT_TRUE(testing_support::ProcessEventsUntil([&] { return form->Focused(); }));
    EXPECT_TRUE(second->Focused());
    testing_support::TypeIntoWindow(*form, u" one");
    EXPECT_EQ(second->Text(), "map one");
    EXPECT_EQ(first->Text(), "");
  }
}

// A drag that carries anything but local files (a web address, alone or
// with files) is refused whole: the program opens only what is on the disk.
TEST_F(LayerTest, ADragOfAnythingButLocalFilesIsRefused) {
  int drops = 0;
  form->OnDropFiles = [&](TObject*, const std::vector<text::FilePath>&) { ++drops; };
  form->SetAcceptFiles(true);
  auto* memo = Add<TMemo>(10, 10, 200, 100);
  const std::string path = (std::filesystem::temp_directory_path() / "a.arena").generic_string();
  const std::string file = (path.starts_with('/') ? "file://" : "file:///") + path;
  for (const std::vector<std::string>& addresses : {
           std::vector<std::string>{"https://example.org/a.arena"},
           std::vector<std::string>{file, "https://example.org/b.arena"},
       }) {
    SCOPED_TRACE(addresses.back());
    EXPECT_FALSE(testing_support::DropAddresses(*memo, addresses));
  }
  EXPECT_EQ(drops, 0);
  EXPECT_EQ(memo->Text(), "");
  EXPECT_TRUE(
      testing_support::DropFiles(*memo, {std::filesystem::temp_directory_path() / "a.arena"}));
  EXPECT_EQ(drops, 1);
}

// Enter clicks the push button that has the focus (there is no default
// button); on a check box or an input it clicks nothing.
TEST_F(LayerTest, EnterClicksTheFocusedButtonAndNothingElse) {
  auto* button = Add<TButton>(10, 10, 80, 25);
  auto* box = Add<TCheckBox>(10, 40, 80, 17);
  auto* edit = Add<TEdit>(10, 60, 80, 21);
  int clicks = 0, boxClicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  box->OnClick = [&](TObject*) { ++boxClicks; };
  PressKey(*button, Key::Return);
  EXPECT_EQ(clicks, 1);
  PressKey(*button, Key::KeypadEnter);
  EXPECT_EQ(clicks, 2);
  PressKey(*box, Key::Return);
  PressKey(*edit, Key::Return);
  testing_support::ProcessEventsFor(std::chrono::milliseconds(50));
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(boxClicks, 0);
  EXPECT_FALSE(box->Checked());
  EXPECT_EQ(edit->Text(), "");
}

// "&" in a label is shown as it is and makes no access letter: Alt with the
// letter after it neither clicks the label nor moves the keyboard on to the
// control after it, as a classic static control's letter would.
TEST_F(LayerTest, AnAmpersandInALabelIsNoAccessLetter) {
  auto* where = Add<TEdit>(10, 10, 100, 21);
  auto* label = Add<TLabel>(10, 40, 100, 13);
  label->SetCaption("R&D notes");
  auto* after = Add<TEdit>(10, 60, 100, 21);
  auto* button = Add<TButton>(10, 90, 80, 25);
  button->SetCaption("&Go");
  int labelClicks = 0, buttonClicks = 0;
  label->OnClick = [&](TObject*) { ++labelClicks; };
  button->OnClick = [&](TObject*) { ++buttonClicks; };
  form->Show();
  where->SetFocus();
  testing_support::ProcessEventsFor(std::chrono::milliseconds(100));
  testing_support::PressTextKey(*where, u"d", {.alt = true});
  testing_support::ProcessEventsFor(std::chrono::milliseconds(50));
  EXPECT_EQ(labelClicks, 0);
  EXPECT_TRUE(where->Focused());
  EXPECT_FALSE(after->Focused());
  // The window's access letters still work, so the key did reach it.
  testing_support::PressTextKey(*where, u"g", {.alt = true});
  EXPECT_TRUE(testing_support::ProcessEventsUntil([&] { return buttonClicks == 1; }));
}

// A screen reader names each input by what it is for, never by the text in
// it. A window built for every backend places each input's label just
// before the input and ties the two (TLabel::SetFocusControl): one backend
// gives the input the label's caption as its name, the other leaves the
// platform to take it from the label before it.
TEST_F(LayerTest, AScreenReaderNamesEachInputByTheLabelBeforeIt) {
  const struct {
    const char* caption;
    const char* text;
    bool document;
  } rows[] = {{"Frag Limit:", "20", false},
              {"Ingame Map Name:", "The Arena", false},
              {"Notes:", "{\r\n}\r\n", true}};
  form->SetClientSize(300, 260);
  std::vector<TWinControl*> inputs;
  int top = 10;
  for (const auto& row : rows) {
    auto* label = Add<TLabel>(10, top, 80, 13);
    label->SetCaption(row.caption);
    if (row.document) {
      auto* memo = Add<TMemo>(100, top, 180, 60);
      memo->SetText(row.text);
      inputs.push_back(memo);
    } else {
      auto* edit = Add<TEdit>(100, top, 180, 21);
      edit->SetText(row.text);
      inputs.push_back(edit);
    }
    label->SetFocusControl(inputs.back());
    top += 70;
  }
  form->Show();
  Application->ProcessMessages();
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    EXPECT_EQ(testing_support::HeardName(*inputs[i]), rows[i].caption);
  }
}

// Controls with no label of their own (the document area, a group of check
// boxes, a list of problems) are heard by the name the program gives them,
// never by their text nor by another control's label. The labelled input
// made first is what a reader that looks for the nearest label would find.
TEST_F(LayerTest, AScreenReaderNamesAControlWithNoLabelByItsAccessibleName) {
  form->SetClientSize(300, 300);
  auto* label = Add<TLabel>(10, 10, 80, 13);
  label->SetCaption("Frag Limit:");
  auto* edit = Add<TEdit>(100, 10, 180, 21);
  label->SetFocusControl(edit);
  auto* memo = Add<TMemo>(10, 40, 280, 80);
  memo->SetText("{\r\nmap \"arena1\"\r\n}\r\n");
  auto* panel = Add<TPanel>(10, 130, 280, 60);
  auto* list = Add<TListBox>(10, 200, 280, 80);
  list->SetItems({"1: warning: no longname", "2: error: no map"});
  const struct {
    TWinControl* control;
    const char* name;
  } rows[] = {{memo, "Arena document"}, {panel, "Bot selection"}, {list, "Problems"}};
  for (const auto& row : rows) {
    row.control->SetAccessibleName(row.name);
  }
  Application->ProcessMessages();
  for (const auto& row : rows) {
    EXPECT_EQ(testing_support::HeardName(*row.control), row.name);
  }
}

TEST(PlaceNear, BelowElseBesideElseShorterBelowElseWhereItCoversLeastAndAlwaysOnTheWorkArea) {
  struct Case {
    const char* name;
    peer::FrameRect main;
    peer::FrameRect area;
    int left, top;
  };
  const peer::FrameRect mine{0, 0, 370, 280};
  const peer::FrameRect screen{0, 0, 1024, 768};
  // The main window where the program opens it, on the two usual screens in
  // the layer's units: 1280x1024 at 96 dpi and 1366x768 at 120 dpi, each
  // with a task bar 30 pixels high.
  const peer::FrameRect opened{216, 127, 705, 423};
  for (const Case& c : {
           Case{"room below", {10, 20, 600, 400}, screen, 10, 420},
           Case{"room on the right only", {10, 300, 600, 400}, screen, 610, 300},
           Case{"room on the left only", {400, 300, 600, 400}, screen, 30, 300},
           Case{"no room anywhere: the corner that covers least",
                {100, 50, 700, 600},
                screen,
                654,
                488},
           Case{"main window above the top", {10, -30, 600, 400}, screen, 10, 370},
           Case{"task bar on the left", {-500, 10, 600, 400}, {60, 0, 964, 768}, 60, 410},
           Case{"work area smaller than the window", {0, 0, 200, 100}, {0, 0, 300, 200}, 0, 0},
           Case{"1280x1024 at 96 dpi", opened, {0, 0, 1280, 994}, 216, 550},
           Case{"1366x768 at 120 dpi", opened, {0, 0, 1093, 590}, 0, 0},
       }) {
    const peer::FrameRect place = PlaceNear(c.main, mine, c.area);
    EXPECT_EQ(place.left, c.left) << c.name;
    EXPECT_EQ(place.top, c.top) << c.name;
  }

  // No room at its full height anywhere: shorter below when the room there
  // takes its least height, else where it covers least, at full height.
  const peer::FrameRect middle{300, 100, 500, 500};
  const auto frame = [](const peer::FrameRect& r) {
    return std::vector<int>{r.left, r.top, r.width, r.height};
  };
  EXPECT_EQ(frame(PlaceNear(middle, mine, screen, 150)), (std::vector<int>{300, 600, 370, 168}));
  EXPECT_EQ(frame(PlaceNear(middle, mine, screen, 169)), frame(PlaceNear(middle, mine, screen)));
  EXPECT_EQ(PlaceNear(middle, mine, screen).height, 280);
  // With room at its full height it keeps it.
  EXPECT_EQ(frame(PlaceNear({10, 20, 600, 400}, mine, screen, 150)),
            (std::vector<int>{10, 420, 370, 280}));
}

TEST_F(LayerTest, AQuitBeforeRunMakesRunReturnAtOnce) {
  TForm* main = nullptr;
  Application->CreateForm(main);
  main->SetClientSize(120, 40);
  Application->Terminate();
  Application->Run();  // would wait for events for ever
  EXPECT_TRUE(main->Visible());
  delete main;
}

// The program ends with its main window, however many other windows of its
// own (the About and Check windows) are shown then. Should Run not return,
// a later timer hides every window and ends it, and says so.
TEST_F(LayerTest, ClosingTheMainWindowEndsRunWhileOtherWindowsAreShown) {
  TForm* main = nullptr;
  Application->CreateForm(main);
  main->SetClientSize(120, 40);
  std::unique_ptr<TForm> other(new TForm(Application));
  other->SetClientSize(120, 40);
  main->Show();
  other->Show();  // besides the fixture's window
  TTimer closer(Application);
  closer.SetInterval(10);
  closer.OnTimer = [&](TObject*) {
    closer.Stop();
    main->Close();
  };
  bool rescued = false;
  TTimer rescue(Application);
  rescue.SetInterval(3000);
  rescue.OnTimer = [&](TObject*) {
    rescue.Stop();
    rescued = true;
    for (TForm* shown : {main, other.get(), form}) {
      shown->Hide();
    }
    Application->Terminate();
  };
  closer.Start();
  rescue.Start();
  Application->Run();
  rescue.Stop();
  EXPECT_FALSE(rescued) << "the loop went on after the main window closed";
  EXPECT_FALSE(main->Visible());
  delete main;
}

TEST_F(LayerTest, TheNativeWidgetsTakeTheGeometryAndCaptionGiven) {
  struct Case {
    TControl* control;
    const char* caption;  // nullptr: the control shows none
  };
  auto* label = Add<TLabel>(5, 6, 70, 13);
  label->SetCaption("Frag Limit:");
  auto* box = Add<TCheckBox>(80, 6, 90, 17);
  box->SetCaption("No Bots");
  auto* group = Add<TGroupBox>(5, 30, 160, 60);
  group->SetCaption("Game Types");
  auto* button = Add<TButton>(170, 30, 81, 25);
  button->SetCaption("&Add Map");
  const std::vector<Case> cases{
      {label, "Frag Limit:"},
      {box, "No Bots"},
      {group, "Game Types"},
      {button, "&Add Map"},
      {Add<TEdit>(5, 95, 120, 21), nullptr},
      {Add<TMemo>(130, 95, 150, 70), nullptr},
      {Add<TPanel>(5, 120, 100, 33), nullptr},
      {Add<TImage>(260, 30, 32, 32), nullptr},
  };
  for (const Case& c : cases) {
    const testing_support::NativeRect placed{c.control->Left(), c.control->Top(),
                                             c.control->Width(), c.control->Height()};
    EXPECT_EQ(testing_support::NativeBounds(*c.control), placed) << c.caption;
    if (c.caption != nullptr) {
      EXPECT_EQ(testing_support::NativeCaption(*c.control), c.caption);
    }
  }
  // Moved after its window exists.
  button->SetBounds(171, 31, 90, 26);
  EXPECT_EQ(testing_support::NativeBounds(*button), (testing_support::NativeRect{171, 31, 90, 26}));
  form->SetCaption("Quorlin's Trellisk");
  EXPECT_EQ(testing_support::NativeCaption(*form), "Quorlin's Trellisk");
}

TEST_F(LayerTest, FontsPassDownToChildrenAndOnlyALabelDrawsItsOwnColour) {
  using testing_support::NativeFontOf;
  using testing_support::NativeTextColor;
  const TFont plain{"MS Sans Serif", -11};
  const TFont blue{"MS Sans Serif", -11, false, clBlue};
  form->SetFont(plain);
  auto* panel = Add<TPanel>(5, 5, 200, 60);
  panel->SetFont({"MS Sans Serif", -13, true});
  auto* inPanel = AddTo<TLabel>(*panel, 8, 8, 100, 13);
  auto* edit = Add<TEdit>(5, 70, 120, 21);
  edit->SetFont({"Lucida Console", -15});
  auto* button = Add<TButton>(130, 70, 80, 25);
  EXPECT_EQ(NativeFontOf(*inPanel).pixelHeight, 13);
  EXPECT_TRUE(NativeFontOf(*inPanel).bold);
  EXPECT_EQ(NativeFontOf(*edit).pixelHeight, 15);
  EXPECT_FALSE(NativeFontOf(*edit).bold);
  EXPECT_EQ(NativeFontOf(*button).pixelHeight, 11);

  auto* link = Add<TLabel>(5, 100, 100, 13);
  link->SetFont(blue);
  auto* box = Add<TCheckBox>(5, 120, 100, 17);
  box->SetFont(blue);
  box->Name = "box";
  button->Name = "button";
  auto* blueGroup = Add<TGroupBox>(110, 100, 150, 60);
  blueGroup->SetFont(blue);
  blueGroup->Name = "blueGroup";
  auto* inBlueGroup = AddTo<TLabel>(*blueGroup, 8, 16, 100, 13);
  inBlueGroup->Name = "inBlueGroup";
  EXPECT_EQ(NativeTextColor(*link), clBlue);
  for (TControl* control : std::vector<TControl*>{box, blueGroup, inBlueGroup, button}) {
    EXPECT_NE(NativeTextColor(*control), clBlue) << control->Name;
  }
  link->SetFont(plain);
  EXPECT_NE(NativeTextColor(*link), clBlue);
}

TEST_F(LayerTest, SetPositionPlacesTheOuterFrameFromTheScreensTopLeft) {
  std::unique_ptr<TForm> window(new TForm(Application));
  window->SetClientSize(200, 100);
  window->SetPosition(40, 30);
  window->Show();
  const peer::FrameRect frame = window->PeerAs<peer::Form>().SettleFrame();
  EXPECT_EQ(frame.left, 40);
  EXPECT_EQ(frame.top, 30);
}

TEST_F(LayerTest, SetPositionKeepsTheFrameOnTheWorkArea) {
  std::unique_ptr<TForm> window(new TForm(Application));
  window->SetClientSize(200, 100);
  auto& peer = window->PeerAs<peer::Form>();
  const peer::FrameRect area = peer.WorkArea();
  struct Case {
    const char* name;
    int left, top;
  };
  for (const Case& c : {Case{"past the right and bottom", area.left + area.width + 300,
                             area.top + area.height + 300},
                        Case{"past the left and top", area.left - 500, area.top - 400}}) {
    SCOPED_TRACE(c.name);
    window->SetPosition(c.left, c.top);
    window->Show();
    const peer::FrameRect frame = peer.SettleFrame();
    EXPECT_GE(frame.left, area.left);
    EXPECT_GE(frame.top, area.top);
    EXPECT_LE(frame.left + frame.width, area.left + area.width);
    EXPECT_LE(frame.top + frame.height, area.top + area.height);
  }
}

// The main window is placed before it is sized; at a large scale its
// fixed place would leave it half off a small screen.
TEST_F(LayerTest, APlaceSetBeforeTheSizeIsKeptOnTheWorkAreaAtThatSize) {
  std::unique_ptr<TForm> window(new TForm(Application));
  auto& peer = window->PeerAs<peer::Form>();
  const peer::FrameRect area = peer.WorkArea();
  window->SetPosition(area.left + area.width - 120, area.top + area.height - 60);
  window->SetClientSize(300, 200);
  window->Show();
  const peer::FrameRect frame = peer.SettleFrame();
  EXPECT_LE(frame.left + frame.width, area.left + area.width);
  EXPECT_LE(frame.top + frame.height, area.top + area.height);
  EXPECT_GE(frame.width, 300);
}

TEST(ExceptionMessageText, AddsOnePeriodAfterACharacterAboveThePeriod) {
  struct Case {
    const char* message;
    const char* shown;
  };
  for (const Case& c :
       {Case{"Stream write error", "Stream write error."},
        Case{"Ends in a period.", "Ends in a period."},
        Case{"Ends in a blank ", "Ends in a blank "}, Case{"Ends in a comma,", "Ends in a comma,"},
        Case{"Ends in a slash/", "Ends in a slash/."}, Case{"Ends in \xE9", "Ends in \xE9."},
        Case{"", ""}}) {
    EXPECT_EQ(ExceptionMessageText(c.message), c.shown);
  }
}

// A backend may keep the window running while a large text goes into a memo;
// a close asked for meanwhile must not take the window from under a text
// half set. Whenever the close is asked, either the text is all in or the
// window stays.
TEST_F(LayerTest, AWindowClosesOnlyOnceALargeTextIsAllInItsMemo) {
  auto* memo = Add<TMemo>(0, 0, 200, 100);
  std::string line(999, 'x');
  line += "\r\n";
  std::string text;
  while (text.size() <= peer::Memo::kSetTextInPieces) {
    text += line;
  }
  auto* timer = new TTimer(form);
  timer->SetInterval(1);
  bool asked = false, wholeWhenAsked = false, closedWhenAsked = false;
  timer->OnTimer = [&](TObject*) {
    asked = true;
    wholeWhenAsked = memo->Text().size() == text.size();
    testing_support::RequestClose(*form);
    closedWhenAsked = !form->Visible();
  };
  timer->Start();
  memo->SetText(text);
  ASSERT_TRUE(testing_support::ProcessEventsUntil([&] { return asked; }));
  EXPECT_TRUE(wholeWhenAsked || !closedWhenAsked) << "closed with a text half set";
  EXPECT_EQ(memo->Text(), text);
}

// A large text may go into the memo a piece at a time while the window goes
// on painting and running its timers; whatever runs meanwhile finds the
// window waiting, so no command acts on a text half set, and the change is
// reported once, when the text is all in.
TEST_F(LayerTest, ALargeTextGoesInWhileTheWindowWaits) {
  auto* memo = Add<TMemo>(0, 0, 200, 100);
  std::string text;
  for (int entry = 0; text.size() <= peer::Memo::kSetTextInPieces; ++entry) {
    text += "{\r\nmap           \"arena" + std::to_string(entry) + "\"\r\n}\r\n";
  }
  int changes = 0;
  memo->OnChange = [&](TObject*) { ++changes; };
  auto* ticks = new TTimer(form);
  ticks->SetInterval(1);
  bool setting = false, halfSeen = false, alwaysWaiting = true;
  int ticksWhileSetting = 0;
  ticks->OnTimer = [&](TObject*) {
    if (setting) {
      ++ticksWhileSetting;
      halfSeen = halfSeen || memo->Text().size() < text.size();
      alwaysWaiting = alwaysWaiting && form->Waiting();
    }
    ticks->Start();
  };
  ticks->Start();
  setting = true;
  memo->SetText(text);
  setting = false;
  ticks->Stop();

  EXPECT_TRUE(alwaysWaiting) << "a command could have run on a text half set";
  EXPECT_FALSE(form->Waiting());
  EXPECT_EQ(memo->Text(), text);
  EXPECT_EQ(memo->CaretLine(), 0);
  EXPECT_EQ(changes, 1);
  if (const char* why = testing_support::Lacks(testing_support::Capability::TextSetInPieces)) {
    GTEST_SKIP() << why;
  }
  EXPECT_GT(ticksWhileSetting, 0) << "the window stood still for the whole text";
  EXPECT_TRUE(halfSeen);
}

// A text set over a large one, as New and Open do, leaves nothing of the
// large one behind: the change is told once, there is nothing to undo, and
// what is typed next goes into the new text.
TEST_F(LayerTest, ATextSetOverALargeOneLeavesNothingOfIt) {
  auto* memo = Add<TMemo>(0, 0, 200, 100);
  std::string large;
  for (int entry = 0; large.size() < (std::size_t(3) << 20); ++entry) {
    large += "{\r\nmap \"" + std::string(999, 'a') + std::to_string(entry) + "\"\r\n}\r\n";
  }
  for (const std::string& next : {std::string(), std::string("x\r\ny"), large + "z"}) {
    SCOPED_TRACE(next.size());
    memo->SetText(large);
    memo->Select({0, 0});
    memo->ReplaceSelection("w");
    ASSERT_TRUE(memo->CanUndo());
    int changes = 0;
    memo->OnChange = [&](TObject*) { ++changes; };
    memo->SetText(next);
    memo->OnChange = nullptr;

    EXPECT_TRUE(memo->Text() == next) << "read " << memo->Text().size() << " bytes";
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(memo->CanUndo());
    memo->Select({0, 0});
    Type(*memo, u"k");
    EXPECT_TRUE(memo->Text() == "k" + next);
  }
}

TEST_F(LayerTest, ACloseRequestAsksTheFormAndAFailingQueryKeepsItOpen) {
  TForm* other = new TForm(Application);
  other->Show();
  int asked = 0;
  other->OnCloseQuery = [&](TObject*, bool& canClose) {
    ++asked;
    if (asked == 1) {
      canClose = false;
    } else if (asked == 2) {
      throw std::runtime_error("no");
    }
  };
  testing_support::RequestClose(*other);
  EXPECT_TRUE(other->Visible());
  testing_support::RequestClose(*other);
  EXPECT_TRUE(other->Visible());
  EXPECT_EQ(desktop.messages.size(), 1u);
  testing_support::RequestClose(*other);
  EXPECT_FALSE(other->Visible());
  EXPECT_EQ(asked, 3);
  delete other;
}

TEST_F(LayerTest, FilesDroppedAnywhereOnAWindowThatAcceptsThemReachItInOrder) {
  std::vector<std::vector<text::FilePath>> drops;
  form->OnDropFiles = [&](TObject* sender, const std::vector<text::FilePath>& files) {
    EXPECT_EQ(sender, form);
    drops.push_back(files);
  };
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  const std::vector<std::filesystem::path> files{folder / "b.arena", folder / "a b.txt"};

  // Until the window says it takes files, it refuses them.
  EXPECT_FALSE(testing_support::DropFiles(*form, files));
  EXPECT_TRUE(drops.empty());

  TMemo* memo = Add<TMemo>(10, 10, 200, 100);
  TEdit* edit = Add<TEdit>(10, 120, 200, 21);
  form->SetAcceptFiles(true);
  // On the document area, which would otherwise take a dragged name as text,
  // on an input, and on the window itself.
  for (const TControl* target :
       {static_cast<TControl*>(memo), static_cast<TControl*>(edit), static_cast<TControl*>(form)}) {
    SCOPED_TRACE(target == form ? "form" : target == memo ? "memo" : "edit");
    drops.clear();
    EXPECT_TRUE(testing_support::DropFiles(*target, files));
    ASSERT_EQ(drops.size(), 1u);
    ASSERT_EQ(drops[0].size(), 2u);
    EXPECT_EQ(std::filesystem::path(drops[0][0].native()), files[0]);
    EXPECT_EQ(std::filesystem::path(drops[0][1].native()), files[1]);
  }
  EXPECT_EQ(memo->Text(), "");
  EXPECT_EQ(edit->Text(), "");

  // An error in the handler is reported like any other.
  form->OnDropFiles = [](TObject*, const std::vector<text::FilePath>&) {
    throw std::runtime_error("Cannot open it");
  };
  testing_support::DropFiles(*memo, files);
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].text, "Cannot open it.");

  delete memo;
  delete edit;
  form->SetAcceptFiles(false);
  drops.clear();
  EXPECT_FALSE(testing_support::DropFiles(*form, files));
  EXPECT_TRUE(drops.empty());
}

}  // namespace

int main(int argc, char** argv) {
  testing_support::PrepareBackend();
  testing::InitGoogleTest(&argc, argv);
  TApplication application;
  application.Initialize();
  application.SetTitle("Layer test");
  return RUN_ALL_TESTS();
}
