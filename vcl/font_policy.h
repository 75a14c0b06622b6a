#pragma once

// The faces the windows name, for every backend: which are fixed-pitch (a
// system without one gets another fixed-pitch face, never a proportional
// one), and the free face that stands in where the face does not ship, made
// narrower or wider to take the widths the windows give it.

#include <algorithm>
#include <iterator>
#include <string_view>

namespace vcl {

struct FacePolicy {
  std::string_view name;
  bool fixedPitch;
  std::string_view standIn;
  int standInStretch;  // percent
};

inline constexpr FacePolicy kFacePolicies[] = {
    {"MS Sans Serif", false, "Liberation Sans", 92},
    // A fixed-pitch face has no kerning or ligatures to lose, so a backend
    // may lay it out unshaped, which a long line needs at every keystroke.
    {"Lucida Console", true, "Liberation Mono", 100},
};

// The policy of a face the windows name, or nullptr for any other.
inline const FacePolicy* FacePolicyOf(std::string_view name) {
  const auto found = std::find_if(std::begin(kFacePolicies), std::end(kFacePolicies),
                                  [&](const FacePolicy& face) { return face.name == name; });
  return found != std::end(kFacePolicies) ? found : nullptr;
}

}  // namespace vcl
