// The Win32 peer of a top-level window: its frame, client area, menu bar,
// icon, keyboard focus and Tab order, and the program's icon.

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>

#include "vcl/forms.h"
#include "vcl/win32/text.h"
#include "vcl/win32/win32.h"
#include "vcl/win32/win32_form.h"

namespace vcl::win32 {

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
  if (style_.minimizeButton) {
    style |= WS_MINIMIZEBOX;
  }
  if (style_.sizeable) {
    style |= WS_THICKFRAME | WS_MAXIMIZEBOX;
  }
  return style;
}

DWORD Win32Form::ExStyleBits() const {
  return WS_EX_CONTROLPARENT | (style_.stayOnTop ? WS_EX_TOPMOST : 0) |
         (owner_ != nullptr ? WS_EX_TOOLWINDOW : 0);
}

void Win32Form::SetCaption(std::string_view caption) {
  SetWindowTextW(hwnd_, Wide(caption).c_str());
}

std::string Win32Form::Caption() const {
  return Narrow(WindowText(hwnd_));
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
  minWidth_ = width;
  minHeight_ = height;
  ApplyBounds();
}

void Win32Form::SetPosition(int left, int top) {
  left_ = left;
  top_ = top;
  ApplyBounds();
}

void Win32Form::ApplyBounds() {
  if (hwnd_ == nullptr || !settled_) {
    return;
  }
  const UINT dpi = DpiOf(hwnd_);
  PlaceAt(Scale(left_, dpi), Scale(top_, dpi), true);
}

RECT KeptOnWorkArea(RECT frame) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromRect(&frame, MONITOR_DEFAULTTONEAREST), &monitor)) {
    return frame;
  }
  const RECT& work = monitor.rcWork;
  const peer::FrameRect kept =
      KeptOnArea({frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top},
                 {work.left, work.top, work.right - work.left, work.bottom - work.top});
  OffsetRect(&frame, kept.left - frame.left, kept.top - frame.top);
  return frame;
}

bool Win32Form::CloseOnEscape() {
  if (!style_.closesOnEscape) {
    return false;
  }
  if (HasEvents()) {
    Events().PeerCloseRequested();
  }
  return true;
}

void Win32Form::PlaceAt(int x, int y, bool keepOnScreen) {
  const UINT dpi = DpiOf(hwnd_);
  const RECT client{0, 0, Scale(clientWidth_, dpi), Scale(clientHeight_, dpi)};
  RECT frame = AdjustedFrame(client, StyleBits(), GetMenu(hwnd_) != nullptr,
                             ExStyleBits() & ~WS_EX_TOPMOST, dpi);
  int width = frame.right - frame.left;
  int height = frame.bottom - frame.top;
  frame = RECT{x, y, x + width, y + height};
  if (keepOnScreen) {
    frame = KeptOnWorkArea(frame);
  }
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  // The size is the layer's own: nothing to tell it.
  placing_ = true;
  SetWindowPos(hwnd_, nullptr, frame.left, frame.top, width, height, flags);
  // A menu bar that wraps onto a second line takes more than the system's
  // estimate; the client area keeps its size all the same.
  RECT actual;
  if (!IsIconic(hwnd_) && GetClientRect(hwnd_, &actual) && actual.bottom != client.bottom) {
    height += client.bottom - actual.bottom;
    SetWindowPos(hwnd_, nullptr, 0, 0, width, height, flags | SWP_NOMOVE);
  }
  placing_ = false;
}

peer::FrameRect Win32Form::SettleFrame() {
  Settle();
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

peer::FrameRect Win32Form::WorkArea() const {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  const HMONITOR monitor = MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST);
  if (monitor == nullptr || !GetMonitorInfoW(monitor, &info)) {
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &info.rcWork, 0);
  }
  const RECT& work = info.rcWork;
  const UINT dpi = DpiOf(hwnd_);
  return {Unscale(work.left, dpi), Unscale(work.top, dpi), Unscale(work.right - work.left, dpi),
          Unscale(work.bottom - work.top, dpi)};
}

void Win32Form::SetStyle(const peer::FormStyle& style) {
  style_ = style;
  if (settled_) {
    ApplyStyle();
    ApplyBounds();
  }
}

void Win32Form::ApplyStyle() {
  const LONG_PTR kept = GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_VISIBLE;
  SetWindowLongPtrW(hwnd_, GWL_STYLE, LONG_PTR(StyleBits()) | kept);
  // Taking dropped files is set apart from the style; a new style keeps it.
  const LONG_PTR keptEx = GetWindowLongPtrW(hwnd_, GWL_EXSTYLE) & WS_EX_ACCEPTFILES;
  SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, LONG_PTR(ExStyleBits()) | keptEx);
  // The system keeps an owned window above its owner and minimises it along.
  SetWindowLongPtrW(hwnd_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner_));
  SetWindowPos(hwnd_, style_.stayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void Win32Form::SetIconPng(std::span<const unsigned char> png) {
  iconPng_.assign(png.begin(), png.end());
  if (settled_) {
    ApplyIcon();
  }
}

void Win32Form::ApplyIcon() {
  if (iconPng_.empty()) {
    return;
  }
  const HICON large = AppIcon(iconPng_, GetSystemMetrics(SM_CXICON));
  const HICON small = AppIcon(iconPng_, GetSystemMetrics(SM_CXSMICON));
  SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large));
  SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

