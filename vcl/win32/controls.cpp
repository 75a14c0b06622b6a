// The Win32 peers of the controls: native EDIT, BUTTON and STATIC windows,
// and small window classes of our own for the panel and the picture.

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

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

  // The text the window is made with, and shows from then on.
  void SetWindowCaption(std::string_view caption) {
    caption_ = Wide(caption);
    if (hwnd_ != nullptr) {
      SetWindowTextW(hwnd_, caption_.c_str());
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
  RECT ScaledBounds(UINT dpi) const {
    return RECT{Scale(left_, dpi), Scale(top_, dpi), Scale(left_ + width_, dpi),
                Scale(top_ + height_, dpi)};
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
  if (Win32Form* form = FormOf(hwnd_)) {
    form->FocusChild(hwnd_);
  }
}

template <typename Base>
bool Win32Control<Base>::Focused() const {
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
    if (unit < 0x20) {
      return false;
    }
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    if (control != alt) {
      return true;  // AltGr (both held) types text; either alone is a command
    }
    if (Representable(unit)) {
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
        Sanitize(text);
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
        Sanitize(text);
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
  // Shapes pasted text for this control before it goes in.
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
  // A single line: what stands before the first line break.
  void Prepare(std::wstring& text) const override {
    if (const std::size_t at = FirstBreak(text); at != std::wstring::npos) {
      text.resize(at);
    }
  }
};

class Win32Memo final : public Win32TextControl<peer::Memo> {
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

  void Append(std::string_view text) override {
    {
      Quiet quiet(*this);
      const HWND hwnd = EnsureWindow();
      DWORD start = 0, end = 0;
      SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
      const int length = GetWindowTextLengthW(hwnd);
      SendMessageW(hwnd, EM_SETSEL, length, length);
      // Not undoable: the undo buffer would otherwise grow with the document.
      SendMessageW(hwnd, EM_REPLACESEL, FALSE,
                   reinterpret_cast<LPARAM>(WideDocument(text).c_str()));
      SendMessageW(hwnd, EM_SETSEL, start, end);
    }
    Changed();
  }

  bool Empty() const override { return Length() == 0; }

  // Every break is CR LF, so the text ends with one exactly when its last
  // line starts at its end.
  bool EndsWithLineBreak() const override {
    const LRESULT lines = hwnd_ != nullptr ? SendMessageW(hwnd_, EM_GETLINECOUNT, 0, 0) : 0;
    if (lines < 2) {
      return false;
    }
    return SendMessageW(hwnd_, EM_LINEINDEX, WPARAM(lines - 1), 0) == Length();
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
  void Prepare(std::wstring& text) const override { NormalizeBreaks(text); }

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

}  // namespace
}  // namespace vcl::win32

namespace vcl::peer {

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