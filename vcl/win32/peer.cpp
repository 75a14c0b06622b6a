// What every Win32 peer shares: the peer behind a window handle, the parking
// window, dots per inch, fonts, the window procedures of our own classes and
// of the subclassed system controls, and the routing of a child's
// notifications back to the child's own peer.
//
// A control's window is made when it is first needed, in its parent; a
// control without a parent then, and a multi-line EDIT always, is made in a
// hidden parking window and moved. Some system controls keep sending
// notifications to the window they were made in, so every window procedure
// of ours routes a child's notification to the child's own peer by its
// handle, wherever it arrives.

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "vcl/win32/text.h"
#include "vcl/win32/win32.h"
#include "vcl/win32/win32_form.h"

namespace vcl::win32 {
namespace {

constexpr wchar_t kParkingClass[] = L"TrelliskParking";

peer::ControlEvents* applicationEvents = nullptr;
// Set once the parking window exists; its own creation messages come before.
HWND parking = nullptr;
// One tooltip window for the whole program shows every hint. Not a
// function-local static: making a window sends messages, and none of them
// may arrive while a static is half made.
HWND tips = nullptr;

// Controls get identifiers of their own, above those of the menus and of the
// dialog commands (IDOK, IDCANCEL), so a command that arrives without a
// window handle still finds its control.
UINT nextControlId = 0x4000;
std::unordered_map<UINT, Win32Peer*>& ControlsById() {
  static std::unordered_map<UINT, Win32Peer*> controls;
  return controls;
}

// Every window of ours and its peer. Looked up for each message, so it is
// kept here rather than in the window (a window property is a round trip to
// the server under Wine).
std::unordered_map<HWND, Win32Peer*>& PeersByWindow() {
  static std::unordered_map<HWND, Win32Peer*> peers;
  return peers;
}

// What every window procedure of ours does first: a child's notification
// goes to the child's peer, and the window's own peer answers what it
// handles. A window being destroyed lets go of its peer.
bool AnswerForPeers(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (Route(message, wParam, lParam, result)) {
    return true;
  }
  Win32Peer* peer = PeerOf(hwnd);
  if (peer == nullptr) {
    return false;
  }
  if (message == WM_NCDESTROY) {
    peer->Detach();
    return false;
  }
  if (message == WM_SETFOCUS) {
    // The form remembers which of its controls last had the keyboard, to give
    // it back when the window is active again.
    if (Win32Form* form = FormOf(hwnd); form != nullptr && form->Hwnd() != hwnd) {
      form->NoteFocus(hwnd);
    }
  }
  return peer->Handle(message, wParam, lParam, result);
}

LRESULT CALLBACK OwnWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return Guarded(
      [&]() -> LRESULT {
        LRESULT result = 0;
        if (AnswerForPeers(hwnd, message, wParam, lParam, result)) {
          return result;
        }
        // Escape in a multi-line EDIT closes the window it was made in: the
        // parking window stays, or every later memo and the clipboard go.
        if (hwnd == parking && parking != nullptr && message == WM_CLOSE) {
          return 0;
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

LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Taken before the peer may let go of the window.
  const Win32Peer* peer = PeerOf(hwnd);
  const WNDPROC system = peer != nullptr ? peer->SystemProc() : nullptr;
  const auto bySystem = [&] {
    return system != nullptr ? CallWindowProcW(system, hwnd, message, wParam, lParam)
                             : DefWindowProcW(hwnd, message, wParam, lParam);
  };
  return Guarded(
      [&]() -> LRESULT {
        LRESULT result = 0;
        if (AnswerForPeers(hwnd, message, wParam, lParam, result)) {
          return result;
        }
        return bySystem();
      },
      bySystem);
}

}  // namespace

HMODULE SystemLibrary(const wchar_t* dll) {
  if (const HMODULE loaded = GetModuleHandleW(dll)) {
    return loaded;
  }
  // By its full name, so no DLL of that name beside a document is loaded.
  std::wstring path(MAX_PATH, L'\0');
  const UINT length = GetSystemDirectoryW(path.data(), UINT(path.size()));
  if (length == 0 || length >= path.size()) {
    return nullptr;
  }
  path.resize(length);
  path += L'\\';
  path += dll;
  return LoadLibraryW(path.c_str());
}

HINSTANCE Instance() {
  return GetModuleHandleW(nullptr);
}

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

namespace {

// Faces whose every character is one width. Asked for as such, so that on a
// system without the face the substitute is fixed-pitch too and the columns
// of the document still line up.
bool FixedPitchFace(std::string_view name) {
  constexpr std::string_view kFixedPitch[] = {"Lucida Console"};
  return std::find(std::begin(kFixedPitch), std::end(kFixedPitch), name) != std::end(kFixedPitch);
}

}  // namespace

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
    log.lfPitchAndFamily =
        FixedPitchFace(name) ? FIXED_PITCH | FF_MODERN : DEFAULT_PITCH | FF_DONTCARE;
    const std::wstring face = Wide(name);
    face.copy(log.lfFaceName, LF_FACESIZE - 1);
    it->second = CreateFontIndirectW(&log);
  }
  return it->second;
}

HWND MakeChild(const WindowRecipe& recipe, HWND parent, bool visible, const std::wstring& caption,
               const RECT& bounds) {
  RegisterClasses();
  const UINT id = nextControlId++;
  const DWORD style = recipe.style | WS_CHILD | WS_CLIPSIBLINGS | (visible ? WS_VISIBLE : 0);
  return CreateWindowExW(recipe.exStyle, recipe.windowClass, caption.c_str(), style, bounds.left,
                         bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                         reinterpret_cast<HMENU>(UINT_PTR(id)), Instance(), nullptr);
}

int CaptionWidth(HWND hwnd, HFONT font) {
  const std::wstring caption = WindowText(hwnd);
  if (caption.empty()) {
    return 0;
  }
  const HDC dc = GetDC(hwnd);
  const HGDIOBJ before = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, caption.data(), int(caption.size()), &size);
  SelectObject(dc, before);
  ReleaseDC(hwnd, dc);
  return int(size.cx);
}

