// The captioned controls that take no input: the label (a STATIC) and the
// group box (a BUTTON that holds others).

#include <windows.h>

#include <cstdint>
#include <memory>

#include "vcl/win32/control.h"
#include "vcl/win32/peers.h"

namespace vcl::win32 {
namespace {

// A group box is a BUTTON that holds others; its children's notifications
// reach their peers through the subclass procedure.
class Win32GroupBox final : public Win32Captioned<peer::Captioned> {
 public:
  Win32GroupBox()
      : Win32Captioned({L"BUTTON", BS_GROUPBOX | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, true}) {}
  // A group box paints only its frame and caption; the window behind it
  // clips its children, so the box fills its own background.
  bool Handle(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
    if (message != WM_ERASEBKGND) {
      return false;
    }
    RECT area;
    GetClientRect(hwnd_, &area);
    FillRect(reinterpret_cast<HDC>(wParam), &area, GetSysColorBrush(COLOR_BTNFACE));
    result = TRUE;
    return true;
  }
};

class Win32Label final : public Win32Captioned<peer::Label> {
 public:
  Win32Label()
      : Win32Captioned({L"STATIC", SS_LEFTNOWORDWRAP | SS_NOTIFY | SS_NOPREFIX, 0, true}) {}
  void SetHandCursor(bool hand) override { hand_ = hand; }
  void SetFont(const peer::Font& font) override {
    color_ = font.color;
    SetOwnFont(font);
  }
  // A caption is never cut short: at another scale its font need not grow
  // in proportion with the width it was given.
  int NeededWidth() const override {
    return hwnd_ != nullptr ? CaptionWidth(hwnd_, FontFor(EffectiveFont(), DpiOf(hwnd_))) : 0;
  }
  bool Handle(UINT message, WPARAM, LPARAM, LRESULT& result) override {
    if (message == WM_SETCURSOR && hand_) {
      SetCursor(LoadCursorW(nullptr, IDC_HAND));
      result = TRUE;
      return true;
    }
    return false;
  }
  bool Notify(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
    if (message == WM_COMMAND && HIWORD(wParam) == STN_CLICKED && HasEvents()) {
      Events().PeerClicked();
      result = 0;
      return true;
    }
    if (message == WM_CTLCOLORSTATIC && color_ != 0) {
      const HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, RGB((color_ >> 16) & 0xFF, (color_ >> 8) & 0xFF, color_ & 0xFF));
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
      return true;
    }
    return false;
  }

 private:
  bool hand_ = false;
  std::uint32_t color_ = 0;
};

}  // namespace

std::unique_ptr<peer::Label> NewLabel() {
  return std::make_unique<Win32Label>();
}

std::unique_ptr<peer::Captioned> NewGroupBox() {
  return std::make_unique<Win32GroupBox>();
}

}  // namespace vcl::win32
