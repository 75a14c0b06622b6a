#pragma once

// The median of a bench's figures: the middle one once sorted, which one
// disturbed run cannot move.

#include <algorithm>
#include <vector>

namespace bench {

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace bench
