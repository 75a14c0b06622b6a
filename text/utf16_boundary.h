#pragma once

// Where text crosses from the program's code page 1252 bytes to a toolkit's
// UTF-16 and back. Every backend's controls call these, so a line break, a
// control character or a character the code page lacks is treated the same
// whatever draws the window.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace text {

// CR, LF, NEL (U+0085), the line separator (U+2028) and the paragraph
// separator (U+2029): every character a person's text may break a line with.
bool IsLineBreak(char16_t unit);

// A unit the code page holds; a surrogate, even one of a pair, is none.
bool IsRepresentable(char16_t unit);

// Characters below 32, and DEL: never part of what an input holds.
bool IsControl(char16_t unit);

// What a single-line input lets in of `text`: what stands before its first
// line break, without control characters, with every character the code page
// lacks made '?' (a surrogate pair one '?'). Nothing when the text may go in
// as it is; then nothing was allocated either.
std::optional<std::u16string> CleanedForInput(std::u16string_view text);

// What a document lets in of `text`: every line break made `lineBreak` (a CR
// LF pair is one break), NUL dropped (a reader of the file stops at it), the
// other control characters kept, and every character the code page lacks
// made '?'. Nothing when the text may go in as it is.
std::optional<std::u16string> CleanedForDocument(std::u16string_view text,
                                                 std::u16string_view lineBreak);

// Document bytes (CR LF, CR or LF breaks) as UTF-16 whose every break is
// `lineBreak`, NUL dropped.
std::u16string DecodeDocument(std::string_view bytes, std::u16string_view lineBreak);

// A control's text as code page bytes, handed to `sink` in pieces of at most
// 256 K units' worth, so no second copy of a large document is ever built.
// A separator (U+2028, U+2029) becomes CR LF, as a toolkit may keep its
// paragraph breaks as one; CR and LF pass as they are. A surrogate pair stays
// in one piece.
void EncodeInPieces(std::u16string_view text, const std::function<void(std::string_view)>& sink);

// The same for a text that comes in runs, as a toolkit stores it: the runs
// gather in one buffer, made once, which goes to `sink` each time it fills,
// so a text kept in many small runs still costs few calls. A surrogate pair
// split between two runs is still one character.
class PieceEncoder {
 public:
  // The buffer is no larger than `expectedUnits` needs, up to a piece.
  explicit PieceEncoder(const std::function<void(std::string_view)>& sink,
                        std::size_t expectedUnits = kPiece);
  void Write(std::u16string_view text);
  // Hands on what is still in the buffer.
  void Finish();

 private:
  static constexpr std::size_t kPiece = std::size_t(1) << 18;
  void EncodeOne(std::u16string_view character);
  void Flush();

  std::function<void(std::string_view)> sink_;
  std::string bytes_;
  std::size_t used_ = 0;
  char16_t pendingHigh_ = 0;
};

}  // namespace text
