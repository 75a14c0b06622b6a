/*
 * Checks the conversion between code page 1252 bytes and UTF-16 in both directions. AllBytes
 * supplies the 256 byte values for the round trip and for the check that Sanitize leaves good text
 * alone, while kSpecials fixes the irregular range 0x80 to 0x9F. The parameterised cases hold
 * Encode and Sanitize to one shared replacement rule.
 */
#include "text/cp1252.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using cp1252::Decode;
using cp1252::DecodeByte;
using cp1252::Encode;
using cp1252::Representable;
using cp1252::Sanitize;

std::string AllBytes() {
  std::string bytes;
  // The counter is an int because an unsigned char would wrap to 0 before reaching 256 and the
  // loop would not end.
  for (int b = 0; b < 256; ++b) {
    bytes.push_back(static_cast<char>(b));
  }
  return bytes;
}

TEST(Cp1252, EveryByteRoundTrips) {
  const std::string bytes = AllBytes();
  const std::u16string text = Decode(bytes);
  // One UTF-16 unit per byte; a size mismatch stops the test before the contents are compared.
  ASSERT_EQ(text.size(), bytes.size());
  EXPECT_EQ(Encode(text), bytes);
  for (int b = 0; b < 256; ++b) {
    EXPECT_TRUE(Representable(DecodeByte(static_cast<unsigned char>(b)))) << "byte " << b;
  }
}

// Leaves out 0x80 to 0x9F, which kSpecials covers, so the two tests together fix the decoding of
// all 256 bytes.
TEST(Cp1252, BytesOutsideTheControlBlockAreTheirOwnCodePoint) {
  for (int b = 0; b < 256; ++b) {
    if (b < 0x80 || b >= 0xA0) {
      EXPECT_EQ(DecodeByte(static_cast<unsigned char>(b)), static_cast<char16_t>(b))
          << "byte " << b;
    }
  }
}

struct Special {
  unsigned char byte;
  char16_t unit;
};

// 27 defined characters, and the five undefined bytes kept as C1 controls.
constexpr Special kSpecials[] = {
    {0x80, 0x20AC}, {0x81, 0x0081}, {0x82, 0x201A}, {0x83, 0x0192}, {0x84, 0x201E}, {0x85, 0x2026},
    {0x86, 0x2020}, {0x87, 0x2021}, {0x88, 0x02C6}, {0x89, 0x2030}, {0x8A, 0x0160}, {0x8B, 0x2039},
    {0x8C, 0x0152}, {0x8D, 0x008D}, {0x8E, 0x017D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x91, 0x2018},
    {0x92, 0x2019}, {0x93, 0x201C}, {0x94, 0x201D}, {0x95, 0x2022}, {0x96, 0x2013}, {0x97, 0x2014},
    {0x98, 0x02DC}, {0x99, 0x2122}, {0x9A, 0x0161}, {0x9B, 0x203A}, {0x9C, 0x0153}, {0x9D, 0x009D},
    {0x9E, 0x017E}, {0x9F, 0x0178},
};

TEST(Cp1252, ControlBlockFollowsTheWindowsTable) {
  for (const Special& s : kSpecials) {
    SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << int{s.byte});
    EXPECT_EQ(DecodeByte(s.byte), s.unit);
    // Checked in reverse too, so that a wrong entry in either direction shows up.
    EXPECT_EQ(Encode(std::u16string(1, s.unit)), std::string(1, static_cast<char>(s.byte)));
  }
}

// These four units share their number with a byte that stands for another character. U+0081, by
// contrast, has its own byte in kSpecials and is representable.
TEST(Cp1252, C1ControlsWithoutASlotAreNotRepresentable) {
  // U+0080 must not come back as 0x80, which means the euro sign.
  for (char16_t unit : {u'\u0080', u'\u0082', u'\u0099', u'\u009F'}) {
    EXPECT_FALSE(Representable(unit)) << int{unit};
    EXPECT_EQ(Encode(std::u16string(1, unit)), "?") << int{unit};
  }
}

struct Unrepresentable {
  const char* name;
  std::u16string text;
  std::string encoded;
};

// Keeps the registered test names readable instead of a byte dump.
void PrintTo(const Unrepresentable& c, std::ostream* os) {
  *os << c.name;
}

// Each case runs the same text through Encode and Sanitize, and the expected bytes serve for both.
class Cp1252Unrepresentable : public testing::TestWithParam<Unrepresentable> {};

TEST_P(Cp1252Unrepresentable, BecomesOneQuestionMarkPerCharacter) {
  const Unrepresentable& c = GetParam();
  EXPECT_EQ(Encode(c.text), c.encoded);
  // Sanitize changes its argument in place and returns true when it replaced something, so it gets
  // a copy. The text can shrink: "x", a surrogate pair and "y" are four units and become the three
  // of "x?y".
  std::u16string sanitized = c.text;
  EXPECT_TRUE(Sanitize(sanitized));
  EXPECT_EQ(sanitized, Decode(c.encoded));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Cp1252Unrepresentable,
    testing::Values(
        Unrepresentable{"LatinExtended", u"a\u0100b", "a?b"},
        Unrepresentable{"Cjk", u"\u4E2D", "?"},
        Unrepresentable{"EmojiPair", u"x\U0001F600y", "x?y"},
        Unrepresentable{"TwoPairsInARow", u"\U0001F600\U0001F601", "??"},
        Unrepresentable{"LoneHigh", std::u16string{u'a', char16_t{0xD83D}, u'b'}, "a?b"},
        Unrepresentable{"LoneHighAtEnd", std::u16string{u'a', char16_t{0xD83D}}, "a?"},
        Unrepresentable{"LoneLow", std::u16string{char16_t{0xDE00}, u'b'}, "?b"},
        Unrepresentable{"LowBeforeHigh", std::u16string{char16_t{0xDE00}, char16_t{0xD83D}}, "??"},
        Unrepresentable{"HighHighLow",
                        std::u16string{char16_t{0xD83D}, char16_t{0xD83D}, char16_t{0xDE00}}, "??"},
        Unrepresentable{"MixedWithSpecials", u"\u20AC\u2603\u0178", "\x80?\x9F"}),
    [](const testing::TestParamInfo<Unrepresentable>& info) { return info.param.name; });

TEST(Cp1252, RepresentableCoversOnlyThePage) {
  EXPECT_TRUE(Representable(U'?'));
  EXPECT_TRUE(Representable(U'\u00FF'));
  EXPECT_TRUE(Representable(U'\u2122'));
  EXPECT_FALSE(Representable(U'\u0100'));
  // A surrogate half on its own is no character of the page.
  EXPECT_FALSE(Representable(0xD83D));
  EXPECT_FALSE(Representable(U'\U0001F600'));
  // A code point past U+FFFF whose low 16 bits name a page character.
  EXPECT_FALSE(Representable(0x10041));
}

// The input holds every character of the page, the five undefined bytes and "?" included, so a
// false return here means that none of them is taken for something to replace.
TEST(Cp1252, SanitizeLeavesRepresentableTextAlone) {
  std::u16string text = Decode(AllBytes());
  const std::u16string before = text;
  EXPECT_FALSE(Sanitize(text));
  EXPECT_EQ(text, before);

  std::u16string empty;
  EXPECT_FALSE(Sanitize(empty));
  EXPECT_TRUE(empty.empty());
}

}  // namespace
