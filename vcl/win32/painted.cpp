// The controls that paint themselves, on window classes of our own: the
// bevelled panel and the picture.

#include <windows.h>

#include <memory>
#include <span>

#include "vcl/win32/control.h"
#include "vcl/win32/peers.h"

namespace vcl::win32 {
namespace {

// A control on a window class of our own, which draws it all itself.
template <typename Base>
class Win32Painted : public Win32Control<Base> {
 public:
  using Win32Control<Base>::Win32Control;
  bool Handle(UINT message, WPARAM, LPARAM, LRESULT& result) override {
    if (message != WM_PAINT) {
      return false;
    }
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(this->hwnd_, &paint);
    Paint(dc);
    EndPaint(this->hwnd_, &paint);
    result = 0;
    return true;
  }

 protected:
  virtual void Paint(HDC dc) = 0;
  // What it shows has changed; nothing to do before its window exists.
  void Repaint() {
    if (this->hwnd_ != nullptr) {
      InvalidateRect(this->hwnd_, nullptr, TRUE);
    }
  }
};

class Win32Panel final : public Win32Painted<peer::Panel> {
 public:
  Win32Panel() : Win32Painted({kPanelClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, false}) {}
  void SetBevels(peer::Bevel outer, peer::Bevel inner) override {
    outer_ = outer;
    inner_ = inner;
    Repaint();
  }

 protected:
  void Paint(HDC dc) override {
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
  }

 private:
  peer::Bevel outer_ = peer::Bevel::Raised;
  peer::Bevel inner_ = peer::Bevel::None;
};

class Win32Image final : public Win32Painted<peer::Image> {
 public:
  Win32Image() : Win32Painted({kPictureClass, 0, 0, false}) {}
  void SetPicturePng(std::span<const unsigned char> png) override {
    png_ = png;
    Repaint();
  }

 protected:
  void Paint(HDC dc) override {
    if (png_.empty()) {
      return;
    }
    const int size = Scale(32, DpiOf(hwnd_));
    if (const HICON icon = AppIcon(png_, size)) {
      DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    }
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
