// The system's own message boxes and save dialog on Windows, met as a person
// meets them: a watcher finds each one on the screen, looks at where it
// stands and whom it belongs to, and answers it with keys. Afterwards the
// window that opened it must have the keyboard back.

#include <windows.h>
// Needs <windows.h> first.
#include <cderr.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cwctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/input_driver.h"
#include "tests/support/thread.h"
#include "tests/ui/window_fixture.h"
#include "vcl/win32/desktop.h"
#include "vcl/win32/text.h"
#include "vcl/win32/win32.h"

using testing_support::WindowTest;

namespace {

namespace fs = std::filesystem;

HWND WindowOf(const vcl::TControl& control) {
  return vcl::win32::EnsureHwndOf(&control.Peer());
}

void Settle() {
  for (int round = 0; round < 5; ++round) {
    vcl::Application->ProcessMessages();
    Sleep(10);
  }
}

void SendKey(WORD vk) {
  INPUT keys[2] = {};
  for (int i = 0; i < 2; ++i) {
    keys[i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = vk;
    keys[i].ki.dwFlags = i == 1 ? KEYEVENTF_KEYUP : 0;
  }
  SendInput(2, keys, sizeof(INPUT));
}

// Typed as Unicode key events into whatever has the keyboard, as an input
// method would; the test's thread delivers them only when it next looks.
void SendText(std::wstring_view text) {
  std::vector<INPUT> keys;
  for (const wchar_t unit : text) {
    for (const bool up : {false, true}) {
      INPUT key{};
      key.type = INPUT_KEYBOARD;
      key.ki.wScan = WORD(unit);
      key.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
      keys.push_back(key);
    }
  }
  SendInput(UINT(keys.size()), keys.data(), sizeof(INPUT));
}

// Watches, on a thread of its own, for a dialog window of the system with
// this title; once it is up and active, `answer` looks at it and answers.
class Watcher {
 public:
  Watcher(std::wstring title, std::function<void(HWND)> answer)
      : thread_([this, title = std::move(title), answer = std::move(answer)] {
          for (int tries = 0; tries < 1000 && !stop_; ++tries) {
            const HWND dialog = FindWindowW(L"#32770", title.c_str());
            if (dialog != nullptr && IsWindowVisible(dialog) && GetForegroundWindow() == dialog) {
              // A moment for the dialog to finish setting up its controls.
              Sleep(200);
              // Before the answer, which lets the waiting test go on.
              seen_ = true;
              answer(dialog);
              return;
            }
            Sleep(20);
          }
        }) {}
  ~Watcher() {
    stop_ = true;
    thread_.join();
  }
  bool Seen() const { return seen_; }

 private:
  std::atomic<bool> stop_ = false;
  std::atomic<bool> seen_ = false;
  testing_support::Thread thread_;
};

RECT WorkArea(HWND window) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &info);
  return info.rcWork;
}

// What a watcher saw of a dialog.
struct Sight {
  HWND owner = nullptr;
  bool ownerEnabled = true;
  RECT frame{};
  RECT work{};
};

Sight Look(HWND dialog, HWND form) {
  Sight sight;
  sight.owner = GetWindow(dialog, GW_OWNER);
  sight.ownerEnabled = IsWindowEnabled(form) != FALSE;
  GetWindowRect(dialog, &sight.frame);
  sight.work = WorkArea(dialog);
  return sight;
}

// The system's boxes and dialog, with the save dialog's answer scripted when
// a test gives one.
class RealBoxes final : public vcl::TDesktop {
 public:
  std::optional<fs::path> saveAnswer;

  std::optional<text::FilePath> ExecuteSaveDialog(const vcl::FileDialogRequest& request) override {
    if (saveAnswer) {
      return text::FilePath(saveAnswer->native());
    }
    return real_->ExecuteSaveDialog(request);
  }
  std::optional<text::FilePath> ExecuteOpenDialog(const vcl::FileDialogRequest& request) override {
    return real_->ExecuteOpenDialog(request);
  }
  vcl::TModalResult ShowMessageBox(const vcl::MessageRequest& request) override {
    return real_->ShowMessageBox(request);
  }
  bool ShellOpen(const std::string&, vcl::TForm*) override { return true; }
  std::optional<int> ExecuteLineDialog(const vcl::LineRequest& request) override {
    return real_->ExecuteLineDialog(request);
  }
  std::optional<text::FilePath> ShowableCurrentFolder() override {
    return real_->ShowableCurrentFolder();
  }
  bool CanWriteIn(const text::FilePath& folder) override { return real_->CanWriteIn(folder); }
  text::FilePath DocumentsFolder() override { return real_->DocumentsFolder(); }

