#pragma once

// What the Win32 peers share: the peer behind a window handle, the window a
// control waits in before it has a parent, the screen's dots per inch, and
// the routing of a child's notifications back to the child's own peer.
//
// What this backend implements of vcl/peer.h, and how:
// - every control as a classic system control (EDIT, BUTTON, STATIC,
//   LISTBOX) or a small window class of our own (form, panel, picture), made
//   when first needed, over what every control peer does alike (control.h):
//   buttons and check boxes (buttons.cpp), labels and group boxes
//   (statics.cpp), the panel and the picture (painted.cpp), the input and
//   the document area (text_controls.cpp), the list (list_box.cpp);
// - the form (form.cpp), menus (menus.cpp), the timer (timer.cpp), the
//   application, the save dialog, message boxes and the shell
//   (application.cpp), with nothing but the DLLs Windows ships, all made
//   through factories.cpp;
// - fonts are handed on by the peers themselves (Win32Peer::EffectiveFont),
//   since a system control takes no font from its parent; only labels draw
//   a colour, answering WM_CTLCOLORSTATIC;
// - accessible names: a named control answers a screen reader with the
//   system's own object for it under that name (accessibility.cpp), and a
//   label of that caption is moved just above it for readers that look
//   there;
// - the input driver and the widget probe of the tests (test_input.cpp,
//   test_probe.cpp) use SendInput and ask the windows themselves.
// What it does not do:
// - pictures: the image and the window icons show the icon built into the
//   program (or, in a program without one, the PNG given the first time);
// - hints on a form.

#include <windows.h>

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/peer.h"

namespace vcl::win32 {

class Win32Form;

// The part of every peer that owns a window. Notifications a child sends its
// parent (WM_COMMAND, WM_CTLCOLOR*) come back here through Route, whichever
// window the system delivered them to.
class Win32Peer {
 public:
  virtual ~Win32Peer();
  Win32Peer(const Win32Peer&) = delete;
  Win32Peer& operator=(const Win32Peer&) = delete;

  // The window, or nullptr while it has not been made.
  HWND Hwnd() const { return hwnd_; }
  // The window, made first if it does not exist yet.
  virtual HWND EnsureWindow() { return hwnd_; }
  // Where children go, made first if it does not exist yet.
  virtual HWND EnsureContainer() { return EnsureWindow(); }
  // Makes the windows of this peer and of everything inside it, and of
  // everything put inside it later.
  void Realize();
  bool Realized() const { return realized_; }
  const std::vector<Win32Peer*>& Children() const { return children_; }

  // A message to this peer's own window; true when it was answered.
  virtual bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // A notification about this peer's window, sent to its parent.
  virtual bool Notify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  // Fonts are inherited: a peer without one of its own shows its parent's.
  peer::Font EffectiveFont() const;
  void SetOwnFont(const peer::Font& font);
  // Places, sizes and fonts again at the window's current dots per inch.
  virtual void Rescale();
  // Where the control was put in its parent, in 96-dpi pixels; nothing for
  // a window.
  virtual std::optional<RECT> Placed() const { return std::nullopt; }

  void Detach();

  // The name a screen reader announces for the control: the window answers
  // the reader's question for its accessible object with it
  // (AnswerAccessibleName). Some readers name a classic control by the label
  // just above it in its parent's order of windows instead, and the last
  // control given its parent is on top; so a label with this caption is
  // also moved to just above the control once both have windows.
  void SetAccessibleName(std::string_view name);
  const std::wstring& AccessibleName() const { return accessibleName_; }

  // The form this peer sits in, through its parents, or nullptr.
  Win32Form* OwningForm() const;
  // Whether `peer` is this one or sits inside it.
  bool Holds(const Win32Peer* peer) const;

  // The system control's own procedure, for what a subclassed control's
  // peer leaves to it.
  WNDPROC SystemProc() const { return systemProc_; }
  LRESULT CallSystem(UINT message, WPARAM wParam, LPARAM lParam) const;

 protected:
  Win32Peer() = default;
  void Attach(HWND hwnd);
  // Puts our window procedure in front of a system control's own.
  void Subclass();
  void SetParentPeer(Win32Peer* parent);
  Win32Peer* ParentPeer() const { return parent_; }
  virtual void ApplyFont();
  virtual void ApplyBounds() {}

  HWND hwnd_ = nullptr;
  // What was last sent to the window, so a font that did not change costs
  // nothing when a parent passes its own on.
  HFONT appliedFont_ = nullptr;
  WNDPROC systemProc_ = nullptr;
  bool realized_ = false;

