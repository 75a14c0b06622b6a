// The routing of messages to peers: the peer behind a window handle, the
// parking window, the window procedures of our own classes and of the
// subclassed system controls, and a child's notifications sent back to the
// child's own peer. Loading the system's DLLs, fonts, tooltips and dots per
// inch have files of their own.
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
#include <string>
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
  if (message == WM_GETOBJECT &&
      AnswerAccessibleName(hwnd, wParam, lParam, peer->AccessibleName(), result)) {
    return true;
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
            // The system lets a program ask, showing the person which one
            // holds the end up, unless the end is forced.
            const bool mayAsk = (lParam & ENDSESSION_CRITICAL) == 0;
            return applicationEvents->PeerSessionEnding(mayAsk) ? TRUE : FALSE;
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

HWND MakeChild(const WindowRecipe& recipe, HWND parent, bool visible, const std::wstring& caption,
               const RECT& bounds) {
  RegisterClasses();
  const UINT id = nextControlId++;
  const DWORD style = recipe.style | WS_CHILD | WS_CLIPSIBLINGS | (visible ? WS_VISIBLE : 0);
  return CreateWindowExW(recipe.exStyle, recipe.windowClass, caption.c_str(), style, bounds.left,
                         bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                         reinterpret_cast<HMENU>(UINT_PTR(id)), Instance(), nullptr);
}

std::wstring WindowText(HWND hwnd) {
  std::wstring text(std::size_t(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(std::size_t(GetWindowTextW(hwnd, text.data(), int(text.size()))));
  return text;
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
  for (Win32Peer* child : children_) {
    child->PlaceLabelAbove();
  }
}

void Win32Peer::SetAccessibleName(std::string_view name) {
  accessibleName_ = Wide(name);
  PlaceLabelAbove();
}

void Win32Peer::PlaceLabelAbove() {
  if (accessibleName_.empty() || hwnd_ == nullptr || parent_ == nullptr) {
    return;
  }
  for (const Win32Peer* sibling : parent_->children_) {
    wchar_t kind[8] = {};
    const HWND label = sibling->hwnd_;
    if (sibling == this || label == nullptr || GetClassNameW(label, kind, 8) == 0 ||
        lstrcmpiW(kind, L"Static") != 0 || WindowText(label) != accessibleName_) {
      continue;
    }
    const HWND above = GetWindow(hwnd_, GW_HWNDPREV);
    if (above != label) {
      SetWindowPos(label, above != nullptr ? above : HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    return;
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
