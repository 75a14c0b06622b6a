// The windows as built: every component, its place, caption, font, tab order
// and start state, checked against the layout tables as data. Places,
// captions and fonts are read back from the native widgets.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "arena/catalogue.h"
#include "tests/support/widget_probe.h"
#include "tests/ui/window_fixture.h"
#include "vcl/extctrls.h"

using testing_support::NativeBounds;
using testing_support::NativeCaption;
using testing_support::NativeFontOf;
using testing_support::NativeRect;
using testing_support::NativeTextColor;
using testing_support::WindowTest;
using namespace vcl;

namespace {

// The layout tables name a control's class through this, since a row of data cannot hold a C++
// type. A new kind needs a case in IsKind as well.
enum class Kind { Label, Edit, Memo, CheckBox, GroupBox, Panel, Button, Image };

// Tests the object's real class by dynamic_cast, so a class derived from the one named passes too,
// and a null control is of no kind.
bool IsKind(const TControl* control, Kind kind) {
  switch (kind) {
    case Kind::Label:
      return dynamic_cast<const TLabel*>(control) != nullptr;
    case Kind::Edit:
      return dynamic_cast<const TEdit*>(control) != nullptr;
    case Kind::Memo:
      return dynamic_cast<const TMemo*>(control) != nullptr;
    case Kind::CheckBox:
      return dynamic_cast<const TCheckBox*>(control) != nullptr;
    case Kind::GroupBox:
      return dynamic_cast<const TGroupBox*>(control) != nullptr;
    case Kind::Panel:
      return dynamic_cast<const TPanel*>(control) != nullptr;
    case Kind::Button:
      return dynamic_cast<const TButton*>(control) != nullptr;
    case Kind::Image:
      return dynamic_cast<const TImage*>(control) != nullptr;
  }
  // Reached just for a value outside the enumeration; the switch has a case for each named kind.
  return false;
}

// One line of a layout table. The place is relative to the parent, not the window: Panel1 at top
// 160 sits inside GroupBox2, which is itself at 128, so it appears 288 down the form.
struct ControlRow {
  const char* name;
  Kind kind;
  const char* parent;
  int left, top, width, height;
  const char* caption;  // nullptr: not checked (inputs, panels, images)
  int tabOrder;         // -1: not focusable
};

// Looks through what the form owns, which is a flat list: CheckBox35 lies inside Panel1 but is
// still found directly under Form1.
const TControl* Find(const TComponent& owner, std::string_view name) {
  for (const TComponent* component : owner.Components()) {
    if (component->Name == name) {
      // A component that is not a control, such as a menu, gives null here, the same as a name
      // that is not found. The caller's check covers both.
      return dynamic_cast<const TControl*>(component);
    }
  }
  return nullptr;
}

// Checks the table row by row, with the row's name added to any failure message. A failed ASSERT
// leaves this helper at once, so the remaining rows go unchecked, but the calling test carries on
// after it.
void CheckControls(const TForm& form, const std::vector<ControlRow>& rows) {
  for (const ControlRow& row : rows) {
    SCOPED_TRACE(row.name);
    const TControl* control = Find(form, row.name);
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(IsKind(control, row.kind));
    // Must come before the parent's name is read, or a control without a parent would crash the
    // test instead of failing it.
    ASSERT_NE(control->Parent(), nullptr);
    EXPECT_EQ(control->Parent()->Name, row.parent);
    // The extra parentheses keep the commas inside the braces from being taken as separate macro
    // arguments.
    EXPECT_EQ(NativeBounds(*control), (NativeRect{row.left, row.top, row.width, row.height}));
    if (row.caption != nullptr) {
      EXPECT_EQ(NativeCaption(*control), row.caption);
    }
    // A negative order skips the check, which suits labels and images. For the others the cast is
    // needed because the tab order belongs to TWinControl, not TControl.
    if (row.tabOrder >= 0) {
      const auto* win = dynamic_cast<const TWinControl*>(control);
      ASSERT_NE(win, nullptr);
      EXPECT_EQ(win->TabOrder(), row.tabOrder);
    }
  }
}

std::vector<std::string> ComponentNames(const TComponent& owner) {
  std::vector<std::string> names;
  for (const TComponent* component : owner.Components()) {
    names.push_back(component->Name);
  }
  return names;
}

}  // namespace

