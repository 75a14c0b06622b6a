#pragma once

// Where both copies of the program put a window in the test of a second
// copy: the other copy is this test program started with --hold-window.

#include "vcl/forms.h"

namespace testing_support {

inline constexpr char kHoldWindow[] = "--hold-window";
inline constexpr int kCornerLeft = 216, kCornerTop = 127;

inline void ShowAtTheCorner(vcl::TForm& form) {
  form.SetClientSize(300, 200);
  form.SetPosition(kCornerLeft, kCornerTop);
  form.Show();
  vcl::Application->ProcessMessages();
}

}  // namespace testing_support
