#include "text/utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace {

struct Case {
  std::string_view raw;
  std::string_view expected;
};

// "\xEF\xBF\xBD" is U+FFFD, the replacement character.
#define R "\xEF\xBF\xBD"

// File names on Linux are bytes that are UTF-8 as a rule but need not be;
// whatever they hold, the message shows one character, or one replacement
// character for each stretch that is not one.
TEST(ValidUtf8, KeepsEveryCharacterAndReplacesEachInvalidStretch) {
  const Case cases[] = {
      {"/home/maps/plain.arena", "/home/maps/plain.arena"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"\xD0\xBA\xD0\xB0\xD1\x80\xD1\x82\xD1\x8B", "\xD0\xBA\xD0\xB0\xD1\x80\xD1\x82\xD1\x8B"},
      {"\xE6\x97\xA5\xF0\x9F\x98\x80", "\xE6\x97\xA5\xF0\x9F\x98\x80"},
      {"a\xFF"
       "b",
       "a" R "b"},
      {"a\x80"
       "b",
       "a" R "b"},  // a continuation byte with no lead
      {"a\xE2\x82"
       "b",
       "a" R "b"},                    // a sequence cut short is one replacement
      {"a\xE2\x82", "a" R},           // and so at the end
      {"\xC0\x80", R R},              // overlong forms are not characters
      {"\xED\xA0\x80", R R R},        // nor are encoded surrogates
      {"\xF4\x90\x80\x80", R R R R},  // nor anything past U+10FFFF
      {"\xC3\xA9\xC3", "\xC3\xA9" R},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text::ValidUtf8(c.raw), c.expected) << "raw: \"" << c.raw << '"';
  }
}

TEST(Utf16ToUtf8, EncodesPairsAndReplacesLoneSurrogates) {
  EXPECT_EQ(text::Utf16ToUtf8(u"caf\u00E9 \u20AC \U0001F600"),
            "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80");
  EXPECT_EQ(text::Utf16ToUtf8(std::u16string{u'a', char16_t(0xD800), u'b', char16_t(0xDC00)}),
            "a" R "b" R);
}

#undef R

TEST(HexDigits, PadsToTheWidthAndNeverCutsANumber) {
  struct Case {
    std::uint64_t n;
    int width;
    const char* expected;
  };
  const Case cases[] = {
      {0, 0, "0"},
      {0, 4, "0000"},
      {0x3002, 4, "3002"},
      {0xFFFF, 4, "FFFF"},
      {0x1ABCD, 4, "1ABCD"},  // wider than asked
      {0xA, 16, "000000000000000A"},
      {0xFEDCBA9876543210, 16, "FEDCBA9876543210"},
      {~std::uint64_t(0), 0, "FFFFFFFFFFFFFFFF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text::HexDigits(c.n, c.width), c.expected) << c.n << ", " << c.width;
  }
}

}  // namespace
