// Both windows on screens denser than 96 dpi, on the Win32 backend: as they
// open on the screen the system reports (each density has a Wine prefix of
// its own, named in TRELLISK_WINE_DPI), and after the system told a window
// it now stands on a screen of another density (WM_DPICHANGED).

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/ui/window_fixture.h"
#include "tests/win32_only/scaled_layout.h"

using testing_support::ExpectScaledLayout;
using testing_support::ScreenRect;
using testing_support::WindowOf;
using testing_support::WindowTest;

namespace {

// The density this run's prefix was made with.
UINT ScreenDpi() {
  const char* dpi = std::getenv("TRELLISK_WINE_DPI");
  return dpi != nullptr && *dpi != '\0' ? UINT(std::atoi(dpi)) : 96u;
}

TEST_F(WindowTest, BothWindowsOpenScaledToTheScreen) {
  Form1->Show();
  Form1->About1Click(Form1);
  ExpectScaledLayout(*Form1, ScreenDpi());
  ExpectScaledLayout(*Form2, ScreenDpi());
}

class DensityChange : public WindowTest, public ::testing::WithParamInterface<UINT> {};

TEST_P(DensityChange, TheWindowMovesToTheSuggestedPlaceAndRescales) {
  const UINT dpi = GetParam();
  Form1->Show();
  Form1->About1Click(Form1);
  for (vcl::TForm* form : {static_cast<vcl::TForm*>(Form1), static_cast<vcl::TForm*>(Form2)}) {
    SCOPED_TRACE(form->Name);
    const HWND hwnd = WindowOf(*form);
    // The system suggests the frame the window had, grown in proportion,
    // at a place that keeps it on the screen.
    const RECT before = ScreenRect(*form);
    const RECT suggested{10, 20, 10 + MulDiv(before.right - before.left, int(dpi), 96),
                         20 + MulDiv(before.bottom - before.top, int(dpi), 96)};
    SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    const RECT after = ScreenRect(*form);
    EXPECT_EQ(after.left, suggested.left);
    EXPECT_EQ(after.top, suggested.top);
    ExpectScaledLayout(*form, dpi);
  }
}

INSTANTIATE_TEST_SUITE_P(Densities, DensityChange, ::testing::Values(120u, 144u, 168u, 192u),
                         [](const auto& info) { return std::to_string(info.param) + "dpi"; });

}  // namespace
