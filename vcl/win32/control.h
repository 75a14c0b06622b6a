#pragma once

// What every control peer does the same way, over the peer interface it
// implements: its window made when first needed, its place at the scale,
// its hint and its focus.

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "vcl/peer.h"
#include "vcl/win32/text.h"
#include "vcl/win32/win32.h"
#include "vcl/win32/win32_form.h"

namespace vcl::win32 {

// What every control peer does the same way, over the peer interface it
// implements.
//
// A control keeps what it is told until its window is needed, and the
// window is then made once, in its parent, with its caption and place, as a
// dialog's controls are: under Wine every later move or reparenting of a
// window costs about a millisecond. (A recipe marked parked, the multi-line
// EDIT's, is made in the parking window and moved.) The form makes the
// windows of all its controls before it is first shown, so a window that
// stays hidden makes none of them.
template <typename Base>
class Win32Control : public Base, public Win32Peer {
 public:
  explicit Win32Control(const WindowRecipe& recipe) : recipe_(recipe) {}
  ~Win32Control() override {
    RemoveHint();
    if (hwnd_ != nullptr) {
      const HWND hwnd = hwnd_;
      Detach();
      DestroyWindow(hwnd);
    }
  }

  HWND EnsureWindow() override {
    if (hwnd_ == nullptr) {
      Create();
    }
    return hwnd_;
  }

  void SetEvents(peer::ControlEvents& events) override { events_ = &events; }
  void SetParent(peer::Control* parent) override {
    auto* container = dynamic_cast<Win32Peer*>(parent);
    SetParentPeer(container);
    if (hwnd_ != nullptr) {
      ::SetParent(hwnd_, container != nullptr ? container->EnsureContainer() : ParkingWindow());
      Rescale();
      RefreshHint();
    } else if (container != nullptr && container->Realized()) {
      Realize();
    }
  }
  void SetBounds(int left, int top, int width, int height) override {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    ApplyBounds();
  }
  void SetVisible(bool visible) override {
    visible_ = visible;
    if (hwnd_ != nullptr) {
      ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
    }
  }
  bool Visible() const override { return visible_; }
  std::optional<RECT> Placed() const override {
    return RECT{left_, top_, left_ + width_, top_ + height_};
  }
  void SetFont(const peer::Font& font) override { SetOwnFont(font); }
  void SetHint(std::string_view hint, bool show) override {
    hint_ = Wide(hint);
    showHint_ = show;
    RefreshHint();
  }
  void SetAccessibleName(std::string_view name) override { Win32Peer::SetAccessibleName(name); }
  void SetFocus() override;
  bool Focused() const override;

 protected:
  peer::ControlEvents& Events() const { return *events_; }
  bool HasEvents() const { return events_ != nullptr; }

  // The window's text, or nothing while it has no window.
  std::wstring WindowText() const {
    return hwnd_ != nullptr ? win32::WindowText(hwnd_) : std::wstring();
  }
  // Settings the system control needs once its window exists.
  virtual void Created() {}
  // The width the control's content needs on the screen, in screen pixels
  // at its current font; 0 when it needs no more than it was given.
  virtual int NeededWidth() const { return 0; }

  // The text the window is made with, and shows from then on.
  void SetWindowCaption(std::string_view caption) {
    caption_ = Wide(caption);
    if (hwnd_ != nullptr) {
      SetWindowTextW(hwnd_, caption_.c_str());
      // A label is as wide as its caption needs.
      ApplyBounds();
    }
  }
  std::string WindowCaption() const { return Narrow(hwnd_ != nullptr ? WindowText() : caption_); }

