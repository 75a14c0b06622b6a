// The Win32 peers of the controls: native EDIT, BUTTON, STATIC and LISTBOX
// windows, and small window classes of our own for the panel and the picture.

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "text/utf16_boundary.h"
#include "vcl/win32/text.h"
#include "vcl/win32/win32.h"
#include "vcl/win32/win32_form.h"

namespace vcl::win32 {
namespace {

// What every control peer does the same way, over the peer interface it
// implements.
//
// A control keeps what it is told until its window is needed, and the
// window is then made once, in its parent, with its caption and place, as a
// dialog's controls are: under Wine every later move or reparenting of a
// window costs about a millisecond. The form makes the windows of all its
// controls before it is first shown, so a window that stays hidden makes
// none of them.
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
  // Screen readers name a classic control from the label made just before
  // it, which is how the windows make their inputs. Naming it otherwise
  // would need the accessibility library, which this backend does without.
  void SetAccessibleName(std::string_view) override {}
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

// A click, Space, or Enter through the form's default-button answer.
template <typename Base>
class Win32ButtonLike : public Win32Captioned<Base> {
 public:
  using Win32Captioned<Base>::Win32Captioned;
  bool Notify(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && this->HasEvents()) {
      this->Events().PeerClicked();
      result = 0;
      return true;
    }
    return false;
  }
};

class Win32Button final : public Win32ButtonLike<peer::Captioned> {
 public:
  Win32Button() : Win32ButtonLike({L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, true}) {}
};

class Win32CheckBox final : public Win32ButtonLike<peer::CheckBox> {
 public:
  Win32CheckBox() : Win32ButtonLike({L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0, true}) {}
  bool Checked() const override {
    return hwnd_ != nullptr ? SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED : checked_;
  }
  void SetChecked(bool checked) override {
    checked_ = checked;
    if (hwnd_ != nullptr) {
      SendMessageW(hwnd_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
  }

 protected:
  void Created() override {
    if (checked_) {
      SendMessageW(hwnd_, BM_SETCHECK, BST_CHECKED, 0);
    }
  }

 private:
  // Until the window exists; the window keeps it after that.
  bool checked_ = false;
};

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

// ---------------------------------------------------------------------------
// Text

// What the person types becomes code page text as it enters: a character the
// code page lacks becomes '?', a surrogate pair one '?'. Control characters
// (Ctrl+A, C, V, X, Z and the editing keys) go to the EDIT untouched. A
// printable character that comes with Ctrl or Alt alone held (a letter of
// another script's layout, say) belongs to a command, not to the text, and
// goes in nowhere.
class TypedText {
 public:
  // True when the character was dealt with here and must not reach the EDIT.
  bool Filter(HWND edit, WPARAM wParam) {
    const auto unit = wchar_t(wParam);
    const bool lowAfterHigh = pendingHigh_ && unit >= 0xDC00 && unit <= 0xDFFF;
    pendingHigh_ = unit >= 0xD800 && unit <= 0xDBFF;
    if (lowAfterHigh) {
      return true;  // its '?' went in with the high half
    }
    if (unit == 0x01) {
      // Ctrl+A selects everything, as on current systems; not every EDIT
      // (older ones, Wine's) does it by itself.
      SendMessageW(edit, EM_SETSEL, 0, -1);
      return true;
    }
    if (unit == 0x7F) {
      return true;  // Ctrl+Backspace on some systems: a key, never text
    }
    if (unit < 0x20) {
      return false;
    }
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    if (control != alt) {
      return true;  // AltGr (both held) types text; either alone is a command
    }
    if (text::IsRepresentable(char16_t(unit))) {
      return false;
    }
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"?"));
    return true;
  }

 private:
  bool pendingHigh_ = false;
};

// The clipboard's text, or nothing when it holds none or cannot be opened.
std::optional<std::wstring> ClipboardUnicode(HWND owner) {
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(owner)) {
    return std::nullopt;
  }
  std::wstring text;
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
      const std::size_t limit = GlobalSize(data) / sizeof(wchar_t);
      text.assign(units, std::find(units, units + limit, L'\0'));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

// What EDIT and the multi-line EDIT share: typing, pasting and IME results
// all pass through here.
template <typename Base>
class Win32TextControl : public Win32Control<Base> {
 public:
  // A multi-line EDIT sends Tab and Escape to the window it was made in as
  // dialog commands; the parking window passes Tab on and ignores Escape,
  // which would otherwise close the form.
  explicit Win32TextControl(DWORD style)
      : Win32Control<Base>(
            {L"EDIT", style | WS_TABSTOP, WS_EX_CLIENTEDGE, true, (style & ES_MULTILINE) != 0}) {}

  bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    switch (message) {
      case WM_CHAR:
        if (typed_.Filter(this->hwnd_, wParam)) {
          result = 0;
          return true;
        }
        return false;
      case WM_UNICHAR: {
        if (wParam == UNICODE_NOCHAR) {
          result = TRUE;
          return true;
        }
        std::wstring text = wParam > 0xFFFF ? std::wstring(L"?") : std::wstring(1, wchar_t(wParam));
        Prepare(text);
        SendMessageW(this->hwnd_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
        result = FALSE;
        return true;
      }
      case WM_IME_COMPOSITION:
      case WM_IME_CHAR:
        // The default handling turns a composed result into WM_CHAR messages,
        // which the filter above sees.
        result = DefWindowProcW(this->hwnd_, message, wParam, lParam);
        return true;
      case WM_PASTE: {
        std::optional<std::wstring> pasted = ClipboardUnicode(this->hwnd_);
        result = 0;
        if (!pasted) {
          return true;
        }
        std::wstring& text = *pasted;
        Prepare(text);
        SendMessageW(this->hwnd_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
        return true;
      }
      default:
        return HandleMore(message, wParam, lParam, result);
    }
  }

 protected:
  // No limit beyond the system's own maximum.
  void Created() override { SendMessageW(this->hwnd_, EM_SETLIMITTEXT, 0, 0); }
  // Shapes text for this control before it goes in.
  virtual void Prepare(std::wstring& text) const = 0;
  virtual bool HandleMore(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

 private:
  TypedText typed_;
};

class Win32Edit final : public Win32TextControl<peer::Edit> {
 public:
  Win32Edit() : Win32TextControl(ES_AUTOHSCROLL | ES_LEFT) {}
  std::string Text() const override { return Narrow(WindowText()); }
  void SetText(std::string_view text) override {
    std::wstring wide = Wide(text);
    Prepare(wide);
    SetWindowTextW(EnsureWindow(), wide.c_str());
  }

 protected:
  void Prepare(std::wstring& text) const override { CleanForInput(text); }
};

class Win32Memo final : public Win32TextControl<peer::Memo> {
  // A position past any text, which the EDIT takes as its end.
  static constexpr int kPastTheEnd = 0x7FFFFFFF;

 public:
  Win32Memo()
      : Win32TextControl(ES_MULTILINE | ES_WANTRETURN | ES_AUTOHSCROLL | ES_AUTOVSCROLL |
                         WS_HSCROLL | WS_VSCROLL) {}

  void ReadText(const std::function<void(std::string_view)>& sink) const override {
    const std::size_t length = std::size_t(Length());
    if (length == 0) {
      return;
    }
    // The EDIT's own buffer, read in place: no second copy of the document.
    const auto buffer = reinterpret_cast<HLOCAL>(SendMessageW(hwnd_, EM_GETHANDLE, 0, 0));
    if (const auto* units =
            buffer != nullptr ? static_cast<const wchar_t*>(LocalLock(buffer)) : nullptr) {
      NarrowInPieces(std::wstring_view(units, length), sink);
      LocalUnlock(buffer);
      return;
    }
    NarrowInPieces(WindowText(), sink);
  }

  // A multi-line EDIT reports no change for WM_SETTEXT; the person's edits
  // and EM_REPLACESEL it does. Changes made here report once, by hand.
  void SetText(std::string_view text) override {
    {
      Quiet quiet(*this);
      SetWindowTextW(EnsureWindow(), WideDocument(text).c_str());
    }
    Changed();
  }

  // One selection of the end and one replace, whatever the text holds: the
  // control measures and repaints only what was added. Not undoable, so the
  // undo history does not grow with the document; the person's selection
  // is put back.
  void Append(std::string_view text) override {
    {
      Quiet quiet(*this);
      const HWND hwnd = EnsureWindow();
      DWORD start = 0, end = 0;
      SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
      SendMessageW(hwnd, EM_SETSEL, kPastTheEnd, kPastTheEnd);
      // Not undoable: the undo buffer would otherwise grow with the document.
      SendMessageW(hwnd, EM_REPLACESEL, FALSE,
                   reinterpret_cast<LPARAM>(WideDocument(text).c_str()));
      SendMessageW(hwnd, EM_SETSEL, start, end);
    }
    Changed();
  }

  bool Empty() const override { return Length() == 0; }

  // The last two units, read in the control's own buffer: asking the control
  // for its lines would walk all of them.
  bool EndsWithLineBreak() const override {
    const std::size_t length = std::size_t(Length());
    if (hwnd_ == nullptr || length < 2) {
      return false;
    }
    const auto buffer = reinterpret_cast<HLOCAL>(SendMessageW(hwnd_, EM_GETHANDLE, 0, 0));
    const auto* units =
        buffer != nullptr ? static_cast<const wchar_t*>(LocalLock(buffer)) : nullptr;
    if (units == nullptr) {
      return WindowText().ends_with(L"\r\n");
    }
    const bool ends = units[length - 2] == L'\r' && units[length - 1] == L'\n';
    LocalUnlock(buffer);
    return ends;
  }

  void SetCaretLine(int line) override {
    const HWND edit = EnsureWindow();
    const LRESULT lines = SendMessageW(edit, EM_GETLINECOUNT, 0, 0);
    const WPARAM target = WPARAM(std::clamp<LRESULT>(line, 0, std::max<LRESULT>(lines - 1, 0)));
    const LRESULT at = std::max<LRESULT>(SendMessageW(edit, EM_LINEINDEX, target, 0), 0);
    SendMessageW(edit, EM_SETSEL, WPARAM(at), LPARAM(at));
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
  }

  int CaretLine() const override {
    if (hwnd_ == nullptr) {
      return 0;
    }
    DWORD start = 0;
    SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    return int(SendMessageW(hwnd_, EM_LINEFROMCHAR, start, 0));
  }

  bool Notify(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
      if (quiet_ == 0) {
        Changed();
      }
      result = 0;
      return true;
    }
    return false;
  }

 protected:
  void Prepare(std::wstring& text) const override { CleanForDocument(text); }

  // Tab moves the focus on instead of going into the text.
  bool HandleMore(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    if (message != WM_GETDLGCODE) {
      return false;
    }
    result = CallSystem(message, wParam, lParam);
    const auto* key = reinterpret_cast<const MSG*>(lParam);
    if (key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_TAB) {
      result &= ~(DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE);
    }
    result &= ~DLGC_WANTTAB;
    return true;
  }

 private:
  // A memo without a window yet holds nothing.
  int Length() const { return hwnd_ != nullptr ? GetWindowTextLengthW(hwnd_) : 0; }
  struct Quiet {
    explicit Quiet(Win32Memo& memo) : memo(memo) { ++memo.quiet_; }
    ~Quiet() { --memo.quiet_; }
    Win32Memo& memo;
  };
  void Changed() {
    if (HasEvents()) {
      Events().PeerChanged();
    }
  }
  int quiet_ = 0;
};

// A LISTBOX. Its items are kept here until its window exists, as a hidden
// window's controls are only made when it is first shown.
class Win32ListBox final : public Win32Control<peer::ListBox> {
 public:
  Win32ListBox()
      : Win32Control({L"LISTBOX",
                      LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP,
                      WS_EX_CLIENTEDGE, true}) {}

