// The Win32 peers of our controls: native EDIT, BUTTON and STATIC windows,
// and small window classes of our own for forms, panels and the picture.
//
// A control's window is made at once, inside a hidden parking window, and
// moves to its real parent when the layer gives it one. Some system controls
// keep sending notifications to the window they were made in, so every window
// procedure of ours routes a child's notification to the child's own peer by
// its handle, wherever it arrives.

#include <windows.h>
// The system headers below need <windows.h> first.
#include <commctrl.h>

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "vcl/win32/text.h"
#include "vcl/win32/win32.h"
#include "vcl/win32/win32_form.h"

namespace vcl::win32 {
namespace {

constexpr wchar_t kPeerProperty[] = L"TrelliskPeer";
constexpr wchar_t kFormClass[] = L"TrelliskForm";
constexpr wchar_t kPanelClass[] = L"TrelliskPanel";
constexpr wchar_t kPictureClass[] = L"TrelliskPicture";
constexpr wchar_t kParkingClass[] = L"TrelliskParking";

peer::ControlEvents* applicationEvents = nullptr;
// Set once the parking window exists; its own creation messages come before.
HWND parking = nullptr;

// Controls get identifiers of their own, above those of the menus and of the
// dialog commands (IDOK, IDCANCEL), so a command that arrives without a
// window handle still finds its control.
UINT nextControlId = 0x4000;
std::unordered_map<UINT, Win32Peer*>& ControlsById() {
  static std::unordered_map<UINT, Win32Peer*> controls;
  return controls;
}

HINSTANCE Instance() {
  return GetModuleHandleW(nullptr);
}

template <typename Fn>
Fn UserFunction(const char* name) {
  const FARPROC found = GetProcAddress(GetModuleHandleW(L"user32.dll"), name);
  // Through the generic function type, which converts to any other.
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(found));
}

LRESULT CALLBACK OwnWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

void RegisterClasses() {
  static const bool registered = [] {
    for (const wchar_t* name : {kFormClass, kPanelClass, kPictureClass, kParkingClass}) {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = OwnWindowProc;
      wc.hInstance = Instance();
      wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
      wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
      wc.lpszClassName = name;
      RegisterClassExW(&wc);
    }
    return true;
  }();
  (void)registered;
}

LRESULT CALLBACK OwnWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return Guarded(
      [&]() -> LRESULT {
        LRESULT result = 0;
        if (Route(message, wParam, lParam, result)) {
          return result;
        }
        Win32Peer* peer = PeerOf(hwnd);
        if (peer != nullptr && message == WM_NCDESTROY) {
          peer->Detach();
        } else if (peer != nullptr && peer->Handle(message, wParam, lParam, result)) {
          return result;
        }
        if (hwnd == parking && parking != nullptr && applicationEvents != nullptr) {
          if (message == WM_QUERYENDSESSION) {
            return applicationEvents->PeerCloseRequested() ? TRUE : FALSE;
          }
          if (message == WM_NEXTDLGCTL) {
            // A multi-line EDIT asks the window it was made in to move the
            // focus on; that is the form it now sits in.
            const HWND root = GetAncestor(GetFocus(), GA_ROOT);
            return root != nullptr && root != hwnd ? SendMessageW(root, message, wParam, lParam)
                                                   : 0;
          }
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
      },
      [&] { return DefWindowProcW(hwnd, message, wParam, lParam); });
}

LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR) {
  return Guarded(
      [&]() -> LRESULT {
        LRESULT result = 0;
        if (Route(message, wParam, lParam, result)) {
          return result;
        }
        Win32Peer* peer = PeerOf(hwnd);
        if (message == WM_NCDESTROY) {
          RemoveWindowSubclass(hwnd, SubclassProc, 0);
          if (peer != nullptr) {
            peer->Detach();
          }
        } else if (peer != nullptr && peer->Handle(message, wParam, lParam, result)) {
          return result;
        }
        return DefSubclassProc(hwnd, message, wParam, lParam);
      },
      [&] { return DefSubclassProc(hwnd, message, wParam, lParam); });
}

