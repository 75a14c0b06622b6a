// On the Win32 backend the document and the three inputs draw with a
// fixed-pitch face whatever face the system puts in for the one they name,
// so the quotes of the entries line up; the build's Wine prefix has no face
// of that name. The rest of the window keeps its proportional face.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/window_fixture.h"
#include "vcl/win32/win32.h"

using testing_support::WindowTest;

namespace {

struct DrawnFace {
  std::string name;
  bool fixedPitch;   // as the face says of itself
  int narrow, wide;  // widths of "i" and "W"
};

DrawnFace FaceOf(const vcl::TControl& control) {
  const HWND hwnd = vcl::win32::EnsureHwndOf(&control.Peer());
  const HDC dc = GetDC(hwnd);
  const HGDIOBJ before =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
  DrawnFace face;
  char name[LF_FACESIZE] = {};
  GetTextFaceA(dc, LF_FACESIZE, name);
  face.name = name;
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // The bit is named the other way round: set means a variable pitch.
  face.fixedPitch = (metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0;
  SIZE size{};
  GetTextExtentPoint32W(dc, L"i", 1, &size);
  face.narrow = int(size.cx);
  GetTextExtentPoint32W(dc, L"W", 1, &size);
  face.wide = int(size.cx);
  SelectObject(dc, before);
  ReleaseDC(hwnd, dc);
  return face;
}

TEST_F(WindowTest, TheDocumentAndTheInputsDrawWithAFixedPitchFace) {
  Form1->Show();
  for (const vcl::TControl* input :
       {static_cast<vcl::TControl*>(Form1->Edit1), static_cast<vcl::TControl*>(Form1->Edit2),
        static_cast<vcl::TControl*>(Form1->Edit3), static_cast<vcl::TControl*>(Form1->Memo1)}) {
    const DrawnFace face = FaceOf(*input);
    SCOPED_TRACE(input->Name + " drawn with " + face.name);
    EXPECT_TRUE(face.fixedPitch);
    EXPECT_EQ(face.narrow, face.wide);
  }
  const DrawnFace label = FaceOf(*Form1->Label1);
  EXPECT_LT(label.narrow, label.wide) << "Label1 drawn with " << label.name;
}

}  // namespace
