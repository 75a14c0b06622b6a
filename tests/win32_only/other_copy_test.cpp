// Two copies of the program at once: the second one's window keeps off the
// first one's instead of opening exactly over it, as the system cascades
// the windows it places itself.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>

#include "tests/win32_only/other_copy.h"
#include "vcl/forms.h"
#include "vcl/win32/win32.h"

namespace {

RECT FrameOf(const vcl::TForm& form) {
  RECT frame{};
  GetWindowRect(vcl::win32::EnsureHwndOf(&form.Peer()), &frame);
  return frame;
}

// The other copy: this program again, holding a window at the corner until
// it is ended.
class OtherCopy {
 public:
  OtherCopy() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::string_view hold = testing_support::kHoldWindow;
    std::wstring command =
        L"\"" + std::wstring(path) + L"\" " + std::wstring(hold.begin(), hold.end());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &startup, &process_) != FALSE;
  }
  ~OtherCopy() {
    if (started_) {
      TerminateProcess(process_.hProcess, 0);
      WaitForSingleObject(process_.hProcess, 5000);
      CloseHandle(process_.hThread);
      CloseHandle(process_.hProcess);
    }
  }
  OtherCopy(const OtherCopy&) = delete;
  OtherCopy& operator=(const OtherCopy&) = delete;

  // Its window once it is on the screen, or null if it never comes.
  HWND Window() const {
    struct Search {
      DWORD process;
      HWND found = nullptr;
    } search{process_.dwProcessId};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (started_ && search.found == nullptr && std::chrono::steady_clock::now() < deadline) {
      EnumWindows(
          [](HWND hwnd, LPARAM data) -> BOOL {
            auto& search = *reinterpret_cast<Search*>(data);
            DWORD process = 0;
            GetWindowThreadProcessId(hwnd, &process);
            if (process == search.process && IsWindowVisible(hwnd)) {
              search.found = hwnd;
            }
            return search.found == nullptr ? TRUE : FALSE;
          },
          reinterpret_cast<LPARAM>(&search));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return search.found;
  }

 private:
  bool started_ = false;
  PROCESS_INFORMATION process_{};
};

TEST(OtherCopy, AWindowOpensOffTheOneAnotherCopyHasAtItsPlace) {
  OtherCopy other;
  const HWND theirs = other.Window();
  ASSERT_NE(theirs, nullptr) << "the other copy showed no window";
  RECT theirFrame{};
  GetWindowRect(theirs, &theirFrame);

  vcl::TForm mine(vcl::Application);
  testing_support::ShowAtTheCorner(mine);
  const RECT myFrame = FrameOf(mine);
  const int right = myFrame.left - theirFrame.left, down = myFrame.top - theirFrame.top;
  EXPECT_GT(right, 0) << "opened over the other copy";
  EXPECT_EQ(right, down) << "not a step down the diagonal";
  EXPECT_LT(right, 60) << "stepped further than a title bar";

  // The program's own windows are its own to place, and so is any place set
  // after the window first shows.
  vcl::TForm second(vcl::Application);
  testing_support::ShowAtTheCorner(second);
  EXPECT_EQ(FrameOf(second).left, myFrame.left);
  EXPECT_EQ(FrameOf(second).top, myFrame.top);
  mine.SetPosition(testing_support::kCornerLeft, testing_support::kCornerTop);
  EXPECT_EQ(FrameOf(mine).left, theirFrame.left);
  EXPECT_EQ(FrameOf(mine).top, theirFrame.top);
}

}  // namespace