// The font cache: a handful of fonts, made once each and kept for the run.
HFONT FontFor(const peer::Font& font, UINT dpi) {
  static std::map<std::tuple<std::string, int, bool, UINT>, HFONT> fonts;
  const std::string name = font.name.empty() ? std::string("MS Sans Serif") : font.name;
  const auto key = std::make_tuple(name, font.height, font.bold, dpi);
  auto [it, inserted] = fonts.try_emplace(key, nullptr);
  if (inserted) {
    LOGFONTW log{};
    log.lfHeight = Scale(font.height, dpi);
    log.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    log.lfCharSet = ANSI_CHARSET;
    log.lfOutPrecision = OUT_DEFAULT_PRECIS;
    log.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    log.lfQuality = DEFAULT_QUALITY;
    log.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    const std::wstring face = Wide(name);
    face.copy(log.lfFaceName, LF_FACESIZE - 1);
    it->second = CreateFontIndirectW(&log);
  }
  return it->second;
}

HWND MakeChild(const wchar_t* windowClass, DWORD style, DWORD exStyle) {
  RegisterClasses();
  const UINT id = nextControlId++;
  return CreateWindowExW(exStyle, windowClass, L"", style | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                         0, 0, 0, 0, ParkingWindow(), reinterpret_cast<HMENU>(UINT_PTR(id)),
                         Instance(), nullptr);
}

// One tooltip window for the whole program shows every hint.
HWND Tooltips() {
  // Not a function-local static: making a window sends messages, and none
  // of them may arrive while a static is half made.
  static HWND tips = nullptr;
  if (tips == nullptr) {
    tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                           WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, ParkingWindow(), nullptr, Instance(),
                           nullptr);
    SendMessageW(tips, TTM_SETMAXTIPWIDTH, 0, 400);
  }
  return tips;
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared pieces

Win32Peer::~Win32Peer() {
  SetParentPeer(nullptr);
  for (Win32Peer* child : children_) {
    child->parent_ = nullptr;
  }
}

bool Win32Peer::Handle(UINT, WPARAM, LPARAM, LRESULT&) {
  return false;
}

bool Win32Peer::Notify(UINT, WPARAM, LPARAM, LRESULT&) {
  return false;
}

void Win32Peer::Attach(HWND hwnd) {
  hwnd_ = hwnd;
  if (hwnd_ != nullptr) {
    SetPropW(hwnd_, kPeerProperty, this);
    const UINT id = UINT(GetWindowLongPtrW(hwnd_, GWLP_ID));
    if (id >= 0x4000 && (GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_CHILD) != 0) {
      ControlsById()[id] = this;
    }
  }
}

void Win32Peer::Detach() {
  if (hwnd_ != nullptr) {
    RemovePropW(hwnd_, kPeerProperty);
    ControlsById().erase(UINT(GetWindowLongPtrW(hwnd_, GWLP_ID)));
  }
  hwnd_ = nullptr;
}

void Win32Peer::SetParentPeer(Win32Peer* parent) {
  if (parent_ != nullptr) {
    std::erase(parent_->children_, this);
  }
  parent_ = parent;
  if (parent_ != nullptr) {
    parent_->children_.push_back(this);
  }
}

peer::Font Win32Peer::EffectiveFont() const {
  if (font_) {
    return *font_;
  }
  return parent_ != nullptr ? parent_->EffectiveFont() : peer::Font{};
}

void Win32Peer::SetOwnFont(const peer::Font& font) {
  font_ = font;
  Rescale();
}

void Win32Peer::ApplyFont() {
  if (hwnd_ != nullptr) {
    SendMessageW(hwnd_, WM_SETFONT,
                 reinterpret_cast<WPARAM>(FontFor(EffectiveFont(), DpiOf(hwnd_))), TRUE);
  }
}

void Win32Peer::Rescale() {
  ApplyFont();
  ApplyBounds();
  for (Win32Peer* child : children_) {
    child->Rescale();
  }
}

Win32Peer* PeerOf(HWND hwnd) {
  return hwnd != nullptr ? static_cast<Win32Peer*>(GetPropW(hwnd, kPeerProperty)) : nullptr;
}