  void SetItems(const std::vector<std::string>& items) override {
    items_ = items;
    selected_ = -1;
    if (hwnd_ != nullptr) {
      Fill();
    }
  }
  int Count() const override {
    return hwnd_ != nullptr ? int(SendMessageW(hwnd_, LB_GETCOUNT, 0, 0)) : int(items_.size());
  }
  std::string Item(int index) const override {
    if (index < 0 || index >= Count()) {
      return {};
    }
    if (hwnd_ == nullptr) {
      return items_[std::size_t(index)];
    }
    const LRESULT length = SendMessageW(hwnd_, LB_GETTEXTLEN, WPARAM(index), 0);
    std::wstring text(std::size_t(std::max<LRESULT>(length, 0)) + 1, L'\0');
    const LRESULT got =
        SendMessageW(hwnd_, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::size_t(std::max<LRESULT>(got, 0)));
    return Narrow(text);
  }
  int ItemIndex() const override {
    return hwnd_ != nullptr ? int(SendMessageW(hwnd_, LB_GETCURSEL, 0, 0)) : selected_;
  }
  void SetItemIndex(int index) override {
    selected_ = index >= 0 && index < Count() ? index : -1;
    if (hwnd_ != nullptr) {
      // LB_SETCURSEL also scrolls the item into view.
      SendMessageW(hwnd_, LB_SETCURSEL, WPARAM(selected_), 0);
    }
  }

  bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    switch (message) {
      case WM_GETDLGCODE: {
        // Enter is the list's own, not the dialog's default button.
        result = CallSystem(message, wParam, lParam);
        const auto* key = reinterpret_cast<const MSG*>(lParam);
        if (key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_RETURN) {
          result |= DLGC_WANTMESSAGE;
        }
        return true;
      }
      case WM_KEYDOWN:
        if (wParam != VK_RETURN) {
          return false;
        }
        if (ItemIndex() >= 0 && HasEvents()) {
          Events().PeerItemChosen();
        }
        result = 0;
        return true;
      case WM_CHAR:
        // The Enter that chose an item is no letter to search the items for.
        if (wParam == L'\r') {
          result = 0;
          return true;
        }
        return false;
      default:
        return false;
    }
  }

  bool Notify(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
    if (message == WM_COMMAND && HIWORD(wParam) == LBN_DBLCLK) {
      if (ItemIndex() >= 0 && HasEvents()) {
        Events().PeerItemChosen();
      }
      result = 0;
      return true;
    }
    return false;
  }

 protected:
  void Created() override { Fill(); }
  // The horizontal scroll bar follows the widest item in the font, and at
  // the scale, the list now has.
  void ApplyFont() override {
    Win32Control::ApplyFont();
    if (hwnd_ != nullptr) {
      FitWidth();
    }
  }

 private:
  void Fill() {
    // One repaint for the whole list rather than one per item.
    SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
    SendMessageW(hwnd_, LB_RESETCONTENT, 0, 0);
    for (const std::string& item : items_) {
      SendMessageW(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
    }
    if (selected_ >= 0) {
      SendMessageW(hwnd_, LB_SETCURSEL, WPARAM(selected_), 0);
    }
    FitWidth();
    SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hwnd_, nullptr, TRUE);
    // The window holds them from now on.
    items_.clear();
    items_.shrink_to_fit();
  }

  // A LISTBOX scrolls sideways only as far as it is told.
  void FitWidth() {
    const HDC dc = GetDC(hwnd_);
    const HGDIOBJ before =
        SelectObject(dc, appliedFont_ != nullptr ? static_cast<HGDIOBJ>(appliedFont_)
                                                 : GetStockObject(DEFAULT_GUI_FONT));
    LONG widest = 0;
    const int count = int(SendMessageW(hwnd_, LB_GETCOUNT, 0, 0));
    std::wstring text;
    for (int i = 0; i < count; ++i) {
      text.resize(
          std::size_t(std::max<LRESULT>(SendMessageW(hwnd_, LB_GETTEXTLEN, WPARAM(i), 0), 0)) + 1);
      const LRESULT length =
          SendMessageW(hwnd_, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text.data()));
      SIZE size{};
      if (length > 0 && GetTextExtentPoint32W(dc, text.c_str(), int(length), &size)) {
        widest = std::max(widest, size.cx);
      }
    }
    SelectObject(dc, before);
    ReleaseDC(hwnd_, dc);
    // Room for the margin the list leaves before and after the text.
    const int margin = Scale(6, DpiOf(hwnd_));
    SendMessageW(hwnd_, LB_SETHORIZONTALEXTENT, WPARAM(widest > 0 ? widest + margin : 0), 0);
  }

  std::vector<std::string> items_;
  int selected_ = -1;
};

}  // namespace
}  // namespace vcl::win32

namespace vcl::peer {

std::unique_ptr<ListBox> MakeListBox() {
  return std::make_unique<win32::Win32ListBox>();
}

std::unique_ptr<Label> MakeLabel() {
  return std::make_unique<win32::Win32Label>();
}
std::unique_ptr<Edit> MakeEdit() {
  return std::make_unique<win32::Win32Edit>();
}
std::unique_ptr<Memo> MakeMemo() {
  return std::make_unique<win32::Win32Memo>();
}
std::unique_ptr<CheckBox> MakeCheckBox() {
  return std::make_unique<win32::Win32CheckBox>();
}
std::unique_ptr<Captioned> MakeGroupBox() {
  return std::make_unique<win32::Win32GroupBox>();
}
std::unique_ptr<Panel> MakePanel() {
  return std::make_unique<win32::Win32Panel>();
}
std::unique_ptr<Captioned> MakeButton() {
  return std::make_unique<win32::Win32Button>();
}
std::unique_ptr<Image> MakeImage() {
  return std::make_unique<win32::Win32Image>();
}

}  // namespace vcl::peer