TEST_F(WindowTest, MainWindowDeclaresItsComponentsInOrder) {
  std::vector<std::string> expected{"Memo1",        "MainMenu1", "File1",       "Help1",
                                    "New1",         "Open1",     "Save1",       "N1",
                                    "Exporttotxt1", "N2",        "Exit1",       "ReadMe1",
                                    "GoToWebsite1", "N3",        "About1",      "CheckDocument1",
                                    "Edit4",        "Undo1",     "N4",          "Cut1",
                                    "Copy1",        "Paste1",    "Delete1",     "N5",
                                    "SelectAll1",   "N6",        "Find1",       "FindNext1",
                                    "Replace1",     "GoToLine1", "FindDialog1", "ReplaceDialog1",
                                    "GroupBox1",    "Label1",    "Edit1",       "Label2",
                                    "Edit2",        "Label3",    "Edit3",       "GroupBox2",
                                    "Button1",      "Button2",   "Panel1"};
  // The numbered boxes are one unbroken run in the component list. The three switches, though
  // numbered next, come after the dialogs and the timer, so they are added separately.
  for (int i = 1; i <= 34; ++i) {
    expected.push_back("CheckBox" + std::to_string(i));
  }
  for (const char* name : {"SaveDialog1", "SaveDialog2", "OpenDialog1", "Timer1", "CheckBox35",
                           "CheckBox36", "CheckBox37"}) {
    expected.push_back(name);
  }
  // Comparing the lists whole checks the order as well as the names: 43 written out, 34 numbered
  // and 7 at the end make 84. A component created at another point fails here even if nothing is
  // missing.
  EXPECT_EQ(ComponentNames(*Form1), expected);
}

// Tab orders count from 0 within each parent, which is why Memo1, Panel1 and CheckBox35 all have
// 0. Directly on the form they run from Memo1 at 0 to Button2 at 7, with each group box taking one
// number for everything inside it.
TEST_F(WindowTest, MainWindowControlsSitWhereTheLayoutPutsThem) {
  CheckControls(*Form1,
                {
                    {"Label1", Kind::Label, "Form1", 8, 8, 74, 13, "BSP File Name:", -1},
                    {"Edit1", Kind::Edit, "Form1", 8, 24, 289, 21, nullptr, 2},
                    {"Label2", Kind::Label, "Form1", 8, 48, 93, 13, "Ingame Map Name:", -1},
                    {"Edit2", Kind::Edit, "Form1", 8, 64, 289, 21, nullptr, 3},
                    {"Label3", Kind::Label, "Form1", 8, 88, 48, 13, "Frag Limit:", -1},
                    {"Edit3", Kind::Edit, "Form1", 8, 104, 289, 21, nullptr, 4},
                    {"GroupBox1", Kind::GroupBox, "Form1", 304, 8, 105, 121, "Game Types", 1},
                    {"GroupBox2", Kind::GroupBox, "Form1", 8, 128, 401, 201, "Bots", 5},
                    {"Panel1", Kind::Panel, "GroupBox2", 8, 160, 385, 33, nullptr, 0},
                    {"CheckBox35", Kind::CheckBox, "Panel1", 312, 8, 65, 17, "No Bots", 0},
                    {"CheckBox36", Kind::CheckBox, "Panel1", 8, 8, 105, 17, "All Dark Side", 1},
                    {"CheckBox37", Kind::CheckBox, "Panel1", 96, 8, 105, 17, "All Light Side", 2},
                    {"Memo1", Kind::Memo, "Form1", 416, 8, 273, 361, nullptr, 0},
                    {"Button1", Kind::Button, "Form1", 304, 336, 105, 33, "Add Map", 6},
                    {"Button2", Kind::Button, "Form1", 8, 336, 105, 33, "Clear", 7},
                });
}

