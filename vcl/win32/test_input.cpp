// The input driver of the tests on the Win32 backend: SendInput for the mouse
// and the keyboard (Unicode key events for typed text), and the real
// clipboard. Under Wine these need an X display, which CTest provides.

#include <windows.h>
// The system headers below need <windows.h> first.
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/input_driver.h"
#include "tests/support/thread.h"
#include "vcl/forms.h"
#include "vcl/keyboard_layout.h"
#include "vcl/win32/win32.h"
#include "vcl/win32/win32_form.h"

namespace testing_support {
namespace {

HWND HwndOf(const vcl::TControl& control) {
  return vcl::win32::EnsureHwndOf(&control.Peer());
}

// Input is queued for the thread at once; this delivers it, and whatever it
// sets off, before the test looks at the result.
void Settle() {
  for (int round = 0; round < 3; ++round) {
    vcl::Application->ProcessMessages();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, round == 0 ? 0 : 5, QS_ALLINPUT);
  }
  vcl::Application->ProcessMessages();
}

// The control's window in front, active, and holding the keyboard focus, as
// it would be under a person's fingers.
void Focus(HWND hwnd) {
  const HWND root = GetAncestor(hwnd, GA_ROOT);
  if (GetForegroundWindow() != root) {
    SetForegroundWindow(root);
    Settle();
  }
  if (GetFocus() != hwnd) {
    if (vcl::win32::Win32Form* form = vcl::win32::FormOf(hwnd); form != nullptr && hwnd != root) {
      form->FocusChild(hwnd);
    } else {
      SetFocus(hwnd);
    }
    Settle();
  }
}

void Send(std::vector<INPUT>& inputs) {
  SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
  Settle();
}

INPUT KeyInput(WORD vk, bool up, bool extended = false) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.wScan = WORD(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
  return input;
}

INPUT UnicodeInput(wchar_t unit, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wScan = WORD(unit);
  input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
  return input;
}

// Modifiers go down before the key and come up after it.
std::vector<INPUT> WithModifiers(Modifiers modifiers, const std::vector<INPUT>& keys) {
  std::vector<WORD> held;
  if (modifiers.control) {
    held.push_back(VK_CONTROL);
  }
  if (modifiers.alt) {
    held.push_back(VK_MENU);
  }
  if (modifiers.shift) {
    held.push_back(VK_SHIFT);
  }
  std::vector<INPUT> inputs;
  for (const WORD vk : held) {
    inputs.push_back(KeyInput(vk, false));
  }
  inputs.insert(inputs.end(), keys.begin(), keys.end());
  for (auto vk = held.rbegin(); vk != held.rend(); ++vk) {
    inputs.push_back(KeyInput(*vk, true));
  }
  return inputs;
}

struct VirtualKey {
  WORD vk;
  bool extended;
};

VirtualKey ToVirtualKey(Key key) {
  switch (key) {
    case Key::Return:
      return {VK_RETURN, false};
    case Key::KeypadEnter:
      return {VK_RETURN, true};
    case Key::Tab:
      return {VK_TAB, false};
    case Key::Space:
      return {VK_SPACE, false};
    case Key::Left:
      return {VK_LEFT, true};
    case Key::Right:
      return {VK_RIGHT, true};
    case Key::Home:
      return {VK_HOME, true};
    case Key::End:
      return {VK_END, true};
    case Key::Escape:
      return {VK_ESCAPE, false};
    case Key::Backspace:
      return {VK_BACK, false};
    case Key::Delete:
      return {VK_DELETE, true};
    case Key::F3:
      return {VK_F3, false};
  }
  return {0, false};
}

std::u16string ToU16(std::wstring_view text) {
  return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

}  // namespace

void PrepareBackend() {}

namespace {

// `count` left clicks at a point of the control, sent together so that two
// make a double click.
void ClickTimes(const vcl::TControl& control, int x, int y, int count) {
  const HWND hwnd = HwndOf(control);
  const HWND root = GetAncestor(hwnd, GA_ROOT);
  if (GetForegroundWindow() != root) {
    SetForegroundWindow(root);
    Settle();
  }
  const UINT dpi = vcl::win32::DpiOf(hwnd);
  POINT at{vcl::win32::Scale(x, dpi), vcl::win32::Scale(y, dpi)};
  ClientToScreen(hwnd, &at);
  // A second click on the same spot within the double-click time is a
  // double click, which a close button, say, ignores. A person clicking
  // twice to do a thing twice waits that long, and so does this.
  static POINT lastAt{-1, -1};
  static DWORD lastTime = 0;
  const DWORD interval = GetDoubleClickTime() + 50;
  const DWORD since = GetTickCount() - lastTime;
  if (std::abs(at.x - lastAt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
      std::abs(at.y - lastAt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) && since < interval) {
    Sleep(interval - since);
  }
  // Absolute mouse positions run from 0 to 65535 across the primary screen.
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  std::vector<INPUT> inputs(1 + 2 * std::size_t(count));
  for (INPUT& input : inputs) {
    input.type = INPUT_MOUSE;
    input.mi.dx = LONG((at.x * 65535 + width / 2) / (width - 1));
    input.mi.dy = LONG((at.y * 65535 + height / 2) / (height - 1));
  }
  inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  for (std::size_t i = 1; i < inputs.size(); ++i) {
    inputs[i].mi.dwFlags = (i % 2 == 1 ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP) |
                           MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  }
  Send(inputs);
  lastAt = at;
  lastTime = GetTickCount();
}

}  // namespace

void ClickAt(const vcl::TControl& control, int x, int y) {
  ClickTimes(control, x, y, 1);
}

void DoubleClickAt(const vcl::TControl& control, int x, int y) {
  ClickTimes(control, x, y, 2);
}

void Click(const vcl::TControl& control) {
  ClickAt(control, control.Width() / 2, control.Height() / 2);
}

void PressKey(const vcl::TControl& control, Key key, Modifiers modifiers) {
  Focus(HwndOf(control));
  const VirtualKey vk = ToVirtualKey(key);
  std::vector<INPUT> inputs = WithModifiers(
      modifiers, {KeyInput(vk.vk, false, vk.extended), KeyInput(vk.vk, true, vk.extended)});
  Send(inputs);
}

namespace {

std::vector<INPUT> TextKeyInputs(std::u16string_view text, Modifiers modifiers) {
  std::vector<INPUT> keys;
  // A character of the layout in use is its own key. A letter the layout
  // lacks is typed as the text another layout gives (a Unicode key event);
  // with Ctrl or Alt held, the key it sits on goes down instead, since that
  // key, not the letter, is what a shortcut is made of.
  const SHORT mapped = text.size() == 1 ? VkKeyScanW(wchar_t(text[0])) : SHORT(-1);
  const WORD russian = text.size() == 1 ? WORD(vcl::keyboard::UsLetterOfRussianLetter(text[0])) : 0;
  if (mapped != -1) {
    if ((mapped & 0x100) != 0) {
      modifiers.shift = true;
    }
    keys = {KeyInput(LOBYTE(mapped), false), KeyInput(LOBYTE(mapped), true)};
  } else if (russian != 0 && (modifiers.control || modifiers.alt)) {
    keys = {KeyInput(russian, false), KeyInput(russian, true)};
  } else {
    for (const char16_t unit : text) {
      keys.push_back(UnicodeInput(wchar_t(unit), false));
      keys.push_back(UnicodeInput(wchar_t(unit), true));
    }
  }
  return WithModifiers(modifiers, keys);
}

}  // namespace

void PressTextKey(const vcl::TControl& control, std::u16string_view text, Modifiers modifiers) {
  Focus(HwndOf(control));
  std::vector<INPUT> inputs = TextKeyInputs(text, modifiers);
  Send(inputs);
}

void AnswerSaveDialog(std::u16string_view name) {
  // The dialog runs a loop of its own on the test's thread, so a thread of
  // its own watches for it and types into it once it has the keyboard.
  testing_support::Thread([name = std::u16string(name)] {
    for (int tries = 0; tries < 1000; ++tries) {
      const HWND dialog = FindWindowW(L"#32770", L"Save As");
      if (dialog != nullptr && IsWindowVisible(dialog) && GetForegroundWindow() == dialog) {
        // A moment for the dialog to finish setting up its controls.
        Sleep(200);
        std::vector<INPUT> inputs =
            WithModifiers({.control = true}, {KeyInput('A', false), KeyInput('A', true)});
        for (const char16_t unit : name) {
          inputs.push_back(UnicodeInput(wchar_t(unit), false));
          inputs.push_back(UnicodeInput(wchar_t(unit), true));
        }
        inputs.push_back(KeyInput(VK_RETURN, false));
        inputs.push_back(KeyInput(VK_RETURN, true));
        SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
        return;
      }
      Sleep(20);
    }
  }).detach();
}

void PressTextKeys(const vcl::TControl& control, std::initializer_list<TextKey> keys) {
  Focus(HwndOf(control));
  // Queued together: a menu opened by one key runs a loop of its own, which
  // takes the keys after it from the queue.
  std::vector<INPUT> inputs;
  for (const TextKey& key : keys) {
    const std::vector<INPUT> more = TextKeyInputs(key.text, key.modifiers);
    inputs.insert(inputs.end(), more.begin(), more.end());
  }
  // A menu that took none of the keys would hold the thread for ever; it is
  // closed after a while, so the test goes on to fail on what it checks.
  std::atomic<bool> done = false;
  testing_support::Thread watchdog([&done] {
    for (int waited = 0; waited < 100 && !done; ++waited) {
      Sleep(50);
    }
    for (int level = 0; level < 3 && !done; ++level) {
      std::vector<INPUT> escape = {KeyInput(VK_ESCAPE, false), KeyInput(VK_ESCAPE, true)};
      SendInput(UINT(escape.size()), escape.data(), sizeof(INPUT));
      Sleep(100);
    }
  });
  Send(inputs);
  done = true;
  watchdog.join();
}

namespace {

void SendText(std::u16string_view text) {
  std::vector<INPUT> inputs;
  for (const char16_t unit : text) {
    // A surrogate pair is two units of one key press, each its own event.
    inputs.push_back(UnicodeInput(wchar_t(unit), false));
    inputs.push_back(UnicodeInput(wchar_t(unit), true));
  }
  Send(inputs);
}

}  // namespace

void Type(const vcl::TControl& control, std::u16string_view text) {
  Focus(HwndOf(control));
  SendText(text);
}

void TypeIntoWindow(const vcl::TForm& form, std::u16string_view text) {
  const HWND window = HwndOf(form);
  if (GetForegroundWindow() != window) {
    SetForegroundWindow(window);
    Settle();
  }
  SendText(text);
}

void SetClipboardText(std::u16string_view text) {
  if (!OpenClipboard(vcl::win32::ParkingWindow())) {
    return;
  }
  EmptyClipboard();
  if (const HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t))) {
    auto* units = static_cast<wchar_t*>(GlobalLock(data));
    std::copy(text.begin(), text.end(), units);
    units[text.size()] = L'\0';
    GlobalUnlock(data);
    if (SetClipboardData(CF_UNICODETEXT, data) == nullptr) {
      GlobalFree(data);
    }
  }
  CloseClipboard();
}

