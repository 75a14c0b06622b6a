// The one tooltip window that shows every control's hint, and the mouse
// messages it is told of so it knows when to show.

#include <windows.h>

#include <commctrl.h>

#include "vcl/win32/win32.h"

namespace vcl::win32 {
namespace {

// One tooltip window for the whole program shows every hint. Not a
// function-local static: making a window sends messages, and none of them
// may arrive while a static is half made.
HWND tips = nullptr;

}  // namespace

HWND Tooltips() {
  if (tips == nullptr) {
    tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                           WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, ParkingWindow(), nullptr, Instance(),
                           nullptr);
    SendMessageW(tips, TTM_SETMAXTIPWIDTH, 0, 400);
  }
  return tips;
}

void RelayToTooltips(const MSG& message) {
  if (tips != nullptr && message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST) {
    SendMessageW(tips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&message));
  }
}

}  // namespace vcl::win32
