// What a screen reader hears of the main window: every control a person
// can reach has a name that says what it is for, and a fitting role.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QWidget>
#include <string>

#include "tests/ui/window_fixture.h"
#include "vcl/qt/widgets.h"

namespace {

using testing_support::WindowTest;

// Holds the name and role Qt's accessibility layer reports for one control. The test walks a table
// of Form1's controls, gets this pair from HeardFor for each and compares both halves with the
// row.
struct Heard {
  std::string name;
  QAccessible::Role role;
};

// Qt looks up accessibility by QObject, so the control is first traced through its peer to the
// widget behind it.
Heard HeardFor(const vcl::TControl& control) {
  QAccessibleInterface* accessible =
      QAccessible::queryAccessibleInterface(vcl::qt::WidgetOf(&control.Peer()));
  // Qt gives null for an object it has no interface for; the placeholder pair matches no row, so
  // the test fails with a readable value instead of dereferencing null.
  if (accessible == nullptr) {
    return {"(nothing)", QAccessible::NoRole};
  }
  return {accessible->text(QAccessible::Name).toStdString(), accessible->role()};
}

TEST_F(WindowTest, ScreenReadersHearWhatEachControlIsFor) {
  const struct {
    const vcl::TControl* control;
    const char* name;
    QAccessible::Role role;
  } expected[] = {
      {Form1->Edit1, "BSP File Name:", QAccessible::EditableText},
      {Form1->Edit2, "Ingame Map Name:", QAccessible::EditableText},
      {Form1->Edit3, "Frag Limit:", QAccessible::EditableText},
      {Form1->Memo1, "Arena document", QAccessible::EditableText},
      {Form1->Panel1, "Bot selection", QAccessible::Grouping},
      {Form1->CheckBox35, "No Bots", QAccessible::CheckBox},
      {Form1->CheckBox36, "All Dark Side", QAccessible::CheckBox},
      {Form1->CheckBox37, "All Light Side", QAccessible::CheckBox},
      {Form1->CheckBox(7), "Desann", QAccessible::CheckBox},
      {Form1->Button1, "Add Map", QAccessible::Button},
      {Form1->Button2, "Clear", QAccessible::Button},
  };
  for (const auto& row : expected) {
    const Heard heard = HeardFor(*row.control);
    // EXPECT lets the remaining rows run after a mismatch, and the control's Name tells which row
    // failed.
    EXPECT_EQ(heard.name, row.name) << row.control->Name;
    EXPECT_EQ(heard.role, row.role) << row.control->Name;
  }
}

}  // namespace
