/*
 * Searches byte by byte for one text inside another, comparing case as the code page pairs it.
 * IsMatchAt settles a single position, first the bytes and then the word edges; FindText tries it
 * at one start after another, up or down, and ReplaceAll calls FindText repeatedly to build a new
 * string. Nothing is kept between calls, so a caller that wants the next match passes the new
 * starting point itself.
 */
#include "text/find_text.h"

#include <algorithm>

#include "text/cp1252.h"

namespace text {
namespace {

bool IsWordByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b == '_' || cp1252::IsLetter(b) || cp1252::IsDigit(b);
}

bool SameByte(char a, char b, bool matchCase) {
  if (a == b) {
    return true;
  }
  return !matchCase && cp1252::ToUpper(static_cast<unsigned char>(a)) ==
                           cp1252::ToUpper(static_cast<unsigned char>(b));
}

}  // namespace

bool IsMatchAt(std::string_view text, std::string_view what, std::size_t start,
               const FindOptions& options) {
  // The test of start comes before the subtraction, which would otherwise wrap around; start +
  // what.size() is not used because it could overflow.
  if (what.empty() || start > text.size() || text.size() - start < what.size()) {
    return false;
  }
  for (std::size_t i = 0; i < what.size(); ++i) {
    if (!SameByte(text[start + i], what[i], options.matchCase)) {
      return false;
    }
  }
  if (!options.wholeWord) {
    return true;
  }
  // Only a side where the match itself has a word character can be inside a
  // word: "-x" as a whole word is found in "a-x b".
  const std::size_t end = start + what.size();
  const bool openStart = start > 0 && IsWordByte(text[start - 1]) && IsWordByte(what.front());
  const bool openEnd = end < text.size() && IsWordByte(text[end]) && IsWordByte(what.back());
  return !openStart && !openEnd;
}

std::optional<TextMatch> FindText(std::string_view text, std::string_view what, std::size_t from,
                                  const FindOptions& options) {
  if (what.empty() || what.size() > text.size()) {
    return std::nullopt;
  }
  // The last start at which `what` still fits; the size check above keeps this from wrapping. A
  // `from` beyond it finds nothing when going down.
  const std::size_t last = text.size() - what.size();
  if (options.down) {
    for (std::size_t at = from; at <= last; ++at) {
      if (IsMatchAt(text, what, at, options)) {
        return TextMatch{at, what.size()};
      }
    }
    return std::nullopt;
  }
  if (from < what.size()) {
    return std::nullopt;
  }
  // The + 1 is undone by at-- before the first test, so that start 0 is tried too and the unsigned
  // counter ends the loop cleanly. With "abc" in "abcabc" and from 5, the starts tried are 2, 1
  // and 0.
  for (std::size_t at = std::min(from - what.size(), last) + 1; at-- > 0;) {
    if (IsMatchAt(text, what, at, options)) {
      return TextMatch{at, what.size()};
    }
  }
  return std::nullopt;
}

Replaced ReplaceAll(std::string_view text, std::string_view what, std::string_view with,
                    const FindOptions& options) {
  Replaced result;
  FindOptions forward = options;
  forward.down = true;
  std::size_t copied = 0;
  // Both the search and its word edges look at the original text, not at the result. Going on
  // behind the match keeps matches apart: "aa" in "aaa" is replaced once and the last "a" is
  // copied.
  for (auto match = FindText(text, what, 0, forward); match;
       match = FindText(text, what, match->start + match->length, forward)) {
    result.text.append(text.substr(copied, match->start - copied));
    result.text.append(with);
    copied = match->start + match->length;
    ++result.count;
  }
  result.text.append(text.substr(copied));
  return result;
}

}  // namespace text