void Win32Form::SetMenu(peer::MenuBar& menu) {
  static_cast<Win32MenuBar&>(menu).AttachTo(hwnd_);
  ApplyBounds();
}

void Win32Form::Settle() {
  if (settled_ || hwnd_ == nullptr) {
    return;
  }
  settled_ = true;
  ApplyStyle();
  ApplyIcon();
  ApplyBounds();
  StepOffOtherCopies();
}

namespace {

// Whether a window of another copy of the program has the top-left corner
// of its frame at this point of the screen.
bool AnotherCopyAt(POINT corner) {
  struct Search {
    POINT corner;
    bool found = false;
  } search{corner};
  EnumWindows(
      [](HWND hwnd, LPARAM data) -> BOOL {
        auto& search = *reinterpret_cast<Search*>(data);
        DWORD process = 0;
        GetWindowThreadProcessId(hwnd, &process);
        wchar_t name[std::size(kFormClass) + 1] = {};
        RECT frame{};
        search.found = process != GetCurrentProcessId() && IsWindowVisible(hwnd) &&
                       !IsIconic(hwnd) && GetClassNameW(hwnd, name, int(std::size(name))) > 0 &&
                       lstrcmpW(name, kFormClass) == 0 && GetWindowRect(hwnd, &frame) &&
                       frame.left == search.corner.x && frame.top == search.corner.y;
        return search.found ? FALSE : TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

// A second copy of the program would open exactly over the first and hide
// it. As the system cascades the windows it places itself, this one steps
// down and right by the height of its title bar until its corner is free.
void Win32Form::StepOffOtherCopies() {
  constexpr int kMostSteps = 16;
  const UINT dpi = DpiOf(hwnd_);
  const RECT edges =
      AdjustedFrame({0, 0, 0, 0}, StyleBits(), false, ExStyleBits() & ~WS_EX_TOPMOST, dpi);
  const int step = -edges.top;
  RECT frame{};
  GetWindowRect(hwnd_, &frame);
  POINT corner{frame.left, frame.top};
  int steps = 0;
  while (steps < kMostSteps && AnotherCopyAt(corner)) {
    corner.x += step;
    corner.y += step;
    ++steps;
  }
  if (steps > 0) {
    left_ = Unscale(corner.x, dpi);
    top_ = Unscale(corner.y, dpi);
    PlaceAt(corner.x, corner.y, true);
  }
}

void Win32Form::SetTabChain(const std::vector<peer::Control*>& chain) {
  // Made here, in the order the controls were placed, rather than in the
  // order of the chain.
  Realize();
  chain_.clear();
  for (peer::Control* control : chain) {
    if (const HWND hwnd = EnsureHwndOf(control)) {
      chain_.push_back(hwnd);
    }
  }
}

namespace {

// The show state whatever started the program asked for (a shortcut set to
// run minimised, `start /min`). It is read from the start-up information
// itself: SW_SHOWDEFAULT would only honour it on the process's first
// ShowWindow call, and the controls made before the window have had theirs.
// A request to start hidden would leave no window to work in, so it shows
// normally.
int StartupShowState() {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  GetStartupInfoW(&startup);
  if ((startup.dwFlags & STARTF_USESHOWWINDOW) == 0 || startup.wShowWindow == SW_HIDE) {
    return SW_SHOWNORMAL;
  }
  return startup.wShowWindow;
}

}  // namespace

void Win32Form::Show() {
  // The first window the program shows follows the show state it was started
  // with; later ones show normally.
  static bool firstShow = true;
  PrepareToShow();
  if (IsIconic(hwnd_)) {
    ShowWindow(hwnd_, SW_RESTORE);
  } else {
    ShowWindow(hwnd_, firstShow ? StartupShowState() : SW_SHOW);
  }
  firstShow = false;
  if (!IsIconic(hwnd_)) {
    BringWindowToTop(hwnd_);
    SetForegroundWindow(hwnd_);
    // Already active, the window is told nothing on being shown.
    if (GetActiveWindow() == hwnd_ && !IsChild(hwnd_, GetFocus())) {
      RestoreFocus();
    }
  }
}

void Win32Form::SetOwner(peer::Form* owner) {
  owner_ = owner != nullptr ? static_cast<Win32Form*>(owner)->hwnd_ : nullptr;
  if (settled_) {
    ApplyStyle();
    ApplyBounds();
  }
}

void Win32Form::PrepareToShow() {
  Settle();
  Realize();
  // A control that asked for the focus before it had a window has one now.
  if (pendingFocus_ != nullptr && Holds(pendingFocus_)) {
    focus_ = pendingFocus_->Hwnd();
  }
  pendingFocus_ = nullptr;
}

void Win32Form::ShowInactive() {
  PrepareToShow();
  ShowWindow(hwnd_, IsIconic(hwnd_) ? SW_SHOWNOACTIVATE : SW_SHOWNA);
  SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Win32Form::Hide() {
  // Left to the system, the keyboard would go to whichever window stands
  // next below this one (a window the other one owns, say), not to the one
  // the person came from.
  if (GetActiveWindow() == hwnd_ && cameFrom_ != nullptr && cameFrom_ != hwnd_ &&
      IsWindow(cameFrom_) && IsWindowVisible(cameFrom_) && IsWindowEnabled(cameFrom_) &&
      GetWindowThreadProcessId(cameFrom_, nullptr) == GetCurrentThreadId()) {
    SetActiveWindow(cameFrom_);
  }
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
  pendingFocus_ = nullptr;
  if (GetActiveWindow() == hwnd_ && !IsIconic(hwnd_)) {
    ::SetFocus(child);
  }
}

void Win32Form::RememberFocus() {
  const HWND focus = GetFocus();
  if (focus != nullptr && IsChild(hwnd_, focus)) {
    focus_ = focus;
  }
}

void Win32Form::RestoreFocus() {
  HWND target = focus_ != nullptr && IsChild(hwnd_, focus_) ? focus_ : nullptr;
  for (std::size_t i = 0; target == nullptr && i < chain_.size(); ++i) {
    if (TakesTab(chain_[i])) {
      target = chain_[i];
    }
  }
  if (target != nullptr) {
    ::SetFocus(target);
  }
}

void Win32Form::ChangeDpi(UINT dpi, const RECT& suggested) {
  dpi_ = dpi;
  left_ = Unscale(suggested.left, dpi);
  top_ = Unscale(suggested.top, dpi);
  Rescale();
  // Exactly where the system suggests, not where the rounding back and
  // forth of the 96-dpi position would put it.
  if (settled_) {
    PlaceAt(suggested.left, suggested.top, false);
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
      // Leaving, or active only as an icon: the control keeps its claim to
      // the focus for when the window comes back.
      if (LOWORD(wParam) == WA_INACTIVE || HIWORD(wParam) != 0) {
        RememberFocus();
        return false;
      }
      cameFrom_ = reinterpret_cast<HWND>(lParam);
      RestoreFocus();
      result = 0;
      return true;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        RememberFocus();
      }
      return false;
    case WM_GETMINMAXINFO:
      // No smaller than the client size set, as the layer laid it out.
      if (style_.sizeable && settled_ && lParam != 0) {
        const UINT dpi = DpiOf(hwnd_);
        const RECT least =
            AdjustedFrame({0, 0, Scale(minWidth_, dpi), Scale(minHeight_, dpi)}, StyleBits(),
                          GetMenu(hwnd_) != nullptr, ExStyleBits() & ~WS_EX_TOPMOST, dpi);
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize = {least.right - least.left, least.bottom - least.top};
        result = 0;
        return true;
      }
      return false;
    case WM_SIZE:
      if (style_.sizeable && wParam != SIZE_MINIMIZED && !placing_ && HasEvents()) {
        const UINT dpi = DpiOf(hwnd_);
        const int width = Unscale(LOWORD(lParam), dpi);
        const int height = Unscale(HIWORD(lParam), dpi);
        if (width != clientWidth_ || height != clientHeight_) {
          clientWidth_ = width;
          clientHeight_ = height;
          Events().PeerResized(width, height);
        }
      }
      // Restored while it stayed active (minimised with no other window to
      // go to): the window itself holds the keyboard, which does nothing.
      if (wParam != SIZE_MINIMIZED && GetActiveWindow() == hwnd_ &&
          (GetFocus() == hwnd_ || GetFocus() == nullptr)) {
        RestoreFocus();
      }
      return false;
    case WM_SETFOCUS:
      if (!IsIconic(hwnd_)) {
        RestoreFocus();
      }
      result = 0;
      return true;
    case WM_DROPFILES: {
      const std::vector<text::FilePath> files = TakeDroppedFiles(wParam);
      if (HasEvents()) {
        Events().PeerFilesDropped(files);
      }
      result = 0;
      return true;
    }
    case WM_COMMAND:
      // Escape, as the dialog manager reports it.
      if (LOWORD(wParam) == IDCANCEL && lParam == 0 && CloseOnEscape()) {
        result = 0;
        return true;
      }
      return false;
    case DM_GETDEFID:
      // Enter clicks the focused push button; there is no default button.
      if (const HWND button = FocusedButton()) {
        result = MAKELRESULT(GetDlgCtrlID(button), DC_HASDEFID);
      } else {
        result = 0;
      }
      return true;
    case WM_DPICHANGED:
      if (HIWORD(wParam) != 0 && lParam != 0) {
        ChangeDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      }
      result = 0;
      return true;
    default:
      return false;
  }
}

}  // namespace vcl::win32