TEST_F(WindowTest, CatalogueBoxesFollowTheCatalogue) {
  // Game types one below the other; bots column by column, four to a column,
  // each side in its own band.
  struct Place {
    // No height here, as the check below uses 17 for every box.
    int left, top, width;
  };
  const std::vector<Place> gameTypes{{8, 16, 81}, {8, 32, 89}, {8, 48, 89},
                                     {8, 64, 89}, {8, 80, 89}, {8, 96, 89}};
  // Columns are 96 apart and rows 16. The first side's 15 boxes start at top 16, the second side's
  // 13 at top 88. Entry 5, for example, is the second box of the second column: left 8 + 96 = 104,
  // top 16 + 16 = 32. Entry 15 starts the lower band at {8, 88}.
  const std::vector<Place> bots{
      {8, 16, 97},    {8, 32, 97},    {8, 48, 97},    {8, 64, 97},    {104, 16, 97},  {104, 32, 97},
      {104, 48, 97},  {104, 64, 97},  {200, 16, 97},  {200, 32, 97},  {200, 48, 97},  {200, 64, 97},
      {296, 16, 97},  {296, 32, 97},  {296, 48, 97},  {8, 88, 97},    {8, 104, 97},   {8, 120, 97},
      {8, 136, 97},   {104, 88, 97},  {104, 104, 97}, {104, 120, 97}, {104, 136, 97}, {200, 88, 97},
      {200, 104, 97}, {200, 120, 97}, {200, 136, 97}, {296, 88, 97}};
  // Compares one box with its catalogue row. The name and caption come from the catalogue, while
  // the place, parent and tab order are fixed by the window.
  const auto check = [](const TCheckBox* box, std::string_view control, std::string_view caption,
                        const std::optional<std::string_view>& hint, const Place& place,
                        const char* parent, int tabOrder) {
    SCOPED_TRACE(std::string(control));
    EXPECT_EQ(box->Name, control);
    EXPECT_EQ(NativeCaption(*box), caption);
    // The hint is switched on just for rows that have one; for the others the text must be empty
    // as well.
    EXPECT_EQ(box->ShowHint(), hint.has_value());
    EXPECT_EQ(box->Hint(), hint.value_or(""));
    EXPECT_EQ(box->Parent()->Name, parent);
    EXPECT_EQ(NativeBounds(*box), (NativeRect{place.left, place.top, place.width, 17}));
    EXPECT_EQ(box->TabOrder(), tabOrder);
    EXPECT_FALSE(box->Checked());
  };
  // The count is written out and matches the list of places, so a game type added to the catalogue
  // needs a new place above and a higher count here.
  for (int i = 0; i < 6; ++i) {
    const auto& row = arena::GameTypes()[i];
    check(Form1->CheckBox(1 + i), row.control, row.caption, row.hint, gameTypes[i], "GroupBox1", i);
  }
  for (int i = 0; i < 28; ++i) {
    const auto& row = arena::Bots()[i];
    // Bots start at box 7, after the six game types. Their tab order starts at 1 because Panel1
    // holds 0 in the same group: the last bot, i = 27, is CheckBox34 with tab order 28.
    check(Form1->CheckBox(7 + i), row.control, row.caption, row.hint, bots[i], "GroupBox2", 1 + i);
  }
}