 private:
  std::unique_ptr<vcl::TDesktop> real_ = vcl::peer::MakeDesktop();
};

class SystemDialogs : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    vcl::SetDesktop(&boxes_);
    Form1->Show();
    form_ = WindowOf(*Form1);
    // Something to lose, so that closing asks.
    Form1->Button1->Click();
  }

  // The main window is active and the keyboard reaches `control`: a key
  // typed now, without any click, lands in it.
  void ExpectKeyboardBackIn(const vcl::TEdit& control, const std::string& before) {
    Settle();
    EXPECT_EQ(GetForegroundWindow(), form_);
    EXPECT_EQ(GetActiveWindow(), form_);
    EXPECT_EQ(GetFocus(), WindowOf(control));
    SendText(L"k");
    Settle();
    EXPECT_EQ(control.Text(), before + "k");
  }

  RealBoxes boxes_;
  HWND form_ = nullptr;
};

TEST_F(SystemDialogs, TheCloseQuestionBelongsToTheWindowAndEscapeGivesItTheKeyboardBack) {
  testing_support::Type(*Form1->Edit2, u"ab");
  Sight sight;
  std::vector<std::wstring> buttons;
  const Watcher watcher(L"Confirm", [&](HWND box) {
    sight = Look(box, form_);
    for (const int id : {IDYES, IDNO, IDCANCEL}) {
      buttons.push_back(vcl::win32::WindowText(GetDlgItem(box, id)));
    }
    SendKey(VK_ESCAPE);
  });
  testing_support::RequestClose(*Form1);
  ASSERT_TRUE(Form1->Visible());

  // The program's own words, whatever language the system speaks (this
  // test runs again on a German one).
  EXPECT_EQ(buttons, (std::vector<std::wstring>{L"&Yes", L"&No", L"Cancel"}));
  EXPECT_EQ(sight.owner, form_);
  EXPECT_FALSE(sight.ownerEnabled);
  // Centred on the work area, to the pixel an odd difference leaves.
  EXPECT_LE(std::abs((sight.frame.left + sight.frame.right) - (sight.work.left + sight.work.right)),
            1);
  EXPECT_LE(std::abs((sight.frame.top + sight.frame.bottom) - (sight.work.top + sight.work.bottom)),
            1);
  ExpectKeyboardBackIn(*Form1->Edit2, "ab");
}

TEST_F(SystemDialogs, ALongPathKeepsTheErrorBoxInsideTheWorkArea) {
  testing_support::Type(*Form1->Edit1, u"x");
  // 240 characters and more, in folders that do not exist.
  const std::string missing = Path(std::string(120, 'a') + "\\" + std::string(120, 'b') + "\\x");
  boxes_.saveAnswer = fs::path(missing);
  Sight sight;
  const Watcher watcher(vcl::win32::Wide(ui::ApplicationTitle), [&](HWND box) {
    sight = Look(box, form_);
    SendKey(VK_RETURN);
  });
  // As the menu command runs, from the event loop.
  vcl::RunHandler([] { Form1->Save1->Click(); }, Form1->Save1);
  ASSERT_TRUE(watcher.Seen());

  EXPECT_EQ(sight.owner, form_);
  EXPECT_FALSE(sight.ownerEnabled);
  EXPECT_GE(sight.frame.left, sight.work.left);
  EXPECT_LE(sight.frame.right, sight.work.right);
  EXPECT_GE(sight.frame.top, sight.work.top);
  EXPECT_LE(sight.frame.bottom, sight.work.bottom);
  ExpectKeyboardBackIn(*Form1->Edit1, "x");
}

TEST_F(SystemDialogs, TheSaveDialogBelongsToTheWindowAndOpensInDocumentsWhereNothingCanBeWritten) {
  // A folder no one can make a file in, root or not.
  ASSERT_TRUE(SetCurrentDirectoryW(L"Z:\\proc"));
  const text::FilePath documents = boxes_.DocumentsFolder();
  ASSERT_FALSE(documents.empty());
  RECT main{};
  GetWindowRect(form_, &main);

  const std::wstring name = L"bare-" + std::to_wstring(GetCurrentProcessId()) + L".arena";
  Sight sight;
  std::wstring types;
  const Watcher watcher(L"Save As", [&](HWND dialog) {
    sight = Look(dialog, form_);
    // The "Files of type" list.
    constexpr int kTypeList = 0x470;
    types = vcl::win32::WindowText(GetDlgItem(dialog, kTypeList));
    SendText(name);
    SendKey(VK_RETURN);
  });
  ASSERT_TRUE(Form1->SaveDialog1->Execute());

  EXPECT_EQ(sight.owner, form_);
  EXPECT_FALSE(sight.ownerEnabled);
  EXPECT_EQ(types, L"Arena files (*.arena)");
  // Over the main window, not at the corner of the screen.
  const POINT middle{(sight.frame.left + sight.frame.right) / 2,
                     (sight.frame.top + sight.frame.bottom) / 2};
  EXPECT_TRUE(PtInRect(&main, middle))
      << "the dialog's middle is at " << middle.x << "," << middle.y;
  const auto lower = [](std::wstring s) {
    for (wchar_t& c : s) {
      c = wchar_t(std::towlower(c));
    }
    return s;
  };
  const std::wstring chosen = Form1->SaveDialog1->FileName().native();
  EXPECT_EQ(lower(chosen), lower((fs::path(documents.native()) / name).wstring()));
}

