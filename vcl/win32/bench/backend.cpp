// The bench's face of the Win32 backend: a typed character as the WM_CHAR
// message a key leaves once translated, sent to the control's window, and
// the bare multi-line EDIT.

#include <windows.h>

#include "bench/backend.h"
#include "vcl/win32/win32.h"

namespace bench {

void PrepareBackend() {}

void TypeCharacter(const vcl::TControl& control, char16_t character) {
  SendMessageW(vcl::win32::EnsureHwndOf(&control.Peer()), WM_CHAR, WPARAM(character), 1);
}

namespace {

HHOOK g_hook = nullptr;
void (*g_arrived)() = nullptr;

// Sees the idle key as the thread's message loop takes it from the queue,
// before any window procedure.
LRESULT CALLBACK GetMessageHook(int code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const MSG*>(lParam);
  if (code == HC_ACTION && wParam == PM_REMOVE && message->message == WM_KEYDOWN &&
      message->wParam == VK_F24 && g_arrived != nullptr) {
    g_arrived();
  }
  return CallNextHookEx(g_hook, code, wParam, lParam);
}

}  // namespace

void WatchIdleKeys(const vcl::TControl&, void (*arrived)()) {
  g_arrived = arrived;
  if (g_hook == nullptr) {
    g_hook = SetWindowsHookExW(WH_GETMESSAGE, GetMessageHook, nullptr, GetCurrentThreadId());
  }
}

void PostIdleKey(const vcl::TControl& control) {
  PostMessageW(vcl::win32::EnsureHwndOf(&control.Peer()), WM_KEYDOWN, VK_F24, 1);
}

struct BareTextArea::Parts {
  HWND edit = nullptr;
  HLOCAL staged = nullptr;
};

BareTextArea::BareTextArea(const vcl::TFont& font) : parts_(std::make_unique<Parts>()) {
  parts_->edit =
      CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                      WS_OVERLAPPEDWINDOW | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN |
                          ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_NOHIDESEL | WS_HSCROLL | WS_VSCROLL,
                      0, 0, 640, 480, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  // Shaping each line costs what the font makes it cost.
  SendMessageW(parts_->edit, WM_SETFONT, reinterpret_cast<WPARAM>(vcl::win32::FontFor(font, 96)),
               TRUE);
}

BareTextArea::~BareTextArea() {
  if (parts_->staged != nullptr) {
    LocalFree(parts_->staged);
  }
  DestroyWindow(parts_->edit);
}

void BareTextArea::Stage(std::string_view bytes) {
  const int units = MultiByteToWideChar(1252, 0, bytes.data(), int(bytes.size()), nullptr, 0);
  parts_->staged =
      LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, (std::size_t(units) + 1) * sizeof(wchar_t));
  auto* wide = static_cast<wchar_t*>(LocalLock(parts_->staged));
  MultiByteToWideChar(1252, 0, bytes.data(), int(bytes.size()), wide, units);
  LocalUnlock(parts_->staged);
}

void BareTextArea::HandOver() {
  // The control takes the buffer as its own and hands back the one it had.
  const auto old = reinterpret_cast<HLOCAL>(SendMessageW(parts_->edit, EM_GETHANDLE, 0, 0));
  SendMessageW(parts_->edit, EM_SETHANDLE, reinterpret_cast<WPARAM>(parts_->staged), 0);
  parts_->staged = nullptr;
  LocalFree(old);
}

std::uint64_t BareTextArea::HeldBytes() const {
  return std::uint64_t(GetWindowTextLengthW(parts_->edit));
}

}  // namespace bench