TEST_F(WindowTest, MainWindowSettings) {
  EXPECT_EQ(NativeCaption(*Form1), "Quorlin's Trellisk");
  EXPECT_EQ(Form1->Left(), 216);
  EXPECT_EQ(Form1->Top(), 127);
  // The client width leaves a margin of 8 to the right of the document, which ends at 416 + 273 =
  // 689.
  EXPECT_EQ(Form1->ClientWidth(), 697);
  EXPECT_EQ(Form1->ClientHeight(), 378);
  EXPECT_TRUE(Form1->BorderIcons().biMinimize);
  EXPECT_EQ(Form1->Font().name, "MS Sans Serif");
  // A negative font height gives the size of the characters themselves, without the extra space
  // above them. It matches the 11 pixels read back from the plain controls below.
  EXPECT_EQ(Form1->Font().height, -11);
  EXPECT_EQ(Form1->Menu(), Form1->MainMenu1);

  // The casts give the list a single element type; edits and the memo are different classes, so it
  // could not be deduced from the bare pointers.
  for (const TControl* input :
       {static_cast<TControl*>(Form1->Edit1), static_cast<TControl*>(Form1->Edit2),
        static_cast<TControl*>(Form1->Edit3), static_cast<TControl*>(Form1->Memo1)}) {
    SCOPED_TRACE(input->Name);
    // This is the name the font asks for. The face that is really drawn may be another one, so
    // from the native side just the height is checked here.
    EXPECT_EQ(input->Font().name, "Lucida Console");
    EXPECT_EQ(NativeFontOf(*input).pixelHeight, 13);
  }
  // Making the box bold gives it a font of its own, which must still keep the window's face.
  EXPECT_TRUE(NativeFontOf(*Form1->CheckBox35).bold);
  EXPECT_EQ(Form1->CheckBox35->Font().name, "MS Sans Serif");
  // The rest show the window's font.
  for (const TControl* plain :
       {static_cast<TControl*>(Form1->Button1), static_cast<TControl*>(Form1->CheckBox(17)),
        static_cast<TControl*>(Form1->Label1)}) {
    SCOPED_TRACE(plain->Name);
    // These take their font from the parent, so a change to the window's font reaches them. A font
    // set on one of them directly would break that link.
    EXPECT_TRUE(plain->ParentFont());
    EXPECT_EQ(NativeFontOf(*plain).pixelHeight, 11);
    EXPECT_FALSE(NativeFontOf(*plain).bold);
  }
}

TEST_F(WindowTest, MenusGetTheirAccessLettersAutomatically) {
  // The ampersand stands before the access letter. In these menus an item takes its first letter
  // that is still free: Copy gets "o" because Cut has "C", Find Next gets "i" after Find, and Exit
  // gets "x" after Export. Letters may repeat between menus, as in File and Find, and separators
  // get none.
  const std::vector<std::pair<const TMenuItem*, const char*>> expected{
      {Form1->File1, "&File"},
      {Form1->Help1, "&Help"},
      {Form1->New1, "&New"},
      {Form1->Open1, "&Open..."},
      {Form1->Save1, "&Save"},
      {Form1->N1, "-"},
      {Form1->Exporttotxt1, "&Export To Text File"},
      {Form1->CheckDocument1, "&Check Document"},
      {Form1->N2, "-"},
      {Form1->Exit1, "E&xit"},
      {Form1->ReadMe1, "&Read Me"},
      {Form1->GoToWebsite1, "&Go To Website"},
      {Form1->N3, "-"},
      {Form1->About1, "&About"},
      {Form1->Edit4, "&Edit"},
      {Form1->Undo1, "&Undo"},
      {Form1->Cut1, "&Cut"},
      {Form1->Copy1, "C&opy"},
      {Form1->Paste1, "&Paste"},
      {Form1->Delete1, "&Delete"},
      {Form1->SelectAll1, "&Select All"},
      {Form1->Find1, "&Find..."},
      {Form1->FindNext1, "F&ind Next"},
      {Form1->Replace1, "&Replace..."},
      {Form1->GoToLine1, "&Go To Line..."},
  };
  for (const auto& [item, caption] : expected) {
    EXPECT_EQ(item->Caption(), caption) << item->Name;
  }
  // Copied into a vector of const pointers so that it can be compared with the expected list in
  // one go. The order is that of the menu on screen, not of creation: CheckDocument1 is created
  // after About1 but stands before Exit1.
  const std::vector<const TMenuItem*> file(Form1->File1->Items().begin(),
                                           Form1->File1->Items().end());
  EXPECT_EQ(file, (std::vector<const TMenuItem*>{Form1->New1, Form1->Open1, Form1->Save1, Form1->N1,
                                                 Form1->Exporttotxt1, Form1->CheckDocument1,
                                                 Form1->N2, Form1->Exit1}));
  const std::vector<const TMenuItem*> bar(Form1->MainMenu1->Items().begin(),
                                          Form1->MainMenu1->Items().end());
  // Edit4 is created after Help1 yet must stand between File and Help, so it cannot simply be
  // appended to the bar.
  EXPECT_EQ(bar, (std::vector<const TMenuItem*>{Form1->File1, Form1->Edit4, Form1->Help1}));
}