  void ApplyBounds() override {
    if (hwnd_ == nullptr) {
      return;
    }
    const RECT bounds = ScaledBounds(DpiOf(hwnd_));
    if (EqualRect(&bounds, &appliedBounds_)) {
      return;
    }
    appliedBounds_ = bounds;
    SetWindowPos(hwnd_, nullptr, bounds.left, bounds.top, bounds.right - bounds.left,
                 bounds.bottom - bounds.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }

 private:
  // Each edge is scaled and rounded on its own, so controls that touch at
  // 96 dpi still touch and none overlaps that did not.
  RECT ScaledBounds(UINT dpi) const {
    RECT bounds{Scale(left_, dpi), Scale(top_, dpi), Scale(left_ + width_, dpi),
                Scale(top_ + height_, dpi)};
    KeepThinOverlaps(bounds, dpi);
    bounds.right = std::max<LONG>(bounds.right, bounds.left + NeededWidth());
    return bounds;
  }

  // Where a sibling placed over this control covers a strip of its edge at
  // 96 dpi (two group boxes sharing a border line), the strip keeps its
  // width in screen pixels instead of growing with the scale: the edge's
  // frame lines are a pixel wide at any scale and would vanish under it.
  void KeepThinOverlaps(RECT& bounds, UINT dpi) const {
    const Win32Peer* parent = ParentPeer();
    if (parent == nullptr) {
      return;
    }
    const RECT mine{left_, top_, left_ + width_, top_ + height_};
    bool above = false;
    for (const Win32Peer* sibling : parent->Children()) {
      if (sibling == this) {
        above = true;  // the later siblings are the ones on top
        continue;
      }
      const std::optional<RECT> other = sibling->Placed();
      if (!above || !other) {
        continue;
      }
      RECT shared;
      if (!IntersectRect(&shared, &mine, &*other)) {
        continue;
      }
      const int wide = shared.right - shared.left;
      const int high = shared.bottom - shared.top;
      if (high < wide && mine.top < other->top && mine.bottom < other->bottom) {
        bounds.bottom = std::min<LONG>(bounds.bottom, Scale(other->top, dpi) + high);
      } else if (high < wide && mine.bottom > other->bottom && mine.top > other->top) {
        bounds.top = std::max<LONG>(bounds.top, Scale(other->bottom, dpi) - high);
      } else if (wide < high && mine.left < other->left && mine.right < other->right) {
        bounds.right = std::min<LONG>(bounds.right, Scale(other->left, dpi) + wide);
      } else if (wide < high && mine.right > other->right && mine.left > other->left) {
        bounds.left = std::max<LONG>(bounds.left, Scale(other->right, dpi) - wide);
      }
    }
  }

  void Create() {
    Win32Peer* parent = ParentPeer();
    const HWND home =
        parent != nullptr && !recipe_.parked ? parent->EnsureContainer() : ParkingWindow();
    appliedBounds_ = ScaledBounds(DpiOf(home));
    Attach(MakeChild(recipe_, home, visible_, caption_, appliedBounds_));
    if (hwnd_ == nullptr) {
      return;
    }
    if (recipe_.subclass) {
      Subclass();
    }
    if (home == ParkingWindow() && parent != nullptr) {
      ::SetParent(hwnd_, parent->EnsureContainer());
    }
    KeepStackingOrder();
    Created();
    ApplyFont();
    ApplyBounds();
    RefreshHint();
  }

  // Siblings stack in the order they were given their parent, the later
  // one on top, whatever the order their windows were made in: overlapping
  // controls paint by it. A new child window goes to the bottom, so the form
  // makes them last first and this moves nothing then.
  void KeepStackingOrder() {
    const Win32Peer* parent = ParentPeer();
    if (parent == nullptr) {
      return;
    }
    bool earlierMade = false;
    bool passed = false;
    HWND below = HWND_TOP;  // the nearest later sibling, which stays above
    for (const Win32Peer* sibling : parent->Children()) {
      if (sibling == this) {
        passed = true;
      } else if (sibling->Hwnd() != nullptr) {
        if (!passed) {
          earlierMade = true;
        } else if (below == HWND_TOP) {
          below = sibling->Hwnd();
        }
      }
    }
    // A window moved in from the parking window arrives on top.
    if (earlierMade || recipe_.parked) {
      SetWindowPos(hwnd_, below, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }

  TTTOOLINFOW ToolInfo() {
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    // The message loop relays the mouse to the tooltip, which would otherwise
    // subclass the control and cost every one of its messages a lookup.
    info.uFlags = TTF_IDISHWND;
    info.hwnd = GetParent(hwnd_);
    info.uId = reinterpret_cast<UINT_PTR>(hwnd_);
    info.hinst = Instance();
    info.lpszText = hint_.data();
    return info;
  }
  void RemoveHint() {
    if (hintAdded_ && hwnd_ != nullptr) {
      TTTOOLINFOW info = ToolInfo();
      SendMessageW(Tooltips(), TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
    hintAdded_ = false;
  }
  // A hint that is not shown has no tool at all, so nothing pops up.
  void RefreshHint() {
    RemoveHint();
    if (showHint_ && !hint_.empty() && hwnd_ != nullptr) {
      TTTOOLINFOW info = ToolInfo();
      hintAdded_ = SendMessageW(Tooltips(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)) != 0;
    }
  }

  WindowRecipe recipe_;
  std::wstring caption_;
  RECT appliedBounds_{};
  peer::ControlEvents* events_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  std::wstring hint_;
  bool showHint_ = false;
  bool hintAdded_ = false;
};

template <typename Base>
void Win32Control<Base>::SetFocus() {
  if (hwnd_ == nullptr) {
    if (Win32Form* form = OwningForm()) {
      form->FocusLater(*this);
    }
  } else if (Win32Form* form = FormOf(hwnd_)) {
    form->FocusChild(hwnd_);
  }
}

template <typename Base>
bool Win32Control<Base>::Focused() const {
  if (hwnd_ == nullptr) {
    const Win32Form* form = OwningForm();
    return form != nullptr && form->FocusPending(*this);
  }
  const Win32Form* form = FormOf(hwnd_);
  return form != nullptr && form->FocusedChild() == hwnd_;
}

// A control whose caption is its window's text.
template <typename Base>
class Win32Captioned : public Win32Control<Base> {
 public:
  using Win32Control<Base>::Win32Control;
  void SetCaption(std::string_view caption) override { this->SetWindowCaption(caption); }
  std::string Caption() const override { return this->WindowCaption(); }
};

}  // namespace vcl::win32
