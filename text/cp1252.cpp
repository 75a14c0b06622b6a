#include "text/cp1252.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace cp1252 {
namespace {

// Code points of the bytes 0x80 to 0x9F; every other byte is its own code point.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

// Every byte's code point, so that decoding is one load per byte.
constexpr std::array<char16_t, 256> kDecode = [] {
  std::array<char16_t, 256> table{};
  for (std::size_t b = 0; b < table.size(); ++b) {
    table[b] = (b >= 0x80 && b < 0xA0) ? kHighControls[b - 0x80] : static_cast<char16_t>(b);
  }
  return table;
}();

struct Reverse {
  char16_t unit;
  unsigned char byte;
};

// The same 32 pairs sorted by code point, built from the table above so the
// two directions cannot drift apart.
constexpr std::array<Reverse, 32> kReverse = [] {
  std::array<Reverse, 32> table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    table[i] = {kHighControls[i], static_cast<unsigned char>(0x80 + i)};
  }
  std::sort(table.begin(), table.end(),
            [](const Reverse& a, const Reverse& b) { return a.unit < b.unit; });
  return table;
}();

constexpr bool IsHighSurrogate(char16_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char16_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

// The byte for one UTF-16 unit, or -1 when the code page lacks it. Almost all
// text takes the first branch; the rest is a binary search over 32 entries.
inline int EncodeUnit(char16_t u) {
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
    return u;
  }
  if (u < kReverse.front().unit || u > kReverse.back().unit) {
    return -1;
  }
  const auto* it = std::lower_bound(kReverse.begin(), kReverse.end(), u,
                                    [](const Reverse& r, char16_t v) { return r.unit < v; });
  return (it != kReverse.end() && it->unit == u) ? it->byte : -1;
}

// How many units the character starting at `i` occupies: two for a complete
// surrogate pair, one for anything else, lone surrogates included.
inline std::size_t CharacterLength(std::u16string_view text, std::size_t i) {
  return (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) ? 2 : 1;
}

}  // namespace

char16_t DecodeByte(unsigned char b) {
  return kDecode[b];
}

std::u16string Decode(std::string_view bytes) {
  std::u16string text(bytes.size(), u'\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    text[i] = kDecode[static_cast<unsigned char>(bytes[i])];
  }
  return text;
}

std::string Encode(std::u16string_view text) {
  std::string bytes(text.size(), '\0');
  std::size_t out = 0;
  for (std::size_t i = 0; i < text.size();) {
    const int b = EncodeUnit(text[i]);
    if (b >= 0) {
      bytes[out++] = static_cast<char>(b);
      ++i;
    } else {
      bytes[out++] = '?';
      i += CharacterLength(text, i);
    }
  }
  bytes.resize(out);
  return bytes;
}

bool Representable(char32_t c) {
  return c <= 0xFFFF && EncodeUnit(static_cast<char16_t>(c)) >= 0;
}

bool Sanitize(std::u16string& text) {
  std::size_t read = 0;
  while (read < text.size() && EncodeUnit(text[read]) >= 0) {
    ++read;
  }
  if (read == text.size()) {
    return false;
  }
  // Pairs shrink to one unit, so the write position never passes the read one.
  std::size_t write = read;
  while (read < text.size()) {
    if (EncodeUnit(text[read]) >= 0) {
      text[write++] = text[read++];
    } else {
      read += CharacterLength(text, read);
      text[write++] = u'?';
    }
  }
  text.resize(write);
  return true;
}

bool IsLetter(unsigned char b) {
  if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) {
    return true;
  }
  switch (b) {
    case 0x83:  // f with hook
    case 0x8A:  // S caron
    case 0x8C:  // OE
    case 0x8E:  // Z caron
    case 0x9A:  // s caron
    case 0x9C:  // oe
    case 0x9E:  // z caron
    case 0x9F:  // Y diaeresis
    case 0xAA:  // feminine ordinal
    case 0xB5:  // micro sign
    case 0xBA:  // masculine ordinal
      return true;
    default:
      // 0xD7 and 0xF7 are the multiplication and division signs.
      return b >= 0xC0 && b != 0xD7 && b != 0xF7;
  }
}

bool IsDigit(unsigned char b) {
  return b >= '0' && b <= '9';
}

unsigned char ToUpper(unsigned char b) {
  if (b >= 'a' && b <= 'z') {
    return static_cast<unsigned char>(b - 0x20);
  }
  switch (b) {
    case 0x9A:
    case 0x9C:
    case 0x9E:
      return static_cast<unsigned char>(b - 0x10);
    case 0xFF:
      return 0x9F;
    case 0xF7:  // the division sign sits among the small letters but is none
      return b;
    default:
      return (b >= 0xE0 && b <= 0xFE) ? static_cast<unsigned char>(b - 0x20) : b;
  }
}

}  // namespace cp1252
