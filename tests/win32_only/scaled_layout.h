#pragma once

// A window as it stands on a screen of some density, read from the real
// windows of the Win32 backend (GetWindowRect, WM_GETFONT, GetWindowTextW)
// and held against the 96-dpi layout the layer was given.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/forms.h"
#include "vcl/stdctrls.h"
#include "vcl/win32/win32.h"

namespace testing_support {

inline HWND WindowOf(const vcl::TControl& control) {
  return vcl::win32::EnsureHwndOf(&control.Peer());
}

inline RECT ScreenRect(const vcl::TControl& control) {
  RECT rect{};
  GetWindowRect(WindowOf(control), &rect);
  return rect;
}

// The width the window's text takes on one line in the font the window
// really draws with.
inline int TextWidth(HWND hwnd) {
  const std::wstring text = vcl::win32::WindowText(hwnd);
  const auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
  const HDC dc = GetDC(hwnd);
  const HGDIOBJ before = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.data(), int(text.size()), &size);
  SelectObject(dc, before);
  ReleaseDC(hwnd, dc);
  return int(size.cx);
}

inline int ClientWidth(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  return int(client.right);
}

inline int FontHeight(HWND hwnd) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)), sizeof font, &font);
  return int(font.lfHeight);
}

inline std::vector<const vcl::TControl*> ControlsOf(const vcl::TForm& form) {
  std::vector<const vcl::TControl*> controls;
  for (const vcl::TComponent* component : form.Components()) {
    if (const auto* control = dynamic_cast<const vcl::TControl*>(component)) {
      controls.push_back(control);
    }
  }
  return controls;
}

inline RECT LayoutRect(const vcl::TControl& control) {
  return RECT{control.Left(), control.Top(), control.Left() + control.Width(),
              control.Top() + control.Height()};
}

// Everything that must hold of the form at `dpi`: each control scaled in
// proportion from its 96-dpi place, with its font; each caption whole; no
// two controls overlapping that do not at 96 dpi, and a border two controls
// share at 96 dpi no wider on the screen; the window on the screen.
inline void ExpectScaledLayout(const vcl::TForm& form, UINT dpi) {
  SCOPED_TRACE(form.Name + " at " + std::to_string(dpi) + " dpi");
  ASSERT_EQ(vcl::win32::DpiOf(WindowOf(form)), dpi);
  const std::vector<const vcl::TControl*> controls = ControlsOf(form);
  for (const vcl::TControl* control : controls) {
    SCOPED_TRACE(control->Name);
    const HWND hwnd = WindowOf(*control);
    RECT rect = ScreenRect(*control);
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, MulDiv(control->Left(), int(dpi), 96));
    EXPECT_EQ(rect.top, MulDiv(control->Top(), int(dpi), 96));
    // Panels and pictures draw no text and hold no font.
    if (SendMessageW(hwnd, WM_GETFONT, 0, 0) != 0) {
      EXPECT_EQ(FontHeight(hwnd), MulDiv(control->Font().height, int(dpi), 96));
    }
    if (dynamic_cast<const vcl::TLabel*>(control) != nullptr) {
      EXPECT_LE(TextWidth(hwnd), ClientWidth(hwnd)) << "caption cut short";
      EXPECT_GE(rect.right, MulDiv(control->Left() + control->Width(), int(dpi), 96));
    }
    if (dynamic_cast<const vcl::TCheckBox*>(control) != nullptr) {
      // The box, and the gap after it that the system leaves, are the menu
      // check mark's size at most, at the window's density.
      using ForDpiFn = int(WINAPI*)(int, UINT);
      static const auto forDpi =
          vcl::win32::SystemFunction<ForDpiFn>(L"user32.dll", "GetSystemMetricsForDpi");
      const int box =
          forDpi != nullptr ? forDpi(SM_CXMENUCHECK, dpi) : GetSystemMetrics(SM_CXMENUCHECK);
      EXPECT_LE(TextWidth(hwnd) + box, ClientWidth(hwnd)) << "caption cut short";
    }
  }
  for (std::size_t i = 0; i < controls.size(); ++i) {
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      const vcl::TControl& a = *controls[i];
      const vcl::TControl& b = *controls[j];
      if (a.Parent() != b.Parent()) {
        continue;
      }
      SCOPED_TRACE(a.Name + " and " + b.Name);
      const RECT layoutA = LayoutRect(a), layoutB = LayoutRect(b);
      const RECT screenA = ScreenRect(a), screenB = ScreenRect(b);
      RECT atLayout{}, onScreen{};
      const bool overlapped = IntersectRect(&atLayout, &layoutA, &layoutB) != FALSE;
      const bool overlaps = IntersectRect(&onScreen, &screenA, &screenB) != FALSE;
      if (!overlapped) {
        EXPECT_FALSE(overlaps) << "overlap at " << onScreen.left << "," << onScreen.top;
        continue;
      }
      const LONG wide = atLayout.right - atLayout.left, high = atLayout.bottom - atLayout.top;
      if (high < wide) {
        EXPECT_LE(onScreen.bottom - onScreen.top, high) << "shared border widened";
      } else if (wide < high) {
        EXPECT_LE(onScreen.right - onScreen.left, wide) << "shared border widened";
      }
    }
  }
  const RECT frame = ScreenRect(form);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ASSERT_TRUE(
      GetMonitorInfoW(MonitorFromWindow(WindowOf(form), MONITOR_DEFAULTTONEAREST), &monitor));
  const RECT& work = monitor.rcWork;
  EXPECT_GE(frame.left, work.left);
  EXPECT_GE(frame.top, work.top);
  if (frame.right - frame.left <= work.right - work.left) {
    EXPECT_LE(frame.right, work.right);
  }
  if (frame.bottom - frame.top <= work.bottom - work.top) {
    EXPECT_LE(frame.bottom, work.bottom);
  }
}

}  // namespace testing_support
