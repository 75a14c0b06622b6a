// The controls that paint themselves, on window classes of our own: the
// bevelled panel and the picture.

#include <windows.h>

#include <memory>
#include <span>

#include "vcl/win32/control.h"
#include "vcl/win32/peers.h"

namespace vcl::win32 {
namespace {

class Win32Panel final : public Win32Control<peer::Panel> {
 public:
  Win32Panel() : Win32Control({kPanelClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, false}) {}
  void SetBevels(peer::Bevel outer, peer::Bevel inner) override {
    outer_ = outer;
    inner_ = inner;
    if (hwnd_ != nullptr) {
      InvalidateRect(hwnd_, nullptr, TRUE);
    }
  }
  bool Handle(UINT message, WPARAM, LPARAM, LRESULT& result) override {
    if (message != WM_PAINT) {
      return false;
    }
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(hwnd_, &paint);
    RECT area;
    GetClientRect(hwnd_, &area);
    // One line each, the raised one light above and left, the lowered one dark.
    for (const peer::Bevel bevel : {outer_, inner_}) {
      if (bevel != peer::Bevel::None) {
        DrawEdge(dc, &area, bevel == peer::Bevel::Raised ? BDR_RAISEDINNER : BDR_SUNKENOUTER,
                 BF_RECT);
        InflateRect(&area, -1, -1);
      }
    }
    EndPaint(hwnd_, &paint);
    result = 0;
    return true;
  }

 private:
  peer::Bevel outer_ = peer::Bevel::Raised;
  peer::Bevel inner_ = peer::Bevel::None;
};

class Win32Image final : public Win32Control<peer::Image> {
 public:
  Win32Image() : Win32Control({kPictureClass, 0, 0, false}) {}
  void SetPicturePng(std::span<const unsigned char> png) override {
    png_ = png;
    if (hwnd_ != nullptr) {
      InvalidateRect(hwnd_, nullptr, TRUE);
    }
  }
  bool Handle(UINT message, WPARAM, LPARAM, LRESULT& result) override {
    if (message != WM_PAINT) {
      return false;
    }
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(hwnd_, &paint);
    if (!png_.empty()) {
      const int size = Scale(32, DpiOf(hwnd_));
      if (const HICON icon = AppIcon(png_, size)) {
        DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
      }
    }
    EndPaint(hwnd_, &paint);
    result = 0;
    return true;
  }

 private:
  std::span<const unsigned char> png_;
};

}  // namespace

std::unique_ptr<peer::Panel> NewPanel() {
  return std::make_unique<Win32Panel>();
}

std::unique_ptr<peer::Image> NewImage() {
  return std::make_unique<Win32Image>();
}

}  // namespace vcl::win32