HWND HwndOf(const peer::Control* control) {
  const auto* peer = dynamic_cast<const Win32Peer*>(control);
  return peer != nullptr ? peer->Hwnd() : nullptr;
}

Win32Form* FormOf(HWND hwnd) {
  return hwnd != nullptr ? dynamic_cast<Win32Form*>(PeerOf(GetAncestor(hwnd, GA_ROOT))) : nullptr;
}

HWND ParkingWindow() {
  if (parking == nullptr) {
    RegisterClasses();
    parking = CreateWindowExW(WS_EX_TOOLWINDOW, kParkingClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                              nullptr, Instance(), nullptr);
  }
  return parking;
}

void SetApplicationEvents(peer::ControlEvents* events) {
  applicationEvents = events;
}

UINT DpiOf(HWND hwnd) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto forWindow = UserFunction<GetDpiForWindowFn>("GetDpiForWindow");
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
  static const auto forDpi = UserFunction<AdjustFn>("AdjustWindowRectExForDpi");
  if (forDpi == nullptr || forDpi(&client, style, menu, exStyle, dpi) == FALSE) {
    AdjustWindowRectEx(&client, style, menu, exStyle);
  }
  return client;
}

bool Route(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_COMMAND: {
      if (lParam != 0) {
        Win32Peer* child = PeerOf(reinterpret_cast<HWND>(lParam));
        return child != nullptr && child->Notify(message, wParam, lParam, result);
      }
      if (HIWORD(wParam) == 0 && MenuChosen(LOWORD(wParam))) {
        result = 0;
        return true;
      }
      const auto control = ControlsById().find(LOWORD(wParam));
      return control != ControlsById().end() &&
             control->second->Notify(message, wParam, lParam, result);
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN: {
      Win32Peer* child = PeerOf(reinterpret_cast<HWND>(lParam));
      return child != nullptr && child->Notify(message, wParam, lParam, result);
    }
    case WM_INITMENUPOPUP:
      if (HIWORD(lParam) == 0 && MenuOpening(reinterpret_cast<HMENU>(wParam))) {
        result = 0;
        return true;
      }
      return false;
    default:
      return false;
  }
}

namespace {

// ---------------------------------------------------------------------------
// Controls

// What every control peer does the same way, over the peer interface it
// implements.
template <typename Base>
class Win32Control : public Base, public Win32Peer {
 public:
  explicit Win32Control(HWND hwnd, bool subclass = true) {
    Attach(hwnd);
    if (subclass && hwnd_ != nullptr) {
      SetWindowSubclass(hwnd_, SubclassProc, 0, 0);
    }
    ApplyFont();
  }
  ~Win32Control() override {
    RemoveHint();
    if (hwnd_ != nullptr) {
      const HWND hwnd = hwnd_;
      Detach();
      DestroyWindow(hwnd);
    }
  }

  void SetEvents(peer::ControlEvents& events) override { events_ = &events; }
  void SetParent(peer::Control* parent) override {
    auto* container = dynamic_cast<Win32Peer*>(parent);
    SetParentPeer(container);
    if (hwnd_ != nullptr) {
      ::SetParent(hwnd_, container != nullptr ? container->Container() : ParkingWindow());
    }
    Rescale();
    RefreshHint();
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
    ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
  }
  bool Visible() const override { return visible_; }
  void SetFont(const peer::Font& font) override { SetOwnFont(font); }
  void SetCaption(std::string_view caption) override {
    SetWindowTextW(hwnd_, Wide(caption).c_str());
  }
  std::string Caption() const override { return Narrow(WindowText()); }
  void SetHint(std::string_view hint, bool show) override {
    hint_ = Wide(hint);
    showHint_ = show;
    RefreshHint();
  }
  // Kept for the program's own use; the classic controls take the name a
  // screen reader announces from the label before them.
  void SetAccessibleName(std::string_view name) override { accessibleName_ = name; }
  void SetFocus() override;
  bool Focused() const override;

 protected:
  peer::ControlEvents& Events() const { return *events_; }
  bool HasEvents() const { return events_ != nullptr; }

