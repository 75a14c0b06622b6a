// The widget probe of the tests on the Win32 backend: what the windows
// themselves hold, asked of the windows.

#include <windows.h>
// The system headers below need <windows.h> first.
#include <oleacc.h>

#include <cstdlib>
#include <string>

#include "tests/support/widget_probe.h"
#include "text/utf8.h"
#include "vcl/win32/text.h"
#include "vcl/win32/win32.h"

namespace testing_support {
namespace {

HWND HwndOf(const vcl::TControl& control) {
  return vcl::win32::EnsureHwndOf(&control.Peer());
}

// The colour message a control sends its parent before drawing its text.
UINT ColorMessageOf(HWND hwnd) {
  // A class name longer than 15 characters arrives cut short, matches neither comparison below and
  // so falls through to WM_CTLCOLORSTATIC.
  wchar_t name[16] = {};
  GetClassNameW(hwnd, name, 16);
  if (lstrcmpiW(name, L"EDIT") == 0) {
    return WM_CTLCOLOREDIT;
  }
  if (lstrcmpiW(name, L"BUTTON") == 0) {
    // The button type is a number in the low style bits, not a set of flags, so it is masked out
    // and compared whole. Check boxes and group boxes ask their parent with WM_CTLCOLORSTATIC, as
    // labels do.
    const LONG_PTR type = GetWindowLongPtrW(hwnd, GWL_STYLE) & BS_TYPEMASK;
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
      return WM_CTLCOLORBTN;
    }
  }
  return WM_CTLCOLORSTATIC;
}

}  // namespace

NativeRect NativeBounds(const vcl::TControl& control) {
  const HWND hwnd = HwndOf(control);
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  // GetWindowRect answers in screen coordinates. Passing the RECT as two points moves both corners
  // into the parent's client area, which is what a control's position is relative to.
  MapWindowPoints(HWND_DESKTOP, GetParent(hwnd), reinterpret_cast<POINT*>(&rect), 2);
  const UINT dpi = vcl::win32::DpiOf(hwnd);
  // Back to 96-dpi units: at 144 dpi, 150 pixels become 100.
  return {vcl::win32::Unscale(rect.left, dpi), vcl::win32::Unscale(rect.top, dpi),
          vcl::win32::Unscale(rect.right - rect.left, dpi),
          vcl::win32::Unscale(rect.bottom - rect.top, dpi)};
}

NativeFont NativeFontOf(const vcl::TControl& control) {
  const HWND hwnd = HwndOf(control);
  const auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
  LOGFONTW logical{};
  // A null WM_GETFONT answer means the system font, which has no handle to examine; the probe then
  // returns a default NativeFont.
  if (font == nullptr || GetObjectW(font, sizeof logical, &logical) == 0) {
    return {};
  }
  const HDC dc = GetDC(hwnd);
  const HGDIOBJ before = SelectObject(dc, font);
  // A fixed-pitch font gives "i" and "W" the same advance, so equal widths mark it as one.
  SIZE narrow{}, wide{};
  GetTextExtentPoint32W(dc, L"i", 1, &narrow);
  GetTextExtentPoint32W(dc, L"W", 1, &wide);
  SelectObject(dc, before);
  ReleaseDC(hwnd, dc);
  // lfHeight is negative when it gives the character height, hence the absolute value: -18 at 144
  // dpi reads as 12.
  return {vcl::win32::Unscale(std::abs(logical.lfHeight), vcl::win32::DpiOf(hwnd)),
          logical.lfWeight >= FW_BOLD, narrow.cx == wide.cx};
}

std::string NativeCaption(const vcl::TControl& control) {
  return vcl::win32::Narrow(vcl::win32::WindowText(HwndOf(control)));
}

NativeSelection NativeSelectionOf(const vcl::TControl& control) {
  DWORD start = 0, end = 0;
  // The pointers receive full 32-bit positions; the message's return value has only 16 bits for
  // each.
  SendMessageW(HwndOf(control), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  return {int(start), int(end)};
}

std::uint32_t NativeTextColor(const vcl::TControl& control) {
  const HWND hwnd = HwndOf(control);
  const HDC dc = GetDC(hwnd);
  // Puts the control's own question to its parent; the answer is the text colour left on this DC,
  // so it must be read before the release.
  SendMessageW(GetParent(hwnd), ColorMessageOf(hwnd), reinterpret_cast<WPARAM>(dc),
               reinterpret_cast<LPARAM>(hwnd));
  const COLORREF color = GetTextColor(dc);
  ReleaseDC(hwnd, dc);
  // COLORREF keeps red in the lowest byte; the result is 0xRRGGBB, so pure red 0x0000FF becomes
  // 0xFF0000.
  return (std::uint32_t(GetRValue(color)) << 16) | (std::uint32_t(GetGValue(color)) << 8) |
         GetBValue(color);
}

int NativeScrollWidth(const vcl::TControl& control) {
  const HWND hwnd = HwndOf(control);
  RECT client{};
  GetClientRect(hwnd, &client);
  SCROLLINFO bar{};
  bar.cbSize = sizeof bar;
  bar.fMask = SIF_RANGE | SIF_PAGE;
  // Without a range to scroll the bar is hidden and all there is shows.
  if ((GetWindowLongW(hwnd, GWL_STYLE) & WS_HSCROLL) == 0 || !GetScrollInfo(hwnd, SB_HORZ, &bar) ||
      bar.nPage == 0 || bar.nMax < int(bar.nPage)) {
    return int(client.right);
  }
  // nMax is inclusive: 0 to 99 with a page of 50 gives 100, while a page of 100 takes the branch
  // above.
  return bar.nMax + 1;
}

std::string HeardName(const vcl::TControl& control) {
  IAccessible* accessible = nullptr;
  // The interface's identity from the header: the import library's copy of
  // IID_IAccessible is not the interface's.
  if (FAILED(AccessibleObjectFromWindow(HwndOf(control), DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&accessible)))) {
    return {};
  }
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  const HRESULT result = accessible->get_accName(self, &name);
  accessible->Release();
  std::string heard;
  // S_FALSE also counts as success but means there is no name, so SUCCEEDED would be too wide a
  // test.
  if (result == S_OK && name != nullptr) {
    heard = text::Utf16ToUtf8(
        std::u16string_view(reinterpret_cast<const char16_t*>(name), SysStringLen(name)));
  }
  SysFreeString(name);
  return heard;
}

}  // namespace testing_support
