#include "text/long_runs.h"

namespace text {
namespace {

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool IsSeparator(char16_t c) {
  return c == u'\\' || c == u'/';
}

}  // namespace

std::u16string BreakLongRuns(std::u16string_view text, int limit,
                             const std::function<int(char16_t)>& width) {
  std::u16string out;
  out.reserve(text.size() + text.size() / 32);
  // The line being filled starts at lineStart in `out` and is lineWidth wide;
  // afterSeparator is where a break after its last separator would go.
  std::size_t lineStart = 0;
  std::size_t afterSeparator = std::u16string::npos;
  int lineWidth = 0;
  for (const char16_t c : text) {
    if (IsBlank(c)) {
      out.push_back(c);
      lineStart = out.size();
      afterSeparator = std::u16string::npos;
      lineWidth = 0;
      continue;
    }
    const int w = width(c);
    if (lineWidth + w > limit && out.size() > lineStart) {
      const std::size_t at = afterSeparator != std::u16string::npos ? afterSeparator : out.size();
      out.insert(at, 1, u'\n');
      lineStart = at + 1;
      afterSeparator = std::u16string::npos;
      lineWidth = 0;
      for (std::size_t i = lineStart; i < out.size(); ++i) {
        lineWidth += width(out[i]);
      }
    }
    out.push_back(c);
    lineWidth += w;
    if (IsSeparator(c)) {
      afterSeparator = out.size();
    }
  }
  return out;
}

}  // namespace text