TEST_F(WindowTest, StartsEmptyWithOnlyNoBotsCheckedAndAddMapFocused) {
  EXPECT_EQ(Form1->Edit1->Text(), "");
  EXPECT_EQ(Form1->Edit2->Text(), "");
  EXPECT_EQ(Form1->Edit3->Text(), "");
  EXPECT_EQ(Form1->Memo1->Text(), "");
  EXPECT_FALSE(Form1->Document().Modified());
  // The same start state that Clear and New return to: of the 37 boxes just "No Bots" is checked.
  for (int n = 1; n <= 37; ++n) {
    EXPECT_EQ(Form1->CheckBox(n)->Checked(), n == 35) << "CheckBox" << n;
  }
  // The three windows exist from the start but are hidden; showing the main one must not bring up
  // the other two.
  EXPECT_FALSE(Form1->Visible());
  EXPECT_FALSE(Form2->Visible());
  EXPECT_FALSE(Form3->Visible());

  Form1->Show();
  // The focus starts on Add Map although the document comes first in the tab order, so it has to
  // be set separately and does not follow from the order.
  EXPECT_TRUE(Form1->Button1->Focused());
  EXPECT_FALSE(Form2->Visible());
  EXPECT_FALSE(Form3->Visible());
}

TEST_F(WindowTest, TabStartsAtTheDocumentAndGoesFromAddMapToClear) {
  // The chain is one flat list through the whole window, with containers such as Panel1 in it as
  // entries of their own, followed by what they hold.
  const std::vector<TWinControl*> chain = Form1->TabChain();
  ASSERT_FALSE(chain.empty());
  EXPECT_EQ(chain.front(), Form1->Memo1);
  const auto addMap = std::find(chain.begin(), chain.end(), Form1->Button1);
  // Both ends are checked before the next entry is read: first that Add Map is in the chain, then
  // that something follows it.
  ASSERT_NE(addMap, chain.end());
  ASSERT_NE(addMap + 1, chain.end());
  EXPECT_EQ(*(addMap + 1), Form1->Button2);
  EXPECT_EQ(chain.back(), Form1->Button2);
  // Inside the bots group the panel's three switches come before the bots.
  const auto panel = std::find(chain.begin(), chain.end(), Form1->Panel1);
  ASSERT_NE(panel, chain.end());
  // The entries at +1 to +3 are the three switches, so the first bot, box 7, comes at +4.
  EXPECT_EQ(*(panel + 1), Form1->CheckBox35);
  EXPECT_EQ(*(panel + 4), Form1->CheckBox(7));
}

TEST_F(WindowTest, InputsTakeTextOfAnyLength) {
  const std::string longText(100000, 'x');
  for (TEdit* edit : {Form1->Edit1, Form1->Edit2, Form1->Edit3}) {
    // A limit on the input's length would cut the text without an error, and the size read back
    // would then fall short. Comparing sizes also keeps 100000 characters out of a failure
    // message.
    edit->SetText(longText);
    EXPECT_EQ(edit->Text().size(), longText.size()) << edit->Name;
  }
}

