#pragma once

// The Win32 peers of top-level windows and of their menu bars.

#include <span>
#include <string>
#include <vector>

#include "vcl/win32/win32.h"

namespace vcl::win32 {

class Win32MenuItem;

// The items of a menu bar or of a pop-up menu, rebuilt from the list whenever
// an item comes, goes or changes; the lists are a few items long.
class MenuContainer {
 public:
  virtual ~MenuContainer();
  void AddChild(Win32MenuItem& item);
  void RemoveChild(Win32MenuItem& item);
  void Rebuild();

 public:
  // The form whose menu bar this is, or is under; nullptr while none.
  virtual HWND Window() const = 0;

 protected:
  virtual HMENU Menu() = 0;
  virtual void Rebuilt() {}
  void ClearMenu();

 private:
  std::vector<Win32MenuItem*> children_;
};

class Win32MenuBar final : public peer::MenuBar, public MenuContainer {
 public:
  Win32MenuBar();
  ~Win32MenuBar() override;
  void Add(peer::MenuItem& item) override;
  void AttachTo(HWND form);

  HWND Window() const override { return form_; }

 protected:
  HMENU Menu() override { return bar_; }
  void Rebuilt() override;

 private:
  HMENU bar_;
  HWND form_ = nullptr;
};

class Win32Form final : public peer::Form, public Win32Peer {
 public:
  Win32Form();
  ~Win32Form() override;

  void SetEvents(peer::ControlEvents& events) override { events_ = &events; }
  void SetParent(peer::Control*) override {}
  void SetBounds(int, int, int, int) override {}
  void SetVisible(bool visible) override {
    if (visible) {
      Show();
    } else {
      Hide();
    }
  }
  bool Visible() const override;
  void SetFont(const peer::Font& font) override { SetOwnFont(font); }
  void SetCaption(std::string_view caption) override;
  std::string Caption() const override;
  void SetHint(std::string_view, bool) override {}
  void SetAccessibleName(std::string_view) override {}
  void SetFocus() override;
  bool Focused() const override;

  void SetClientSize(int width, int height) override;
  void SetPosition(int left, int top) override;
  peer::FrameRect SettleFrame() override;
  peer::FrameRect FrameOf(int clientWidth, int clientHeight) const override;
  peer::FrameRect WorkArea() const override;
  void SetStyle(const peer::FormStyle& style) override;
  void SetIconPng(std::span<const unsigned char> png) override;
  void SetMenu(peer::MenuBar& menu) override;
  void SetTabChain(const std::vector<peer::Control*>& chain) override;
  void SetAcceptFiles(bool accept) override;
  void SetOwner(peer::Form* owner) override;
  void Show() override;
  void ShowInactive() override;
  void Hide() override;

  bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

  // The control that has the focus, or will have it when the window is next
  // active.
  HWND FocusedChild() const;
  void FocusChild(HWND child);
  // A control of this window took the keyboard focus.
  void NoteFocus(HWND child) { focus_ = child; }
  // A control asked for the focus before it had a window; it gets it when
  // the window is shown.
  void FocusLater(const Win32Peer& control) { pendingFocus_ = &control; }
  bool FocusPending(const Win32Peer& control) const { return pendingFocus_ == &control; }
  // The dots per inch the system last told this window it is shown at, or 0
  // when it has told none: the system's own setting holds.
  UINT Dpi() const { return dpi_; }
  // Tab and Shift+Tab: the next control of the chain that takes the focus.
  void MoveFocus(bool backwards);
  // Escape in a window that closes on it asks the window to close, whichever
  // control has the keyboard. Returns false when the window does not.
  bool CloseOnEscape();

 protected:
  void ApplyBounds() override;

 private:
  // Until the window is first shown or its frame is asked for, its style,
  // icon and place are only kept: each change to a top-level window is a
  // round trip to the display, and the window is set up in one step here.
  void Settle();
  void StepOffOtherCopies();
  // Settles the window and makes its controls, as every showing does first.
  void PrepareToShow();
  void ApplyStyle();
  void ApplyIcon();
  bool HasEvents() const { return events_ != nullptr; }
  peer::ControlEvents& Events() const { return *events_; }
  DWORD StyleBits() const;
  DWORD ExStyleBits() const;
  HWND FocusedButton() const;
  static bool TakesTab(HWND hwnd);
  // Gives the keyboard back to the control that last had it, or else to the
  // first in the Tab chain that takes it.
  void RestoreFocus();
  void RememberFocus();
  void ChangeDpi(UINT dpi, const RECT& suggested);
  // Places the outer frame's top-left corner at this screen pixel, or as
  // near it as keeps the frame on the screen.
  void PlaceAt(int x, int y, bool keepOnScreen);

  peer::ControlEvents* events_ = nullptr;
  bool settled_ = false;
  peer::FormStyle style_;
  HWND owner_ = nullptr;
  std::vector<unsigned char> iconPng_;
  int left_ = 0, top_ = 0, clientWidth_ = 0, clientHeight_ = 0;
  // The client size set from code, below which a sizeable window never goes.
  int minWidth_ = 0, minHeight_ = 0;
  // While the window is given its size from code, no resize is reported.
  bool placing_ = false;
  std::vector<HWND> chain_;
  HWND focus_ = nullptr;
  // The window that was active before this one last became active; only
  // compared and checked, since it may be gone by now.
  HWND cameFrom_ = nullptr;
  // Only compared, and followed only once found among the window's controls:
  // the control may be gone by then.
  const Win32Peer* pendingFocus_ = nullptr;
  UINT dpi_ = 0;
};

// The names of the files a WM_DROPFILES message carries; the message's
// handle is freed.
std::vector<text::FilePath> TakeDroppedFiles(WPARAM drop);

// The program's icon at a size: the one compiled into the executable, or
// else made from the PNG bytes.
HICON AppIcon(std::span<const unsigned char> png, int size);

}  // namespace vcl::win32
