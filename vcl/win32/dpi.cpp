// Dots per inch: of a window, of the system, and the scaling of the
// layer's 96-dpi pixels to them.

#include <windows.h>

#include "vcl/win32/win32.h"
#include "vcl/win32/win32_form.h"

namespace vcl::win32 {

UINT DpiOf(HWND hwnd) {
  // A window the system moved to a screen of another density was told so.
  if (const Win32Form* form = FormOf(hwnd); form != nullptr && form->Dpi() != 0) {
    return form->Dpi();
  }
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto forWindow = SystemFunction<GetDpiForWindowFn>(L"user32.dll", "GetDpiForWindow");
  if (forWindow != nullptr && hwnd != nullptr) {
    if (const UINT dpi = forWindow(GetAncestor(hwnd, GA_ROOT)); dpi != 0) {
      return dpi;
    }
  }
  static const UINT system = [] {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? UINT(dpi) : 96u;
  }();
  return system;
}

int Scale(int pixels, UINT dpi) {
  return MulDiv(pixels, int(dpi), 96);
}

int Unscale(int pixels, UINT dpi) {
  return MulDiv(pixels, 96, int(dpi));
}

RECT AdjustedFrame(RECT client, DWORD style, bool menu, DWORD exStyle, UINT dpi) {
  using AdjustFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  static const auto forDpi = SystemFunction<AdjustFn>(L"user32.dll", "AdjustWindowRectExForDpi");
  if (forDpi == nullptr || forDpi(&client, style, menu, exStyle, dpi) == FALSE) {
    AdjustWindowRectEx(&client, style, menu, exStyle);
  }
  return client;
}

}  // namespace vcl::win32