std::wstring WindowText(HWND hwnd) {
  std::wstring text(std::size_t(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(std::size_t(GetWindowTextW(hwnd, text.data(), int(text.size()))));
  return text;
}

HWND Tooltips() {
  if (tips == nullptr) {
    tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                           WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, ParkingWindow(), nullptr, Instance(),
                           nullptr);
    SendMessageW(tips, TTM_SETMAXTIPWIDTH, 0, 400);
  }
  return tips;
}

void RelayToTooltips(const MSG& message) {
  if (tips != nullptr && message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST) {
    SendMessageW(tips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&message));
  }
}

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
    PeersByWindow()[hwnd_] = this;
    const UINT id = UINT(GetWindowLongPtrW(hwnd_, GWLP_ID));
    if (id >= 0x4000 && (GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_CHILD) != 0) {
      ControlsById()[id] = this;
    }
  }
}

void Win32Peer::Detach() {
  if (hwnd_ != nullptr) {
    if (systemProc_ != nullptr) {
      SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(systemProc_));
      systemProc_ = nullptr;
    }
    PeersByWindow().erase(hwnd_);
    ControlsById().erase(UINT(GetWindowLongPtrW(hwnd_, GWLP_ID)));
  }
  hwnd_ = nullptr;
  appliedFont_ = nullptr;
}

void Win32Peer::Subclass() {
  systemProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
}

LRESULT Win32Peer::CallSystem(UINT message, WPARAM wParam, LPARAM lParam) const {
  return systemProc_ != nullptr ? CallWindowProcW(systemProc_, hwnd_, message, wParam, lParam)
                                : DefWindowProcW(hwnd_, message, wParam, lParam);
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
  if (hwnd_ == nullptr) {
    return;
  }
  const HFONT font = FontFor(EffectiveFont(), DpiOf(hwnd_));
  if (font != appliedFont_) {
    appliedFont_ = font;
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), IsWindowVisible(hwnd_));
  }
}

Win32Form* Win32Peer::OwningForm() const {
  const Win32Peer* top = this;
  while (top->parent_ != nullptr) {
    top = top->parent_;
  }
  return dynamic_cast<Win32Form*>(const_cast<Win32Peer*>(top));
}

bool Win32Peer::Holds(const Win32Peer* peer) const {
  if (peer == this) {
    return true;
  }
  return std::any_of(children_.begin(), children_.end(),
                     [&](const Win32Peer* child) { return child->Holds(peer); });
}

void Win32Peer::Realize() {
  realized_ = true;
  EnsureWindow();
  // Last first: each new child window goes below those made before it.
  for (auto child = children_.rbegin(); child != children_.rend(); ++child) {
    (*child)->Realize();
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
  const auto& peers = PeersByWindow();
  const auto found = peers.find(hwnd);
  return found != peers.end() ? found->second : nullptr;
}

HWND EnsureHwndOf(peer::Control* control) {
  auto* peer = dynamic_cast<Win32Peer*>(control);
  return peer != nullptr ? peer->EnsureWindow() : nullptr;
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
  // A window the system moved to a screen of another density was told so.
  if (const Win32Form* form = FormOf(hwnd); form != nullptr && form->Dpi() != 0) {
    return form->Dpi();
  }
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto forWindow = SystemFunction<GetDpiForWindowFn>(L"user32.dll", "GetDpiForWindow");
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
  static const auto forDpi = SystemFunction<AdjustFn>(L"user32.dll", "AdjustWindowRectExForDpi");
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
    case WM_MENUCHAR:
      return (HIWORD(wParam) & MF_SYSMENU) == 0 &&
             MenuCharacter(wchar_t(LOWORD(wParam)), reinterpret_cast<HMENU>(lParam), result);
    default:
      return FindDialogReport(message, lParam, result);
  }
}

}  // namespace vcl::win32
