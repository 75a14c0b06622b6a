// The application object and its message loop, and the real desktop: the
// system's save dialog, message boxes and shell.

#include <windows.h>
// The system headers below need <windows.h> first.
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <vector>

#include "vcl/dialogs.h"
#include "vcl/forms.h"
#include "vcl/win32/text.h"
#include "vcl/win32/win32.h"
#include "vcl/win32/win32_form.h"

namespace vcl::win32 {

void Deliver(MSG& message) {
  RelayToTooltips(message);
  const HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  Win32Form* form = FormOf(root);
  if (form != nullptr) {
    // Tab follows the layer's chain exactly, whatever the stacking order of
    // the windows (which decides how overlapping controls are drawn).
    if (message.message == WM_KEYDOWN && message.wParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0 &&
        GetKeyState(VK_MENU) >= 0) {
      const HWND focus = GetFocus();
      const LRESULT wants = focus != nullptr ? SendMessageW(focus, WM_GETDLGCODE, VK_TAB,
                                                            reinterpret_cast<LPARAM>(&message))
                                             : 0;
      if ((wants & (DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) == 0) {
        form->MoveFocus(GetKeyState(VK_SHIFT) < 0);
        return;
      }
    }
    if (IsDialogMessageW(root, &message)) {
      return;
    }
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

namespace {

class Win32Application final : public peer::Application {
 public:
  Win32Application() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    ParkingWindow();
  }
  ~Win32Application() override { SetApplicationEvents(nullptr); }

  void SetEvents(peer::ControlEvents& events) override { SetApplicationEvents(&events); }

  void Run() override {
    MSG message;
    while (!quit_ && GetMessageW(&message, nullptr, 0, 0) > 0) {
      Deliver(message);
    }
    quit_ = false;
  }

  void Quit() override {
    quit_ = true;
    // Wakes the loop if it is waiting.
    PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
  }

  void ProcessEvents() override {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        quit_ = true;
        continue;
      }
      Deliver(message);
    }
  }

 private:
  bool quit_ = false;
};

// The window a dialog belongs to: the active one, when it is ours.
HWND Owner() {
  const HWND active = GetActiveWindow();
  return FormOf(active) != nullptr ? active : nullptr;
}

class Win32Desktop final : public TDesktop {
 public:
  std::optional<text::FilePath> ExecuteSaveDialog(const text::FilePath& offered) override {
    // Room for the longest path the system takes.
    std::vector<wchar_t> name(32768, L'\0');
    const std::wstring& start = offered.native();
    std::copy_n(start.begin(), std::min(start.size(), name.size() - 1), name.begin());
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = Owner();
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = DWORD(name.size());
    // Nothing else is set: no title, filter or default extension, no question
    // before overwriting, and the current folder follows the accepted file.
    dialog.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING;
    using GetSaveFileNameFn = BOOL(WINAPI*)(LPOPENFILENAMEW);
    static const auto getSaveFileName =
        SystemFunction<GetSaveFileNameFn>(L"comdlg32.dll", "GetSaveFileNameW");
    if (getSaveFileName == nullptr || getSaveFileName(&dialog) == FALSE) {
      // Cancelled, or a name longer than any the system takes
      // (FNERR_BUFFERTOOSMALL): either way nothing was chosen.
      return std::nullopt;
    }
    return text::FilePath(std::wstring(name.data()));
  }

  TModalResult ShowMessageBox(const MessageRequest& request) override {
    UINT flags = MB_SETFOREGROUND;
    switch (request.type) {
      case TMsgDlgType::mtError:
        flags |= MB_ICONSTOP;
        break;
      case TMsgDlgType::mtConfirmation:
        flags |= MB_ICONQUESTION;
        break;
    }
    switch (request.buttons) {
      case TMsgDlgButtons::mbOK:
        flags |= MB_OK;
        break;
      case TMsgDlgButtons::mbYesNoCancel:
        flags |= MB_YESNOCANCEL | MB_DEFBUTTON1;
        break;
    }
    // Without an owner the box stands centred on the screen; task-modal keeps
    // every window of ours waiting for the answer.
    const int answer = MessageBoxW(nullptr, Wide(request.text).c_str(),
                                   Wide(request.caption).c_str(), flags | MB_TASKMODAL);
    switch (answer) {
      case IDYES:
        return TModalResult::mrYes;
      case IDNO:
        return TModalResult::mrNo;
      case IDOK:
        return TModalResult::mrOk;
      default:
        return request.buttons == TMsgDlgButtons::mbOK ? TModalResult::mrOk
                                                       : TModalResult::mrCancel;
    }
  }

  void ShellOpen(const std::string& target, TForm* owner) override {
    const HWND window = owner != nullptr ? EnsureHwndOf(&owner->Peer()) : Owner();
    // What the shell makes of it is its own affair; the result is not examined.
    using ShellExecuteFn = HINSTANCE(WINAPI*)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
    static const auto shellExecute =
        SystemFunction<ShellExecuteFn>(L"shell32.dll", "ShellExecuteW");
    if (shellExecute != nullptr) {
      shellExecute(window, L"open", Wide(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    }
  }
};

}  // namespace
}  // namespace vcl::win32

namespace vcl::peer {

std::unique_ptr<Application> MakeApplication() {
  return std::make_unique<win32::Win32Application>();
}

std::unique_ptr<TDesktop> MakeDesktop() {
  return std::make_unique<win32::Win32Desktop>();
}

}  // namespace vcl::peer
