// Which of the program's windows the keyboard goes to when one of them hides
// while the person is in it.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/event_loop.h"
#include "tests/support/input_driver.h"
#include "tests/ui/window_fixture.h"

using testing_support::WindowTest;

namespace {

// OK in the About window gives the keyboard back to the main window, each
// time, even with the Check window standing beside the main one: left to
// the system, the hidden window's place goes to whichever window is next
// below it, and that is the Check window from the second time on.
TEST_F(WindowTest, AboutsOkGivesTheKeyboardBackToTheMainWindowWithTheCheckWindowBeside) {
  Form1->Show();
  Form1->CheckDocument1Click(Form1);
  ASSERT_TRUE(Form3->Visible());
  testing_support::Type(*Form1->Edit1, u"x");
  ASSERT_TRUE(testing_support::ProcessEventsUntil([] { return Form1->Focused(); }));

  std::string typed = "x";
  for (const char16_t key : {u'a', u'b', u'c'}) {
    Form1->About1Click(Form1);
    ASSERT_TRUE(testing_support::ProcessEventsUntil([] { return Form2->Focused(); }));
    testing_support::Click(*Form2->Button1);
    EXPECT_TRUE(testing_support::ProcessEventsUntil([] { return Form1->Focused(); }))
        << "after About number " << typed.size();
    EXPECT_FALSE(Form3->Focused());
    // A key typed now lands where the person left off.
    testing_support::TypeIntoWindow(*Form1, std::u16string(1, key));
    typed += char(key);
  }
  EXPECT_EQ(Form1->Edit1->Text(), typed);
}

}  // namespace