 private:
  Win32Peer* parent_ = nullptr;
  std::vector<Win32Peer*> children_;
  std::optional<peer::Font> font_;
  std::wstring accessibleName_;
  void PlaceLabelAbove();
};

Win32Peer* PeerOf(HWND hwnd);
// The control's window, made first if it does not exist yet.
HWND EnsureHwndOf(peer::Control* control);
// The form a window belongs to, if it is one of ours.
Win32Form* FormOf(HWND hwnd);

// Hidden top-level window that holds controls without a parent yet, where
// every multi-line EDIT is made before it is moved to its parent, and that
// answers for the whole program (the end of the desktop session).
HWND ParkingWindow();
void SetApplicationEvents(peer::ControlEvents* events);

// Dots per inch of the window (its top-level window's), and 96-dpi pixels
// scaled to it and back.
UINT DpiOf(HWND hwnd);
int Scale(int pixels, UINT dpi);
int Unscale(int pixels, UINT dpi);
// The outer frame around a client rectangle at the given dots per inch.
RECT AdjustedFrame(RECT client, DWORD style, bool menu, DWORD exStyle, UINT dpi);

// Delivers one message the way every loop of ours does: Tab moves along the
// window's own chain, then the dialog keys, then translation and dispatch.
void Deliver(MSG& message);

// Answers a child's notification or a menu choice on behalf of the peer it
// belongs to; every window procedure of ours calls it first.
bool Route(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// Leaves a trace of an exception a window procedure had to drop, for the
// debugger's output (and Wine's debug channel), so that it does not vanish.
void TraceDroppedException(std::exception_ptr dropped) noexcept;

// Answers a screen reader's question for the window's accessible object
// (WM_GETOBJECT) with the system's object for it under `name`; false, and
// nothing answered, for an empty name or another question.
bool AnswerAccessibleName(HWND hwnd, WPARAM wParam, LPARAM lParam, const std::wstring& name,
                          LRESULT& result);

// A window procedure's body, with nothing allowed to cross back into the
// system: an exception that got this far is traced and dropped, and the
// default answer given. The layer's handlers never get here (RunHandler
// reports theirs); this is the backend's own code failing.
template <typename Body, typename Default>
LRESULT Guarded(Body&& body, Default&& byDefault) noexcept {
  try {
    return body();
  } catch (...) {
    TraceDroppedException(std::current_exception());
  }
  try {
    return byDefault();
  } catch (...) {
    return 0;
  }
}

// A function of a system DLL, or nullptr on a system without it. The DLL is
// loaded from the system folder only, on first use: the save dialog's and
// the shell's DLLs would otherwise cost every start.
HMODULE SystemLibrary(const wchar_t* dll);
template <typename Fn>
Fn SystemFunction(const wchar_t* dll, const char* name) {
  const HMODULE module = SystemLibrary(dll);
  const FARPROC found = module != nullptr ? GetProcAddress(module, name) : nullptr;
  // Through the generic function type, which converts to any other.
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(found));
}

// Window classes of our own, registered once, all on the button-face colour.
inline constexpr wchar_t kFormClass[] = L"TrelliskForm";
inline constexpr wchar_t kPanelClass[] = L"TrelliskPanel";
inline constexpr wchar_t kPictureClass[] = L"TrelliskPicture";
void RegisterClasses();
HINSTANCE Instance();

// What a control's window is made from.
struct WindowRecipe {
  const wchar_t* windowClass;
  DWORD style;
  DWORD exStyle;
  // System controls are subclassed (Win32Peer::Subclass).
  bool subclass;
  // Made in the parking window even when its parent is known, and moved.
  bool parked = false;
};
// A control's window, made in `parent` with an identifier of its own.
HWND MakeChild(const WindowRecipe& recipe, HWND parent, bool visible, const std::wstring& caption,
               const RECT& bounds);
// The one tooltip window that shows every hint, and the mouse messages it
// needs to see to know when to show one.
HWND Tooltips();
void RelayToTooltips(const MSG& message);
// A font at the given dots per inch, made once and kept for the run.
HFONT FontFor(const peer::Font& font, UINT dpi);
// The face of a font that names none, as the program gave it (fonts.cpp).
void SetDefaultFont(const peer::Font& font);
const peer::Font& DefaultFont();
std::wstring WindowText(HWND hwnd);
// How wide the window's text is, on one line, in the font.
int CaptionWidth(HWND hwnd, HFONT font);

// Menu choices arrive at the form as command identifiers.
bool MenuChosen(UINT id);
bool MenuOpening(HMENU menu);
// A key in the menu bar or an open menu matched no access letter as typed:
// on a layout without Latin letters (Russian, say) Alt with the key of F
// types a letter of its own. The item whose letter a US keyboard has on the
// same key is chosen, as a Ctrl shortcut goes by the key.
bool MenuCharacter(wchar_t typed, HMENU menu, LRESULT& result);
// A key pressed in a form's window that chooses one of its menu's items
// (peer::Shortcut): the item is chosen and the key goes no further.
bool MenuShortcut(HWND form, const MSG& key);

// The Find and Replace dialogs (find_dialog.cpp): the message loop hands
// them their keys, and their owner passes on what they report to it.
bool FindDialogMessage(MSG& message);
bool FindDialogReport(UINT message, LPARAM lParam, LRESULT& result);
// The frame moved the least way onto the work area of the monitor it is
// most on (form.cpp).
RECT KeptOnWorkArea(RECT frame);
// The modal Go To Line dialog (line_dialog.cpp) over its owner, offering
// `line`; nothing when cancelled.
std::optional<int> RunLineDialog(HWND owner, int line);

}  // namespace vcl::win32
