// The document and the three inputs draw with a fixed-pitch face whatever
// face the system puts in for the one they name, so the quotes of the
// entries line up; the test systems have no face of that name. The rest of
// the window keeps its proportional face.

#include <gtest/gtest.h>

#include <initializer_list>

#include "tests/support/widget_probe.h"
#include "tests/ui/window_fixture.h"

using testing_support::WindowTest;

namespace {

TEST_F(WindowTest, TheDocumentAndTheInputsDrawWithAFixedPitchFace) {
  Form1->Show();
  for (const vcl::TControl* input : std::initializer_list<const vcl::TControl*>{
           Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Memo1}) {
    EXPECT_TRUE(testing_support::NativeFontOf(*input).fixedPitch) << input->Name;
  }
  EXPECT_FALSE(testing_support::NativeFontOf(*Form1->Label1).fixedPitch);
}

}  // namespace
