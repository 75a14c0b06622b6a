/*
 * Converts between UTF-8, UTF-16 and code page 1252, and writes numbers as grouped decimal or
 * hexadecimal digits. Decoding takes the shape of a sequence from its lead byte, checks the bytes
 * that follow against it and puts U+FFFD where they fail; encoding joins surrogate pairs before
 * writing bytes. The other text conversions are built on these two, with UTF-16 as the step
 * between. The functions share no state.
 */
#include "text/utf8.h"

#include "text/cp1252.h"

namespace text {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// How many continuation bytes follow a lead byte, and the range the first of
// them must lie in so that the sequence is neither overlong, a surrogate nor
// above U+10FFFF. A length of -1 marks a byte that cannot start a sequence.
struct Lead {
  int continuations;
  unsigned char low;
  unsigned char high;
};

// C0 and C1 could only start overlong forms, and F5 and up would pass U+10FFFF, so they fall
// through to -1 with the stray continuation bytes. The narrowed ranges do the rest: ED stops at 9F
// because ED A0 would begin the surrogates.
Lead LeadOf(unsigned char b) {
  if (b < 0x80)
    return {0, 0, 0};
  if (b >= 0xC2 && b <= 0xDF)
    return {1, 0x80, 0xBF};
  if (b == 0xE0)
    return {2, 0xA0, 0xBF};
  if (b == 0xED)
    return {2, 0x80, 0x9F};
  if (b >= 0xE1 && b <= 0xEF)
    return {2, 0x80, 0xBF};
  if (b == 0xF0)
    return {3, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3)
    return {3, 0x80, 0xBF};
  if (b == 0xF4)
    return {3, 0x80, 0x8F};
  return {-1, 0, 0};
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view bytes) {
  std::u16string text;
  // Enough for any input: no sequence gives more units than it has bytes, four bytes making two
  // units at most.
  text.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const Lead shape = LeadOf(lead);
    ++i;
    if (shape.continuations < 0) {
      text.push_back(kReplacement);
      continue;
    }
    // The shift leaves just the payload bits of the lead: 1F, 0F or 07 for one, two or three
    // continuations. E2 82 AC starts as 2, grows to 82 and ends as 20AC.
    char32_t c = shape.continuations == 0 ? lead : lead & (0x3F >> shape.continuations);
    bool complete = true;
    for (int n = 0; n < shape.continuations; ++n) {
      const unsigned char low = n == 0 ? shape.low : 0x80;
      const unsigned char high = n == 0 ? shape.high : 0xBF;
      // The byte that does not fit is not consumed, so the outer loop reads it again as a lead: E2
      // 82 41 gives one U+FFFD and then "A".
      if (i >= bytes.size() || static_cast<unsigned char>(bytes[i]) < low ||
          static_cast<unsigned char>(bytes[i]) > high) {
        complete = false;
        break;
      }
      c = (c << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
      ++i;
    }
    if (!complete) {
      text.push_back(kReplacement);
    } else if (c >= 0x10000) {
      // What is left fits in 20 bits, ten for each surrogate: U+1F600 leaves F600, which gives
      // D83D and DE00.
      c -= 0x10000;
      text.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      text.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      text.push_back(static_cast<char16_t>(c));
    }
  }
  return text;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

// The round trip does the repair: decoding has already put U+FFFD for whatever was invalid, and
// valid sequences come back byte for byte.
std::string ValidUtf8(std::string_view bytes) {
  return Utf16ToUtf8(Utf8ToUtf16(bytes));
}

std::string Utf8FromCp1252(std::string_view bytes) {
  return Utf16ToUtf8(cp1252::Decode(bytes));
}

std::string GroupDigits(std::size_t n) {
  const std::string digits = std::to_string(n);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // Counts the digits still to come, so the groups line up from the right: in "8191" the space
    // falls at i = 1, with three left. The test of i keeps "100" from starting with a space.
    if (i > 0 && (digits.size() - i) % 3 == 0) {
      out.push_back(' ');
    }
    out.push_back(digits[i]);
  }
  return out;
}

std::string HexDigits(std::uint64_t n, int width) {
  std::string out;
  // The body runs once before the test, so zero still gives "0". Digits come lowest first and go
  // in at the front; a number longer than `width` is not cut, and 3A at width 4 becomes "003A".
  do {
    out.insert(out.begin(), "0123456789ABCDEF"[n % 16]);
    n /= 16;
  } while (n != 0 || int(out.size()) < width);
  return out;
}

}  // namespace text
