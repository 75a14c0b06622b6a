#pragma once

// What the native widget behind a control really has, read back from the
// toolkit rather than from the layer's own record, so that a backend that
// ignored a size, a font or a caption fails the tests that use it. Each
// backend implements these once (vcl/<backend>/test_probe.cpp).

#include <cstdint>
#include <string>

#include "vcl/controls.h"

namespace testing_support {

struct NativeRect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const NativeRect&) const = default;
};

struct NativeFont {
  int pixelHeight = 0;  // character height at 96 dpi
  bool bold = false;
  // Whether the face the control really draws with, after the system's
  // substitutions, gives "i" and "W" the same width.
  bool fixedPitch = false;
};

// The control's place in its parent's client area, in 96-dpi pixels.
NativeRect NativeBounds(const vcl::TControl& control);
NativeFont NativeFontOf(const vcl::TControl& control);
// The caption the widget shows (a window's title), as code page bytes.
std::string NativeCaption(const vcl::TControl& control);
// Where the chosen text of an edit or a memo begins and ends, in UTF-16
// units from the start; both are the caret's place when nothing is chosen.
struct NativeSelection {
  int start = 0, end = 0;
  bool operator==(const NativeSelection&) const = default;
};
NativeSelection NativeSelectionOf(const vcl::TControl& control);
// The colour the control draws its text in, 0xRRGGBB.
std::uint32_t NativeTextColor(const vcl::TControl& control);
// How wide a list's content is as its horizontal scroll bar reaches it: the
// width it shows when nothing is left to scroll to, in its own pixels.
int NativeScrollWidth(const vcl::TControl& control);
// The name a screen reader announces for the control, asked of the
// platform's accessibility interface as a screen reader asks it (UTF-8;
// empty when it gives none).
std::string HeardName(const vcl::TControl& control);

}  // namespace testing_support
