// Message boxes placed and worded to fit the screen, and the folders the save
// dialog's first folder is chosen from.

#include "vcl/win32/desktop.h"

#include <shlobj.h>

#include <string>
#include <string_view>

#include "text/long_runs.h"
#include "vcl/win32/win32.h"

namespace vcl::win32 {
namespace {

// Room the box takes beside its text: the frame, the icon and the margins
// around both, with some to spare for a system that draws them wider.
constexpr int kBesideText = 160;

// The box being shown on this thread, and the hook that centres it.
thread_local HHOOK centring = nullptr;
thread_local HWND centreOn = nullptr;

RECT WorkAreaOf(HWND window) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  const HMONITOR monitor = window != nullptr ? MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY)
                                             : MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
  GetMonitorInfoW(monitor, &info);
  return info.rcWork;
}

bool IsDialogWindow(HWND window) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  return std::wstring_view(name) == L"#32770";
}

// The box's buttons say what ours say on every system: the system words
// them in its own language otherwise.
constexpr struct {
  int id;
  const wchar_t* caption;
} kButtonCaptions[] = {{IDOK, L"OK"}, {IDYES, L"&Yes"}, {IDNO, L"&No"}, {IDCANCEL, L"Cancel"}};

// The box is laid out by the time it is first activated: it is moved and its
// buttons worded then, before it is drawn, and the hook goes at once.
LRESULT CALLBACK CentreOnActivation(int code, WPARAM wParam, LPARAM lParam) {
  const HHOOK hook = centring;
  if (code == HCBT_ACTIVATE && hook != nullptr) {
    const auto box = reinterpret_cast<HWND>(wParam);
    if (IsDialogWindow(box)) {
      UnhookWindowsHookEx(hook);
      centring = nullptr;
      for (const auto& button : kButtonCaptions) {
        if (const HWND item = GetDlgItem(box, button.id)) {
          SetWindowTextW(item, button.caption);
        }
      }
      const RECT work = WorkAreaOf(centreOn);
      RECT frame;
      GetWindowRect(box, &frame);
      const int width = frame.right - frame.left;
      const int height = frame.bottom - frame.top;
      SetWindowPos(box, nullptr, work.left + std::max(0L, (work.right - work.left - width) / 2),
                   work.top + std::max(0L, (work.bottom - work.top - height) / 2), 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return CallNextHookEx(nullptr, code, wParam, lParam);
    }
  }
  return CallNextHookEx(hook, code, wParam, lParam);
}

// The text with its long runs broken at the width the box's own font gives them.
std::wstring FittedText(HWND owner, const std::wstring& text) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    return text;
  }
  const RECT work = WorkAreaOf(owner);
  const int limit = std::max(100, int(work.right - work.left) - kBesideText);
  const HDC screen = GetDC(nullptr);
  const HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
  const HGDIOBJ before = SelectObject(screen, font);
  const std::u16string broken = text::BreakLongRuns(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()), limit,
      [screen](char16_t c) {
        SIZE size{};
        const auto unit = static_cast<wchar_t>(c);
        GetTextExtentPoint32W(screen, &unit, 1, &size);
        return int(size.cx);
      });
  SelectObject(screen, before);
  DeleteObject(font);
  ReleaseDC(nullptr, screen);
  return {reinterpret_cast<const wchar_t*>(broken.data()), broken.size()};
}

}  // namespace

int ShowCentredMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                          UINT flags) {
  centreOn = owner;
  centring = SetWindowsHookExW(WH_CBT, CentreOnActivation, nullptr, GetCurrentThreadId());
  const int answer = MessageBoxW(owner, FittedText(owner, text).c_str(), caption.c_str(), flags);
  // A box that never became active leaves the hook behind.
  if (centring != nullptr) {
    UnhookWindowsHookEx(centring);
    centring = nullptr;
  }
  centreOn = nullptr;
  return answer;
}

std::optional<text::FilePath> CurrentFolder() {
  const DWORD size = GetCurrentDirectoryW(0, nullptr);
  if (size == 0) {
    return std::nullopt;
  }
  std::wstring name(size, L'\0');
  const DWORD length = GetCurrentDirectoryW(size, name.data());
  if (length == 0 || length >= size) {
    return std::nullopt;
  }
  name.resize(length);
  return text::FilePath(std::move(name));
}

bool CanMakeFileIn(const text::FilePath& folder) {
  std::wstring probe = folder.native();
  if (!probe.empty() && probe.back() != L'\\' && probe.back() != L'/') {
    probe.push_back(L'\\');
  }
  const std::string id = std::to_string(GetCurrentProcessId());
  probe += L"~trellisk-" + std::wstring(id.begin(), id.end()) + L".tmp";
  const HANDLE file = CreateFileW(
      probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
      FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // A file of that name already there says the folder takes files.
    return GetLastError() == ERROR_FILE_EXISTS;
  }
  CloseHandle(file);
  return true;
}

std::optional<text::FilePath> PersonalDocuments() {
  using GetFolderPathFn = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPWSTR);
  static const auto getFolderPath =
      SystemFunction<GetFolderPathFn>(L"shell32.dll", "SHGetFolderPathW");
  wchar_t path[MAX_PATH] = {};
  if (getFolderPath == nullptr ||
      FAILED(getFolderPath(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path)) ||
      path[0] == L'\0') {
    return std::nullopt;
  }
  return text::FilePath(std::wstring(path));
}

}  // namespace vcl::win32