  std::wstring WindowText() const {
    std::wstring text(std::size_t(GetWindowTextLengthW(hwnd_)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(hwnd_, text.data(), int(text.size()))));
    return text;
  }

  void ApplyBounds() override {
    if (hwnd_ == nullptr) {
      return;
    }
    const UINT dpi = DpiOf(hwnd_);
    SetWindowPos(hwnd_, nullptr, Scale(left_, dpi), Scale(top_, dpi), Scale(width_, dpi),
                 Scale(height_, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
  }

 private:
  TTTOOLINFOW ToolInfo() {
    TTTOOLINFOW info{};
    info.cbSize = sizeof info;
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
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

  peer::ControlEvents* events_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  std::wstring hint_;
  bool showHint_ = false;
  bool hintAdded_ = false;
  std::string accessibleName_;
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

// A click, Space, or Enter through the form's default-button answer.
template <typename Base>
class Win32ButtonLike : public Win32Control<Base> {
 public:
  using Win32Control<Base>::Win32Control;
  bool Notify(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && this->HasEvents()) {
      this->Events().PeerClicked();
      result = 0;
      return true;
    }
    return false;
  }
};

class Win32Button final : public Win32ButtonLike<peer::Control> {
 public:
  Win32Button() : Win32ButtonLike(MakeChild(L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0)) {}
};

class Win32CheckBox final : public Win32ButtonLike<peer::CheckBox> {
 public:
  Win32CheckBox() : Win32ButtonLike(MakeChild(L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0)) {}
  bool Checked() const override { return SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED; }
  void SetChecked(bool checked) override {
    SendMessageW(hwnd_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  }
};

// A group box is a BUTTON that holds others; its children's notifications
// reach their peers through the subclass procedure.
class Win32GroupBox final : public Win32Control<peer::Control> {
 public:
  Win32GroupBox()
      : Win32Control(MakeChild(L"BUTTON", BS_GROUPBOX | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT)) {}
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

class Win32Label final : public Win32Control<peer::Label> {
 public:
  Win32Label()
      : Win32Control(MakeChild(L"STATIC", SS_LEFTNOWORDWRAP | SS_NOTIFY | SS_NOPREFIX, 0)) {}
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
  Win32Panel()
      : Win32Control(MakeChild(kPanelClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT), false) {}
  void SetBevels(peer::Bevel outer, peer::Bevel inner) override {
    outer_ = outer;
    inner_ = inner;
    InvalidateRect(hwnd_, nullptr, TRUE);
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
  Win32Image() : Win32Control(MakeChild(kPictureClass, 0, 0), false) {}
  void SetPicturePng(std::span<const unsigned char> png) override {
    png_ = png;
    InvalidateRect(hwnd_, nullptr, TRUE);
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
// (Ctrl+A, C, V, X, Z and the editing keys) go to the EDIT untouched, and so
// does anything typed with Ctrl or Alt held, which is a command, not text.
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

std::wstring ClipboardUnicode(HWND owner) {
  std::wstring text;
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(owner)) {
    return text;
  }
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
  explicit Win32TextControl(DWORD style)
      : Win32Control<Base>(MakeChild(L"EDIT", style | WS_TABSTOP, WS_EX_CLIENTEDGE)) {
    // No limit beyond the system's own maximum.
    SendMessageW(this->hwnd_, EM_SETLIMITTEXT, 0, 0);
  }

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
        std::wstring text = ClipboardUnicode(this->hwnd_);
        Prepare(text);
        Sanitize(text);
        SendMessageW(this->hwnd_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
        result = 0;
        return true;
      }
      default:
        return HandleMore(message, wParam, lParam, result);
    }
  }

 protected:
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
    SetWindowTextW(hwnd_, wide.c_str());
  }
  bool Notify(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE && HasEvents()) {
      Events().PeerChanged();
      result = 0;
      return true;
    }
    return false;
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
    const std::size_t length = std::size_t(GetWindowTextLengthW(hwnd_));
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
      SetWindowTextW(hwnd_, WideDocument(text).c_str());
    }
    Changed();
  }

  void Append(std::string_view text) override {
    {
      Quiet quiet(*this);
      DWORD start = 0, end = 0;
      SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
      const int length = GetWindowTextLengthW(hwnd_);
      SendMessageW(hwnd_, EM_SETSEL, length, length);
      // Not undoable: the undo buffer would otherwise grow with the document.
      SendMessageW(hwnd_, EM_REPLACESEL, FALSE,
                   reinterpret_cast<LPARAM>(WideDocument(text).c_str()));
      SendMessageW(hwnd_, EM_SETSEL, start, end);
    }
    Changed();
  }

  bool Empty() const override { return GetWindowTextLengthW(hwnd_) == 0; }

  // Every break is CR LF, so the text ends with one exactly when its last
  // line starts at its end.
  bool EndsWithLineBreak() const override {
    const LRESULT lines = SendMessageW(hwnd_, EM_GETLINECOUNT, 0, 0);
    if (lines < 2) {
      return false;
    }
    return SendMessageW(hwnd_, EM_LINEINDEX, WPARAM(lines - 1), 0) == GetWindowTextLengthW(hwnd_);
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
    result = DefSubclassProc(hwnd_, message, wParam, lParam);
    const auto* key = reinterpret_cast<const MSG*>(lParam);
    if (key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_TAB) {
      result &= ~(DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE);
    }
    result &= ~DLGC_WANTTAB;
    return true;
  }

 private:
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

// ---------------------------------------------------------------------------
// Icons

HICON AppIcon(std::span<const unsigned char> png, int size) {
  static std::map<int, HICON> icons;
  auto [it, inserted] = icons.try_emplace(size, nullptr);
  if (inserted) {
    // The icon compiled into the program comes first; a program without one
    // (a test) makes it from the PNG bytes, which the system decodes itself.
    it->second = static_cast<HICON>(
        LoadImageW(Instance(), L"MAINICON", IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    if (it->second == nullptr && !png.empty()) {
      it->second = CreateIconFromResourceEx(const_cast<PBYTE>(png.data()), DWORD(png.size()), TRUE,
                                            0x00030000, size, size, LR_DEFAULTCOLOR);
    }
  }
  return it->second;
}

// ---------------------------------------------------------------------------
// Forms

Win32Form::Win32Form() {
  RegisterClasses();
  Attach(CreateWindowExW(WS_EX_CONTROLPARENT, kFormClass, L"", StyleBits(), CW_USEDEFAULT,
                         CW_USEDEFAULT, 0, 0, nullptr, nullptr, Instance(), nullptr));
  ApplyFont();
}

Win32Form::~Win32Form() {
  if (hwnd_ != nullptr) {
    // The menu bar belongs to its own peer, not to the window.
    ::SetMenu(hwnd_, nullptr);
    const HWND hwnd = hwnd_;
    Detach();
    DestroyWindow(hwnd);
  }
}

DWORD Win32Form::StyleBits() const {
  DWORD style = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  if (style_.resizable) {
    style |= WS_THICKFRAME;
  }
  if (style_.minimizeButton) {
    style |= WS_MINIMIZEBOX;
  }
  if (style_.maximizeButton) {
    style |= WS_MAXIMIZEBOX;
  }
  return style;
}

DWORD Win32Form::ExStyleBits() const {
  return WS_EX_CONTROLPARENT | (style_.stayOnTop ? WS_EX_TOPMOST : 0);
}

void Win32Form::SetCaption(std::string_view caption) {
  SetWindowTextW(hwnd_, Wide(caption).c_str());
}

std::string Win32Form::Caption() const {
  std::wstring text(std::size_t(GetWindowTextLengthW(hwnd_)) + 1, L'\0');
  text.resize(std::size_t(GetWindowTextW(hwnd_, text.data(), int(text.size()))));
  return Narrow(text);
}

bool Win32Form::Visible() const {
  return hwnd_ != nullptr && IsWindowVisible(hwnd_) != FALSE;
}

void Win32Form::SetFocus() {
  Show();
}

bool Win32Form::Focused() const {
  return hwnd_ != nullptr && GetActiveWindow() == hwnd_;
}

void Win32Form::SetClientSize(int width, int height) {
  clientWidth_ = width;
  clientHeight_ = height;
  ApplyBounds();
}

void Win32Form::SetPosition(int left, int top) {
  left_ = left;
  top_ = top;
  ApplyBounds();
}

void Win32Form::ApplyBounds() {
  if (hwnd_ == nullptr) {
    return;
  }
  const UINT dpi = DpiOf(hwnd_);
  const RECT client{0, 0, Scale(clientWidth_, dpi), Scale(clientHeight_, dpi)};
  const RECT frame = AdjustedFrame(client, StyleBits(), GetMenu(hwnd_) != nullptr,
                                   ExStyleBits() & ~WS_EX_TOPMOST, dpi);
  int width = frame.right - frame.left;
  int height = frame.bottom - frame.top;
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  SetWindowPos(hwnd_, nullptr, Scale(left_, dpi), Scale(top_, dpi), width, height, flags);
  // A menu bar that wraps onto a second line takes more than the system's
  // estimate; the client area keeps its size all the same.
  RECT actual;
  if (!IsIconic(hwnd_) && GetClientRect(hwnd_, &actual) && actual.bottom != client.bottom) {
    height += client.bottom - actual.bottom;
    SetWindowPos(hwnd_, nullptr, 0, 0, width, height, flags | SWP_NOMOVE);
  }
}

peer::FrameRect Win32Form::Frame() const {
  RECT rect{};
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (IsIconic(hwnd_) && GetWindowPlacement(hwnd_, &placement)) {
    rect = placement.rcNormalPosition;
  } else {
    GetWindowRect(hwnd_, &rect);
  }
  const UINT dpi = DpiOf(hwnd_);
  return {Unscale(rect.left, dpi), Unscale(rect.top, dpi), Unscale(rect.right - rect.left, dpi),
          Unscale(rect.bottom - rect.top, dpi)};
}

peer::FrameRect Win32Form::FrameOf(int clientWidth, int clientHeight) const {
  const UINT dpi = DpiOf(hwnd_);
  const RECT frame =
      AdjustedFrame({0, 0, Scale(clientWidth, dpi), Scale(clientHeight, dpi)}, StyleBits(),
                    GetMenu(hwnd_) != nullptr, ExStyleBits() & ~WS_EX_TOPMOST, dpi);
  return {0, 0, Unscale(frame.right - frame.left, dpi), Unscale(frame.bottom - frame.top, dpi)};
}

void Win32Form::SetStyle(const peer::FormStyle& style) {
  style_ = style;
  const LONG_PTR kept = GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_VISIBLE;
  SetWindowLongPtrW(hwnd_, GWL_STYLE, LONG_PTR(StyleBits()) | kept);
  SetWindowPos(hwnd_, style_.stayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  ApplyBounds();
}

void Win32Form::SetIconPng(std::span<const unsigned char> png) {
  const HICON large = AppIcon(png, GetSystemMetrics(SM_CXICON));
  const HICON small = AppIcon(png, GetSystemMetrics(SM_CXSMICON));
  SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large));
  SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

void Win32Form::SetMenu(peer::MenuBar& menu) {
  static_cast<Win32MenuBar&>(menu).AttachTo(hwnd_);
  ApplyBounds();
}

void Win32Form::SetTabChain(const std::vector<peer::Control*>& chain) {
  chain_.clear();
  for (const peer::Control* control : chain) {
    if (const HWND hwnd = HwndOf(control)) {
      chain_.push_back(hwnd);
    }
  }
}

void Win32Form::Show() {
  // The first window the program shows follows the show state that whatever
  // started it asked for (minimised, maximised); later ones show normally.
  static bool firstShow = true;
  if (IsIconic(hwnd_)) {
    ShowWindow(hwnd_, SW_RESTORE);
  } else {
    ShowWindow(hwnd_, firstShow ? SW_SHOWDEFAULT : SW_SHOW);
  }
  firstShow = false;
  if (!IsIconic(hwnd_)) {
    BringWindowToTop(hwnd_);
    SetForegroundWindow(hwnd_);
  }
}

void Win32Form::Hide() {
  ShowWindow(hwnd_, SW_HIDE);
}

HWND Win32Form::FocusedChild() const {
  if (GetActiveWindow() == hwnd_) {
    const HWND focus = GetFocus();
    if (focus != nullptr && IsChild(hwnd_, focus)) {
      return focus;
    }
  }
  return focus_;
}

void Win32Form::FocusChild(HWND child) {
  focus_ = child;
  if (GetActiveWindow() == hwnd_) {
    ::SetFocus(child);
  }
}

bool Win32Form::TakesTab(HWND hwnd) {
  const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
  return (style & WS_TABSTOP) != 0 && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd);
}

void Win32Form::MoveFocus(bool backwards) {
  const HWND focus = GetFocus();
  const auto at = std::find(chain_.begin(), chain_.end(), focus);
  HWND next = nullptr;
  if (at == chain_.end()) {
    // A control added after the window was first shown is in no chain; the
    // system's order of the windows takes over.
    next = GetNextDlgTabItem(hwnd_, focus != nullptr && IsChild(hwnd_, focus) ? focus : nullptr,
                             backwards);
  } else {
    const std::ptrdiff_t count = std::ptrdiff_t(chain_.size());
    std::ptrdiff_t index = at - chain_.begin();
    for (std::ptrdiff_t step = 0; step < count && next == nullptr; ++step) {
      index = (index + (backwards ? count - 1 : 1)) % count;
      if (TakesTab(chain_[std::size_t(index)])) {
        next = chain_[std::size_t(index)];
      }
    }
  }
  if (next == nullptr) {
    return;
  }
  FocusChild(next);
  // As dialogs do: an input reached by Tab has its text selected.
  if ((SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0) {
    SendMessageW(next, EM_SETSEL, 0, -1);
  }
}

HWND Win32Form::FocusedButton() const {
  const HWND focus = GetFocus();
  if (focus == nullptr || !IsChild(hwnd_, focus)) {
    return nullptr;
  }
  const LRESULT code = SendMessageW(focus, WM_GETDLGCODE, 0, 0);
  return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0 ? focus : nullptr;
}

bool Win32Form::Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_CLOSE:
      // The layer decides, and hides the window itself when it may close.
      if (HasEvents()) {
        Events().PeerCloseRequested();
      }
      result = 0;
      return true;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus != nullptr && IsChild(hwnd_, focus)) {
          focus_ = focus;
        }
      }
      return false;
    case WM_SETFOCUS: {
      // Activation gives the focus back to the control that last had it.
      HWND target = focus_ != nullptr && IsChild(hwnd_, focus_) ? focus_ : nullptr;
      for (std::size_t i = 0; target == nullptr && i < chain_.size(); ++i) {
        if (TakesTab(chain_[i])) {
          target = chain_[i];
        }
      }
      if (target != nullptr) {
        ::SetFocus(target);
      }
      result = 0;
      return true;
    }
    case DM_GETDEFID:
      // Enter clicks the focused push button; there is no default button.
      if (const HWND button = FocusedButton()) {
        result = MAKELRESULT(GetDlgCtrlID(button), DC_HASDEFID);
      } else {
        result = 0;
      }
      return true;
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      const UINT dpi = HIWORD(wParam);
      left_ = Unscale(suggested->left, dpi);
      top_ = Unscale(suggested->top, dpi);
      Rescale();
      result = 0;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace vcl::win32

namespace vcl::peer {

std::unique_ptr<Form> MakeForm() {
  return std::make_unique<win32::Win32Form>();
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
std::unique_ptr<Control> MakeGroupBox() {
  return std::make_unique<win32::Win32GroupBox>();
}
std::unique_ptr<Panel> MakePanel() {
  return std::make_unique<win32::Win32Panel>();
}
std::unique_ptr<Control> MakeButton() {
  return std::make_unique<win32::Win32Button>();
}
std::unique_ptr<Image> MakeImage() {
  return std::make_unique<win32::Win32Image>();
}

}  // namespace vcl::peer
