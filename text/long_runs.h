#pragma once

// Breaking a text that a box shows so that no line is wider than the box may
// be: a file path has no blanks, so the system's own wrapping at blanks
// leaves it on one line however long it is.

#include <functional>
#include <string>
#include <string_view>

namespace text {

// `text` with a line feed put into every run without blanks that is wider
// than `limit`, measured as the sum of `width` of its characters: after the
// last path separator ("\" or "/") that keeps the line within the limit, else
// before the first character that does not fit. A line always keeps at least
// one character; runs that fit, and everything else, stay as they are.
std::u16string BreakLongRuns(std::u16string_view text, int limit,
                             const std::function<int(char16_t)>& width);

}  // namespace text
