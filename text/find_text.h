#pragma once

// Finding and replacing in code page 1252 text, the same on every backend:
// the Find and Replace dialogs only say what to look for, and the document's
// text is searched here.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace text {

struct FindOptions {
  // Off: a letter matches its other case, as the code page pairs them
  // ("é" finds "É").
  bool matchCase = false;
  // On: a match neither starts nor ends inside a word, a word being letters,
  // digits and "_".
  bool wholeWord = false;
  // Off: the search goes towards the start of the text.
  bool down = true;
};

struct TextMatch {
  std::size_t start = 0;
  std::size_t length = 0;
  bool operator==(const TextMatch&) const = default;
};

// The first match of `what` at or after `from` (down), or the last one that
// ends at or before `from` (up). An empty `what` matches nothing.
std::optional<TextMatch> FindText(std::string_view text, std::string_view what, std::size_t from,
                                  const FindOptions& options);

// Whether `candidate` is itself a match of `what` standing at `start` in
// `text`: Replace replaces the chosen text only when it is one.
bool IsMatchAt(std::string_view text, std::string_view what, std::size_t start,
               const FindOptions& options);

struct Replaced {
  std::string text;
  std::size_t count = 0;
};

// Every match of `what`, from the start of the text on, replaced by `with`;
// the text that a replacement put in is never searched again.
Replaced ReplaceAll(std::string_view text, std::string_view what, std::string_view with,
                    const FindOptions& options);

}  // namespace text