// What a screen reader hears for each control whose caption, if any, does not
// say what it is for: the inputs by their labels, the rest by the names the
// windows give them.
TEST_F(WindowTest, ScreenReadersHearWhatEachUncaptionedControlIsFor) {
  Form1->Show();
  Form3->Show();
  // Lets both windows finish what showing them has queued before the names are read.
  vcl::Application->ProcessMessages();
  const struct {
    const vcl::TControl* control;
    // The three edits are announced with the exact caption of the label above them, colon
    // included, so changing a label changes what is heard. The memo, the panel and the list have
    // no label and need a name given to them.
    const char* name;
  } rows[] = {{Form1->Edit1, "BSP File Name:"}, {Form1->Edit2, "Ingame Map Name:"},
              {Form1->Edit3, "Frag Limit:"},    {Form1->Memo1, "Arena document"},
              {Form1->Panel1, "Bot selection"}, {Form3->ListBox1, "Problems"}};
  for (const auto& row : rows) {
    EXPECT_EQ(testing_support::HeardName(*row.control), row.name) << row.control->Name;
  }
}

TEST_F(WindowTest, AboutWindowIsBuiltHiddenWithItsControls) {
  EXPECT_EQ(NativeCaption(*Form2), "About");
  EXPECT_EQ(Form2->ClientWidth(), 250);
  EXPECT_EQ(Form2->ClientHeight(), 127);
  EXPECT_TRUE(Form2->StayOnTop());
  EXPECT_FALSE(Form2->BorderIcons().biMinimize);
  EXPECT_FALSE(Form2->Visible());
  EXPECT_EQ(ComponentNames(*Form2),
            (std::vector<std::string>{"Panel1", "Button1", "Label1", "Label2", "Label3", "Label4",
                                      "Label5", "Label6", "Image1"}));
  // Label4 and Label6 have no caption in the table because theirs are compared with the shared
  // constants below. The version is passed as a plain character pointer, so its text must end in a
  // null character.
  CheckControls(*Form2,
                {
                    {"Panel1", Kind::Panel, "Form2", 8, 8, 233, 81, nullptr, 0},
                    {"Label1", Kind::Label, "Panel1", 8, 8, 42, 13, "Author:", -1},
                    {"Label2", Kind::Label, "Panel1", 8, 32, 47, 13, "Version:", -1},
                    {"Label3", Kind::Label, "Panel1", 8, 56, 51, 13, "Website:", -1},
                    {"Label4", Kind::Label, "Panel1", 64, 8, 113, 13, nullptr, -1},
                    {"Label5", Kind::Label, "Panel1", 64, 32, 15, 13, ui::ShortVersion.data(), -1},
                    {"Label6", Kind::Label, "Panel1", 64, 56, 113, 13, nullptr, -1},
                    {"Image1", Kind::Image, "Form2", 8, 92, 41, 33, nullptr, -1},
                    {"Button1", Kind::Button, "Form2", 160, 96, 81, 25, "OK", 1},
                });
  // The label shows the same constant that its click opens, so the address seen and the address
  // visited cannot drift apart.
  EXPECT_EQ(NativeCaption(*Form2->Label6), ui::WebsiteAddress);
  EXPECT_EQ(NativeCaption(*Form2->Label4), ui::AuthorName);
  for (const TLabel* bold : {Form2->Label1, Form2->Label2, Form2->Label3}) {
    EXPECT_TRUE(NativeFontOf(*bold).bold) << bold->Name;
  }
  // The colour is read back from the native widget, so it must have reached the screen control and
  // not just the component's font.
  EXPECT_EQ(NativeTextColor(*Form2->Label6), clBlue);
}
