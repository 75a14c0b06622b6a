// Opened by its letter, the Edit menu greys its items by the input that had
// the keyboard, though Qt's menu bar takes the keyboard while a menu opened
// from it is up.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>

#include "tests/support/input_driver.h"
#include "tests/ui/window_fixture.h"

namespace {

using testing_support::WindowTest;

QString OpenMenuTitle() {
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  return menu != nullptr ? menu->menuAction()->text() : QString();
}

TEST_F(WindowTest, TheEditMenuOpenedByItsLetterGreysByTheInputThatHadTheKeyboard) {
  Form1->Show();
  Form1->Edit2->SetText("Arena One");
  Form1->Edit2->SetFocus();
  Form1->Edit2->SelectAll();
  QApplication::processEvents();
  testing_support::PressTextKey(*Form1->Edit2, u"e", {.alt = true});
  EXPECT_EQ(OpenMenuTitle().toStdString(), "&Edit");
  EXPECT_TRUE(Form1->Cut1->Enabled());
  EXPECT_TRUE(Form1->Copy1->Enabled());
  if (QWidget* popup = QApplication::activePopupWidget()) {
    popup->close();
  }
}

}  // namespace
