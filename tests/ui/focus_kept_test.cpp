// The main window on the Win32 backend gives the keyboard back to the
// control that had it when the person comes back to the window: after it
// was minimised and restored from its title bar, and after another
// program's window was the active one.

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/input_driver.h"
#include "tests/ui/window_fixture.h"
#include "vcl/win32/win32.h"

using testing_support::WindowTest;

namespace {

HWND WindowOf(const vcl::TControl& control) {
  return vcl::win32::EnsureHwndOf(&control.Peer());
}

// Lets the system deliver what the last step set off.
void Settle() {
  for (int round = 0; round < 5; ++round) {
    vcl::Application->ProcessMessages();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  vcl::Application->ProcessMessages();
}

struct Away {
  const char* name;
  void (*leave)(HWND window, HWND other);
  void (*comeBack)(HWND window, HWND other);
};

void PrintTo(const Away& away, std::ostream* os) {
  *os << away.name;
}

class FocusKept : public WindowTest, public ::testing::WithParamInterface<Away> {};

TEST_P(FocusKept, TheControlThatHadTheKeyboardHasItAgain) {
  Form1->Show();
  // Neither the control focused at start nor the first of the Tab chain,
  // and clicked into as a person does.
  testing_support::Click(*Form1->Edit2);
  testing_support::Type(*Form1->Edit2, u"map");
  ASSERT_TRUE(Form1->Edit2->Focused());

  const HWND window = WindowOf(*Form1);
  // Another program's window, as far as ours can tell.
  const HWND other = CreateWindowExW(0, L"STATIC", L"Another program", WS_OVERLAPPEDWINDOW, 600,
                                     600, 200, 100, nullptr, nullptr, nullptr, nullptr);
  GetParam().leave(window, other);
  Settle();
  GetParam().comeBack(window, other);
  Settle();

  EXPECT_EQ(GetActiveWindow(), window);
  EXPECT_EQ(GetFocus(), WindowOf(*Form1->Edit2));
  EXPECT_TRUE(Form1->Edit2->Focused());
  testing_support::TypeIntoWindow(*Form1, u" one");
  EXPECT_EQ(Form1->Edit2->Text(), "map one");
  EXPECT_EQ(Form1->Memo1->Text(), "");
  DestroyWindow(other);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FocusKept,
    ::testing::Values(
        Away{"MinimisedAndRestored",
             [](HWND window, HWND) { SendMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0); },
             [](HWND window, HWND) { SendMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0); }},
        Away{"MinimisedWhileAnotherProgramTookOver",
             [](HWND window, HWND other) {
               SendMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
               ShowWindow(other, SW_SHOW);
               SetForegroundWindow(other);
             },
             [](HWND window, HWND) { SendMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0); }},
        Away{"AnotherProgramWasActive",
             [](HWND, HWND other) {
               ShowWindow(other, SW_SHOW);
               SetForegroundWindow(other);
             },
             [](HWND window, HWND) { SetForegroundWindow(window); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