// A file dialog the system could not show is told, in the program's own
// words, and the document waits as it was; only a Cancel says nothing.
TEST_F(SystemDialogs, AFileDialogThatFailsIsToldNotTakenForACancel) {
  static DWORD failure = 0;
  static int shown = 0;
  const vcl::win32::FileDialogCalls failing{[](LPOPENFILENAMEW) -> BOOL {
                                              ++shown;
                                              return FALSE;
                                            },
                                            []() -> DWORD { return failure; }};
  vcl::win32::ReplaceFileDialogCalls(&failing);
  const struct Restore {
    ~Restore() { vcl::win32::ReplaceFileDialogCalls(nullptr); }
  } restore;
  const struct Case {
    const char* command;
    vcl::TMenuItem* item;
    DWORD failure;
    const wchar_t* told;  // nullptr: nothing is said
  } cases[] = {
      {"Save", Form1->Save1, CDERR_DIALOGFAILURE,
       L"The file dialog could not be shown (error 0xFFFF)."},
      {"Export", Form1->Exporttotxt1, CDERR_INITIALIZATION,
       L"The file dialog could not be shown (error 0x0002)."},
      {"Save", Form1->Save1, FNERR_BUFFERTOOSMALL,
       L"The name chosen is longer than any the system takes."},
      {"Save", Form1->Save1, 0, nullptr},
  };
  const std::string document = Form1->Memo1->Text();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " failing with " + std::to_string(c.failure));
    failure = c.failure;
    shown = 0;
    Form1->Edit1->SetText("");
    testing_support::Type(*Form1->Edit1, u"x");
    std::wstring told;
    const Watcher watcher(vcl::win32::Wide(ui::ApplicationTitle), [&](HWND box) {
      // A message box's text is the static control of this id.
      told = vcl::win32::WindowText(GetDlgItem(box, 0xFFFF));
      SendKey(VK_RETURN);
    });
    vcl::RunHandler([&] { c.item->Click(); }, c.item);
    EXPECT_EQ(shown, 1);
    if (c.told != nullptr) {
      ASSERT_TRUE(watcher.Seen());
      EXPECT_EQ(told, c.told);
    }
    EXPECT_TRUE(Form1->Memo1->Modified());
    EXPECT_EQ(Form1->Memo1->Text(), document);
    ExpectKeyboardBackIn(*Form1->Edit1, "x");
  }
}

// Go To Line opens over the main window, as Find and Replace do; when the
// person has dragged the main window half off the screen, the dialog stays
// on the work area, as near the window's middle as it can be.
TEST_F(SystemDialogs, GoToLineOpensOverTheMainWindowAndOnTheWorkArea) {
  const RECT work = WorkArea(form_);
  const struct {
    int left, top;
    bool offTheScreen;
  } cases[] = {{216, 127, false}, {int(work.left) - 500, int(work.bottom) - 100, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left);
    SetWindowPos(form_, nullptr, c.left, c.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Settle();
    RECT main{};
    GetWindowRect(form_, &main);
    Sight sight;
    const Watcher watcher(L"Go To Line", [&](HWND dialog) {
      sight = Look(dialog, form_);
      SendKey(VK_ESCAPE);
    });
    vcl::RunHandler([] { Form1->GoToLine1->Click(); }, Form1->GoToLine1);
    ASSERT_TRUE(watcher.Seen());

    EXPECT_EQ(sight.owner, form_);
    EXPECT_FALSE(sight.ownerEnabled);
    if (c.offTheScreen) {
      EXPECT_EQ(sight.frame.left, work.left);
      EXPECT_EQ(sight.frame.bottom, work.bottom);
    } else {
      EXPECT_LE(std::abs((sight.frame.left + sight.frame.right) - (main.left + main.right)), 1);
      EXPECT_LE(std::abs((sight.frame.top + sight.frame.bottom) - (main.top + main.bottom)), 1);
    }
  }
}

}  // namespace
