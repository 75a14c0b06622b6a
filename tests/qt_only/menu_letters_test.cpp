// Menus on a keyboard layout without Latin letters: the toolkit names each
// key by the layout's own letter, which matches no access letter, so Alt with
// a letter and a letter in an open menu are taken by the key's US letter.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

#include "tests/support/input_driver.h"
#include "tests/ui/window_fixture.h"
#include "vcl/keyboard_layout.h"

namespace {

using testing_support::WindowTest;

// What the X11 platform delivers for a Russian letter: the key named by the
// letter (upper case), the letter as text, and the code of the key.
void PressRussianLetterIn(QWidget* popup, char16_t letter) {
  const QString text(QChar{letter});
  QKeyEvent press(QEvent::KeyPress, int(QChar(letter).toUpper().unicode()), Qt::NoModifier,
                  vcl::keyboard::XKeyCodeOfLetter(letter), 0, 0, text);
  QApplication::sendEvent(popup, &press);
}

QString OpenMenuTitle() {
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  return menu != nullptr ? menu->menuAction()->text() : QString();
}

TEST_F(WindowTest, AltWithARussianLetterOpensTheMenuOfItsKeysUsLetter) {
  Form1->Show();
  // The Russian letters on the keys of F, E and H.
  const struct {
    char16_t letter;
    const char* menu;
  } cases[] = {{u'\u0430', "&File"}, {u'\u0443', "&Edit"}, {u'\u0440', "&Help"}};
  for (const auto& c : cases) {
    testing_support::PressTextKey(*Form1->Edit1, std::u16string(1, c.letter), {.alt = true});
    EXPECT_EQ(OpenMenuTitle().toStdString(), c.menu);
    if (QWidget* popup = QApplication::activePopupWidget()) {
      popup->close();
    }
  }
}

TEST_F(WindowTest, ALetterInAnOpenMenuOnARussianLayoutChoosesItsItem) {
  Form1->Show();
  testing_support::PressTextKey(*Form1->Memo1, u"\u0430", {.alt = true});
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr);
  PressRussianLetterIn(popup, u'\u0447');  // on the key of X: Exit
  EXPECT_FALSE(Form1->Visible());
  EXPECT_TRUE(desktop.messages.empty());
}

// The Edit menu's items are chosen by their letters on that layout too.
TEST_F(WindowTest, ALetterInTheEditMenuOnARussianLayoutChoosesItsItem) {
  Form1->Show();
  desktop.lineAnswers = {1};
  testing_support::PressTextKey(*Form1->Memo1, u"\u0443", {.alt = true});
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr);
  PressRussianLetterIn(popup, u'\u043f');  // on the key of G: Go To Line...
  EXPECT_EQ(desktop.lineRequests.size(), 1u);
}

// Opened by its letter, the Edit menu greys its items by the input that had
// the keyboard, though the menu bar takes the keyboard while a menu opened
// from it is up.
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
