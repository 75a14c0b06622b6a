// The application object and its message loop, and the real desktop: the
// system's file dialogs, message boxes and shell.

#include <windows.h>
// The system headers below need <windows.h> first.
#include <commctrl.h>
#include <commdlg.h>
// The file dialogs' error codes.
#include <cderr.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "text/failure.h"
#include "text/utf8.h"
#include "vcl/dialogs.h"
#include "vcl/forms.h"
#include "vcl/win32/desktop.h"
#include "vcl/win32/peers.h"
#include "vcl/win32/text.h"
#include "vcl/win32/win32.h"
#include "vcl/win32/win32_form.h"

namespace vcl::win32 {

void Deliver(MSG& message) {
  RelayToTooltips(message);
  if (FindDialogMessage(message)) {
    return;
  }
  const HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  Win32Form* form = FormOf(root);
  if (form != nullptr) {
    if (MenuShortcut(root, message)) {
      return;
    }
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
    // A multi-line edit wants every key, Escape too, so the dialog manager
    // never reports it; the window that closes on Escape takes it first.
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE &&
        GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0 && GetKeyState(VK_SHIFT) >= 0 &&
        form->CloseOnEscape()) {
      return;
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
  explicit Win32Application(const peer::Program& program) {
    SetDefaultFont(program.font);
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

// The window of a form that a dialog is to belong to, when it is on the screen.
HWND WindowOf(TForm* form) {
  const HWND window = form != nullptr ? EnsureHwndOf(&form->Peer()) : nullptr;
  return window != nullptr && IsWindowVisible(window) ? window : nullptr;
}

const FileDialogCalls* replacedCalls = nullptr;

// Runs one of the system's file dialogs, `run` being GetSaveFileNameW or
// GetOpenFileNameW, for the request.
std::optional<text::FilePath> RunFileDialog(const char* run, OPENFILENAMEW dialog,
                                            const FileDialogRequest& request) {
  // Room for the longest path the system takes.
  std::vector<wchar_t> name(32768, L'\0');
  const std::wstring& start = request.offered.native();
  std::copy_n(start.begin(), std::min(start.size(), name.size() - 1), name.begin());
  // Name, pattern, name, pattern, each ending in a NUL, and one more at the end.
  std::wstring filter;
  for (const TFileFilter& entry : request.filters) {
    filter += Wide(entry.name) + L'\0' + Wide(entry.pattern) + L'\0';
  }
  filter += L'\0';
  dialog.lpstrFilter = request.filters.empty() ? nullptr : filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lStructSize = sizeof dialog;
  // The owner is disabled while the dialog is up, which opens over it.
  dialog.hwndOwner = WindowOf(request.owner);
  dialog.lpstrFile = name.data();
  dialog.nMaxFile = DWORD(name.size());
  if (!request.folder.empty()) {
    dialog.lpstrInitialDir = request.folder.c_str();
  }
  dialog.Flags |= OFN_HIDEREADONLY | OFN_ENABLESIZING;
  using FileDialogFn = BOOL(WINAPI*)(LPOPENFILENAMEW);
  const auto function = replacedCalls != nullptr
                            ? replacedCalls->show
                            : SystemFunction<FileDialogFn>(L"comdlg32.dll", run);
  if (function == nullptr) {
    throw text::Failure("The system's file dialog is not there (comdlg32.dll)");
  }
  if (function(&dialog) == FALSE) {
    // Cancelled, or the dialog failed, which the person must hear of: a
    // failure taken for a Cancel would leave a Save that did nothing.
    using ErrorFn = DWORD(WINAPI*)();
    const auto lastError = replacedCalls != nullptr
                               ? replacedCalls->lastError
                               : SystemFunction<ErrorFn>(L"comdlg32.dll", "CommDlgExtendedError");
    const DWORD error = lastError != nullptr ? lastError() : 0;
    if (error == FNERR_BUFFERTOOSMALL) {
      throw text::Failure("The name chosen is longer than any the system takes");
    }
    if (error != 0) {
      throw text::Failure("The file dialog could not be shown (error 0x" +
                          text::HexDigits(error, 4) + ").");
    }
    return std::nullopt;
  }
  return text::FilePath(std::wstring(name.data()));
}

}  // namespace

void ReplaceFileDialogCalls(const FileDialogCalls* calls) {
  replacedCalls = calls;
}

namespace {

class Win32Desktop final : public TDesktop {
 public:
  std::optional<text::FilePath> ExecuteSaveDialog(const FileDialogRequest& request) override {
    // Nothing else is set: no title or default extension (the program adds
    // its own), no question before overwriting, and the current folder
    // follows the accepted file.
    return RunFileDialog("GetSaveFileNameW", OPENFILENAMEW{}, request);
  }

  std::optional<text::FilePath> ExecuteOpenDialog(const FileDialogRequest& request) override {
    OPENFILENAMEW dialog{};
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    return RunFileDialog("GetOpenFileNameW", dialog, request);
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
      case TMsgDlgType::mtInformation:
        flags |= MB_ICONINFORMATION;
        break;
    }
    switch (request.buttons) {
      case TMsgDlgButtons::mbOK:
        flags |= MB_OK;
        break;
      case TMsgDlgButtons::mbYesNo:
        flags |= MB_YESNO | MB_DEFBUTTON1;
        break;
      case TMsgDlgButtons::mbYesNoCancel:
        flags |= MB_YESNOCANCEL | MB_DEFBUTTON1;
        break;
    }
    // The owner is disabled while the box is up and active again after it,
    // with its focus; without one, task-modal keeps every window of ours waiting.
    const HWND owner = WindowOf(request.owner);
    const int answer =
        ShowCentredMessageBox(owner, WideFromUtf8(request.text), WideFromUtf8(request.caption),
                              flags | (owner != nullptr ? MB_APPLMODAL : MB_TASKMODAL));
    switch (answer) {
      case IDYES:
        return TModalResult::mrYes;
      case IDNO:
        return TModalResult::mrNo;
      case IDOK:
        return TModalResult::mrOk;
      default:
        switch (request.buttons) {
          case TMsgDlgButtons::mbOK:
            return TModalResult::mrOk;
          case TMsgDlgButtons::mbYesNo:
            return TModalResult::mrNo;
          case TMsgDlgButtons::mbYesNoCancel:
            return TModalResult::mrCancel;
        }
        return TModalResult::mrCancel;
    }
  }

  std::optional<int> ExecuteLineDialog(const LineRequest& request) override {
    return RunLineDialog(WindowOf(request.owner), request.line);
  }

  bool ShellOpen(const std::string& target, TForm* owner) override {
    const HWND window = owner != nullptr ? EnsureHwndOf(&owner->Peer()) : Owner();
    using ShellExecuteFn = HINSTANCE(WINAPI*)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
    static const auto shellExecute =
        SystemFunction<ShellExecuteFn>(L"shell32.dll", "ShellExecuteW");
    if (shellExecute == nullptr) {
      return false;
    }
    // Above 32 is success; below, the reason (no such file, no program).
    const auto result = reinterpret_cast<INT_PTR>(
        shellExecute(window, L"open", Wide(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
  }

  std::optional<text::FilePath> ShowableCurrentFolder() override { return CurrentFolder(); }

  bool CanWriteIn(const text::FilePath& folder) override { return CanMakeFileIn(folder); }

  text::FilePath DocumentsFolder() override {
    return PersonalDocuments().value_or(text::FilePath());
  }
};

}  // namespace

std::unique_ptr<peer::Application> NewApplication(const peer::Program& program) {
  return std::make_unique<Win32Application>(program);
}

std::unique_ptr<TDesktop> NewDesktop() {
  return std::make_unique<Win32Desktop>();
}

}  // namespace vcl::win32