// The system's menu loop would hold the thread until a person closed the
// menu, so this sends what the system sends its window as the menu opens.
void OpenMenu(const vcl::TForm& form, int index) {
  const HWND window = HwndOf(form);
  const HMENU menu = GetSubMenu(GetMenu(window), index);
  if (menu == nullptr) {
    return;
  }
  SendMessageW(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(index, FALSE));
  Settle();
}

void Paste(const vcl::TControl& control, std::u16string_view text) {
  const HWND hwnd = HwndOf(control);
  SetClipboardText(text);
  Focus(hwnd);
  std::vector<INPUT> inputs =
      WithModifiers({.control = true}, {KeyInput('V', false), KeyInput('V', true)});
  Send(inputs);
}

std::u16string ClipboardText() {
  std::u16string text;
  if (!OpenClipboard(vcl::win32::ParkingWindow())) {
    return text;
  }
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* units = static_cast<const char16_t*>(GlobalLock(data))) {
      text = units;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

std::u16string Shown(const vcl::TControl& control) {
  return ToU16(vcl::win32::WindowText(HwndOf(control)));
}

// A click on the title bar's close button, found where the window itself
// says it is. Should a theme draw no such button, the system command the
// button sends is sent instead.
void DragBorderTo(const vcl::TForm& form, int clientWidth, int clientHeight) {
  const HWND hwnd = HwndOf(form);
  const UINT dpi = vcl::win32::DpiOf(hwnd);
  RECT frame{}, client{};
  GetWindowRect(hwnd, &frame);
  GetClientRect(hwnd, &client);
  const int width = frame.right - frame.left + vcl::win32::Scale(clientWidth, dpi) - client.right;
  const int height =
      frame.bottom - frame.top + vcl::win32::Scale(clientHeight, dpi) - client.bottom;
  // The window is told at once, as at the end of a drag.
  SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void RequestClose(const vcl::TForm& form) {
  const HWND hwnd = HwndOf(form);
  RECT frame{};
  GetWindowRect(hwnd, &frame);
  RECT button{frame.right, frame.bottom, frame.left, frame.top};
  for (LONG y = frame.top; y < std::min(frame.bottom, frame.top + 64); ++y) {
    for (LONG x = std::max(frame.left, frame.right - 96); x < frame.right; ++x) {
      if (SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) {
        button = {std::min(button.left, x), std::min(button.top, y), std::max(button.right, x),
                  std::max(button.bottom, y)};
      }
    }
  }
  if (button.left > button.right) {
    SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    Settle();
    return;
  }
  POINT middle{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
  ScreenToClient(hwnd, &middle);
  const UINT dpi = vcl::win32::DpiOf(hwnd);
  ClickAt(form, vcl::win32::Unscale(middle.x, dpi), vcl::win32::Unscale(middle.y, dpi));
}

bool DropFiles(const vcl::TControl& control, const std::vector<std::filesystem::path>& files) {
  // As the system picks the target: the window under the spot, or the
  // nearest one around it that takes files.
  HWND target = HwndOf(control);
  while (target != nullptr && (GetWindowLongPtrW(target, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) == 0) {
    target = GetAncestor(target, GA_PARENT);
  }
  if (target == nullptr || target == GetDesktopWindow()) {
    return false;
  }
  // The block the message carries: a DROPFILES header, then each name and
  // its NUL, then one more NUL.
  std::wstring names;
  for (const std::filesystem::path& file : files) {
    names += file.native();
    names += L'\0';
  }
  names += L'\0';
  const SIZE_T size = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  auto* header = static_cast<DROPFILES*>(GlobalLock(block));
  header->pFiles = sizeof(DROPFILES);
  header->fWide = TRUE;
  std::copy(names.begin(), names.end(),
            reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(header) + sizeof(DROPFILES)));
  GlobalUnlock(block);
  // The window reads the block and frees it.
  PostMessageW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0);
  Settle();
  return true;
}

bool DropAddresses(const vcl::TControl& control, const std::vector<std::string>& addresses) {
  // The system drops on a window that accepts files only what carries file
  // names: a drag holding anything else never reaches it as a drop.
  constexpr std::string_view kFile = "file:///";
  std::vector<std::filesystem::path> files;
  for (const std::string& address : addresses) {
    if (!address.starts_with(kFile)) {
      return false;
    }
    files.emplace_back(address.substr(kFile.size()));
  }
  return DropFiles(control, files);
}

// What the title bar's buttons and the task bar send the window.
void Minimize(const vcl::TForm& form) {
  SendMessageW(HwndOf(form), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  Settle();
}

void Restore(const vcl::TForm& form) {
  SendMessageW(HwndOf(form), WM_SYSCOMMAND, SC_RESTORE, 0);
  Settle();
}

void ActivateAnotherProgram() {
  // A window of no form of ours stands for another program's.
  static const HWND other = CreateWindowExW(0, L"STATIC", L"Another program", WS_OVERLAPPEDWINDOW,
                                            600, 600, 200, 100, nullptr, nullptr, nullptr, nullptr);
  ShowWindow(other, SW_SHOW);
  SetForegroundWindow(other);
  Settle();
}

void Activate(const vcl::TForm& form) {
  SetForegroundWindow(HwndOf(form));
  Settle();
}

bool RequestEndSession(bool mayAsk) {
  // As the system does: each top-level window of the program is asked, and
  // the first that says no stops the end. An end the program may not hold
  // up is a forced one.
  struct Asking {
    LPARAM flags;
    bool ends = true;
  } asking{mayAsk ? 0 : LPARAM(ENDSESSION_CRITICAL)};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        auto& state = *reinterpret_cast<Asking*>(data);
        state.ends = SendMessageW(window, WM_QUERYENDSESSION, 0, state.flags) != FALSE;
        return state.ends ? TRUE : FALSE;
      },
      reinterpret_cast<LPARAM>(&asking));
  Settle();
  return asking.ends;
}

}  // namespace testing_support
