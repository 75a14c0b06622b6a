// The Find and Replace dialogs are the system's own (FindTextW and
// ReplaceTextW): modeless, they report to their owner window with the
// registered FINDMSGSTRING message, and the message loop hands them their
// keys through IsDialogMessageW.

#include <windows.h>
// The system header below needs <windows.h> first.
#include <commdlg.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "vcl/win32/peers.h"
#include "vcl/win32/text.h"
#include "vcl/win32/win32.h"

namespace vcl::win32 {
namespace {

// Runs the system's find and replace dialogs and brings what they report back to the object that
// opened them. Live objects stand in one list, which the message loop's keys and the owner
// window's reports are both offered to. A report carries the address of the request structure the
// dialog was opened with, and the object holding that structure turns it into a query for its
// events.
UINT FindMessage() {
  static const UINT message = RegisterWindowMessageW(FINDMSGSTRINGW);
  return message;
}

class Win32FindDialog;

// Pointers only, not owned: the constructor adds each object and the destructor takes it out.
std::vector<Win32FindDialog*>& Dialogs() {
  static std::vector<Win32FindDialog*> dialogs;
  return dialogs;
}

class Win32FindDialog final : public peer::FindDialog {
 public:
  explicit Win32FindDialog(bool replace) : replace_(replace) { Dialogs().push_back(this); }
  // Off the list first, so a report sent while the window is destroyed no longer reaches this
  // object; Close clears the handle itself.
  ~Win32FindDialog() override {
    std::erase(Dialogs(), this);
    Close();
  }

  void SetEvents(peer::FindEvents& events) override { events_ = &events; }

  void Show(peer::Form& owner, const peer::FindQuery& query) override {
    const HWND window = EnsureHwndOf(&owner);
    // An open dialog only comes to the front. The new query is dropped, as the dialog is still
    // using the buffers that Fill would overwrite.
    if (Showing()) {
      SetForegroundWindow(dialog_);
      SetActiveWindow(dialog_);
      return;
    }
    Fill(find_, query.find);
    Fill(with_, query.replace);
    // The dialog goes on using this structure and the buffers after the call returns, so they are
    // members, not locals.
    request_ = FINDREPLACEW{};
    request_.lStructSize = sizeof request_;
    request_.hwndOwner = window;
    request_.lpstrFindWhat = find_.data();
    request_.wFindWhatLen = WORD(find_.size());
    request_.Flags = (query.down ? FR_DOWN : 0) | (query.matchCase ? FR_MATCHCASE : 0) |
                     (query.wholeWord ? FR_WHOLEWORD : 0);
    using Run = HWND(WINAPI*)(LPFINDREPLACEW);
    if (replace_) {
      request_.lpstrReplaceWith = with_.data();
      request_.wReplaceWithLen = WORD(with_.size());
      static const auto replaceText = SystemFunction<Run>(L"comdlg32.dll", "ReplaceTextW");
      dialog_ = replaceText != nullptr ? replaceText(&request_) : nullptr;
    } else {
      static const auto findText = SystemFunction<Run>(L"comdlg32.dll", "FindTextW");
      dialog_ = findText != nullptr ? findText(&request_) : nullptr;
    }
  }

  void Close() override {
    if (Showing()) {
      // The dialog reports FR_DIALOGTERM as it goes, which forgets it.
      DestroyWindow(dialog_);
    }
    dialog_ = nullptr;
  }

  // The handle may outlive its window, so it counts only while IsWindow agrees.
  bool Showing() const override { return dialog_ != nullptr && IsWindow(dialog_); }

  // True means the dialog has already processed the message, so it must not be dispatched again.
  bool TakesKey(MSG& message) const {
    return Showing() && (message.hwnd == dialog_ || IsChild(dialog_, message.hwnd)) &&
           IsDialogMessageW(dialog_, &message);
  }

  bool Reported(const FINDREPLACEW* request) {
    if (request != &request_) {
      return false;
    }
    const DWORD flags = request_.Flags;
    // Forgetting the handle here lets the next Show open a new dialog.
    if ((flags & FR_DIALOGTERM) != 0) {
      dialog_ = nullptr;
      return true;
    }
    // A replace dialog searches down whatever its flags say.
    peer::FindQuery query{Text(find_), Text(with_), (flags & FR_MATCHCASE) != 0,
                          (flags & FR_WHOLEWORD) != 0, replace_ || (flags & FR_DOWN) != 0};
    const peer::FindAction action = (flags & FR_REPLACEALL) != 0 ? peer::FindAction::ReplaceAll
                                    : (flags & FR_REPLACE) != 0  ? peer::FindAction::Replace
                                                                 : peer::FindAction::FindNext;
    // An empty search text is not passed on, yet the report still counts as handled.
    if (events_ != nullptr && !query.find.empty()) {
      events_->PeerFind(action, query);
    }
    return true;
  }

 private:
  // The dialog edits the buffers in place; a longer text than they hold is
  // cut to them.
  using Buffer = std::array<wchar_t, 256>;
  static void Fill(Buffer& buffer, std::string_view text) {
    const std::wstring wide = Wide(text);
    // Clearing first removes the earlier text and leaves a terminator: of 300 units, 255 are
    // copied and the last place stays zero.
    buffer.fill(L'\0');
    std::copy_n(wide.begin(), std::min(wide.size(), buffer.size() - 1), buffer.begin());
  }
  static std::string Text(const Buffer& buffer) {
    std::wstring text(buffer.data(), std::find(buffer.begin(), buffer.end(), L'\0'));
    CleanForInput(text);
    return Narrow(text);
  }

  const bool replace_;
  peer::FindEvents* events_ = nullptr;
  FINDREPLACEW request_{};
  Buffer find_{};
  Buffer with_{};
  HWND dialog_ = nullptr;
};

}  // namespace

bool FindDialogMessage(MSG& message) {
  return std::any_of(Dialogs().begin(), Dialogs().end(), [&message](const Win32FindDialog* dialog) {
    return dialog->TakesKey(message);
  });
}

bool FindDialogReport(UINT message, LPARAM lParam, LRESULT& result) {
  if (message != FindMessage() || lParam == 0) {
    return false;
  }
  const auto* request = reinterpret_cast<const FINDREPLACEW*>(lParam);
  // The loop ends at the first match, so a PeerFind handler that changes the list cannot upset it.
  for (Win32FindDialog* dialog : Dialogs()) {
    if (dialog->Reported(request)) {
      result = 0;
      return true;
    }
  }
  return false;
}

std::unique_ptr<peer::FindDialog> NewFindDialog(bool replace) {
  return std::make_unique<Win32FindDialog>(replace);
}

}  // namespace vcl::win32
