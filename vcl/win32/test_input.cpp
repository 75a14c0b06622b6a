// The input driver of the tests on the Win32 backend: SendInput for the mouse
// and the keyboard (Unicode key events for typed text), and the real
// clipboard. Under Wine these need an X display, which CTest provides.

#include <windows.h>

#include <string>

#include "tests/support/input_driver.h"
#include "vcl/forms.h"
#include "vcl/win32/win32.h"
#include "vcl/win32/win32_form.h"

namespace testing_support {
namespace {

HWND HwndOf(const vcl::TControl& control) {
  return vcl::win32::HwndOf(&control.Peer());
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
  }
  return {0, false};
}

std::wstring WindowText(HWND hwnd) {
  std::wstring text(std::size_t(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(std::size_t(GetWindowTextW(hwnd, text.data(), int(text.size()))));
  return text;
}

std::u16string ToU16(std::wstring_view text) {
  return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

}  // namespace

void PrepareBackend() {}

void ClickAt(const vcl::TControl& control, int x, int y) {
  const HWND hwnd = HwndOf(control);
  const HWND root = GetAncestor(hwnd, GA_ROOT);
  if (GetForegroundWindow() != root) {
    SetForegroundWindow(root);
    Settle();
  }
  const UINT dpi = vcl::win32::DpiOf(hwnd);
  POINT at{vcl::win32::Scale(x, dpi), vcl::win32::Scale(y, dpi)};
  ClientToScreen(hwnd, &at);
  // Absolute mouse positions run from 0 to 65535 across the primary screen.
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  std::vector<INPUT> inputs(3);
  for (INPUT& input : inputs) {
    input.type = INPUT_MOUSE;
    input.mi.dx = LONG((at.x * 65535 + width / 2) / (width - 1));
    input.mi.dy = LONG((at.y * 65535 + height / 2) / (height - 1));
  }
  inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  Send(inputs);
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

void PressTextKey(const vcl::TControl& control, std::u16string_view text, Modifiers modifiers) {
  Focus(HwndOf(control));
  std::vector<INPUT> keys;
  // A character of the layout in use is its own key; one the layout lacks
  // (a letter of another script) comes as a Unicode key event, as an input
  // method or another layout delivers it.
  const SHORT mapped = text.size() == 1 ? VkKeyScanW(wchar_t(text[0])) : SHORT(-1);
  if (mapped != -1) {
    if ((mapped & 0x100) != 0) {
      modifiers.shift = true;
    }
    keys = {KeyInput(LOBYTE(mapped), false), KeyInput(LOBYTE(mapped), true)};
  } else {
    for (const char16_t unit : text) {
      keys.push_back(UnicodeInput(wchar_t(unit), false));
      keys.push_back(UnicodeInput(wchar_t(unit), true));
    }
  }
  std::vector<INPUT> inputs = WithModifiers(modifiers, keys);
  Send(inputs);
}

void Type(const vcl::TControl& control, std::u16string_view text) {
  Focus(HwndOf(control));
  std::vector<INPUT> inputs;
  for (const char16_t unit : text) {
    // A surrogate pair is two units of one key press, each its own event.
    inputs.push_back(UnicodeInput(wchar_t(unit), false));
    inputs.push_back(UnicodeInput(wchar_t(unit), true));
  }
  Send(inputs);
}

void Paste(const vcl::TControl& control, std::u16string_view text) {
  const HWND hwnd = HwndOf(control);
  if (OpenClipboard(vcl::win32::ParkingWindow())) {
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
  return ToU16(WindowText(HwndOf(control)));
}

// The close button sends the window the system command that closes it; the
// command is sent here directly, since where Wine draws that button depends
// on its theme.
void RequestClose(const vcl::TForm& form) {
  SendMessageW(HwndOf(form), WM_SYSCOMMAND, SC_CLOSE, 0);
  Settle();
}

}  // namespace testing_support
