/*
 * Checks how UTF-16 text is cleaned for an input or a document and turned into code page 1252
 * bytes. The cleaning functions answer nothing when the text can go in as it stands and a new
 * string otherwise, and the tables tell the two answers apart. The encoding tests join what a sink
 * receives: EncodeInPieces on a whole text gives the bytes that PieceEncoder, written to in runs
 * and then finished, has to match.
 */
#include "text/utf16_boundary.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using text::CleanedForDocument;
using text::CleanedForInput;

struct Case {
  const char* name;
  std::u16string_view in;
  std::optional<std::u16string_view> out;  // nothing: goes in as it is
};

std::string Units(std::u16string_view text) {
  std::string shown;
  for (const char16_t u : text) {
    shown += u >= 0x20 && u < 0x7F ? std::string(1, char(u)) : "\\u" + std::to_string(unsigned(u));
  }
  return shown;
}

void Check(const Case& c, const std::optional<std::u16string>& got) {
  // A fatal failure leaves only this function, so the next case still runs, and c.out is read
  // below only when both sides hold a text. An empty text is not the same answer as none.
  ASSERT_EQ(got.has_value(), c.out.has_value()) << c.name;
  if (got) {
    EXPECT_EQ(Units(*got), Units(*c.out)) << c.name;
  }
}

TEST(CleanedForInput, KeepsTheFirstLineWithoutControlsInTheCodePage) {
  // A surrogate cannot be written as a universal character name in a literal, hence the list of
  // units.
  const std::u16string loneSurrogate{u'a', char16_t(0xD800), u'b'};
  // The case with NUL gives its length, 11 units, because a view made from a plain literal would
  // end at the first NUL. Its literal is split after \x1B, or the escape would take in the d that
  // follows.
  const Case cases[] = {
      {"plain text goes in untouched", u"q3dm17 Caf\u00E9 \u20AC", std::nullopt},
      {"empty", u"", std::nullopt},
      {"LF ends it", u"one\ntwo", u"one"},
      {"CR ends it", u"one\rtwo", u"one"},
      {"CR LF ends it", u"one\r\ntwo", u"one"},
      {"NEL ends it", u"one\u0085two", u"one"},
      {"line separator ends it", u"one\u2028two", u"one"},
      {"paragraph separator ends it", u"one\u2029two", u"one"},
      {"a break first leaves nothing", u"\nall gone", u""},
      {"NUL, BEL, ESC, DEL and TAB go",
       std::u16string_view(u"a\0b\ac\x1B"
                           u"d\x7F"
                           u"e\tf",
                           11),
       u"abcdef"},
      {"C1 controls other than NEL are in the code page and stay", u"a\u0081b", std::nullopt},
      {"what the code page lacks is '?'", u"\u65E5\u672C", u"??"},
      {"a surrogate pair is one '?'", u"a\U0001F600b", u"a?b"},
      {"a lone surrogate is one '?'", loneSurrogate, u"a?b"},
      {"all at once", u"\a\u65E5x\u2028y", u"?x"},
  };
  for (const Case& c : cases) {
    Check(c, CleanedForInput(c.in));
  }
}

TEST(CleanedForDocument, MakesEveryBreakOneAndDropsOnlyNul) {
  // The row of every kind holds six breaks: CR LF, LF, CR, NEL and the two separators, so six CR
  // LF come out.
  const Case cases[] = {
      {"CR LF already", u"a\r\nb\r\n", std::nullopt},
      {"empty", u"", std::nullopt},
      {"LF", u"a\nb", u"a\r\nb"},
      {"CR", u"a\rb", u"a\r\nb"},
      {"LF CR is two breaks", u"a\n\rb", u"a\r\n\r\nb"},
      {"NEL", u"a\u0085b", u"a\r\nb"},
      {"line separator", u"a\u2028b", u"a\r\nb"},
      {"paragraph separator", u"a\u2029b", u"a\r\nb"},
      {"every kind in a row", u"\r\n\n\r\u0085\u2028\u2029", u"\r\n\r\n\r\n\r\n\r\n\r\n"},
      {"NUL goes", std::u16string_view(u"a\0b", 3), u"ab"},
      {"other controls stay", u"a\a\x1B\x7F\tb", std::nullopt},
      {"what the code page lacks is '?'", u"\u65E5\U0001F600\n", u"??\r\n"},
  };
  for (const Case& c : cases) {
    Check(c, CleanedForDocument(c.in, u"\r\n"));
  }
}

TEST(CleanedForDocument, GivesTheBreakTheToolkitAsksFor) {
  EXPECT_EQ(CleanedForDocument(u"a\r\nb\rc\u0085d", u"\n"), u"a\nb\nc\nd");
  EXPECT_EQ(CleanedForDocument(u"a\nb", u"\n"), std::nullopt);
  // Byte 0x85 is the ellipsis in code page 1252, not NEL, so it becomes U+2026 and no break.
  EXPECT_EQ(text::DecodeDocument(std::string_view("a\r\nb\rc\0d\x85", 9), u"\n"),
            u"a\nb\ncd\u2026");
}

// Bytes out of a control's text: separators become CR LF, each piece is
// whole, and a pair split by the piece size stays one '?'.
TEST(EncodeInPieces, GivesCodePageBytesInBoundedPieces) {
  std::vector<std::string> pieces;
  const auto collect = [&pieces](std::string_view piece) { pieces.emplace_back(piece); };

  text::EncodeInPieces(u"a\u2029b\u2028c\r\n\u20AC\u65E5\U0001F600", collect);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0], "a\r\nb\r\nc\r\n\x80??");

  constexpr std::size_t kPiece = std::size_t(1) << 18;
  // The high surrogate is the last of the first 262144 units and the low one begins the next.
  std::u16string large(kPiece - 1, u'x');
  large += u"\U0001F600";
  large += std::u16string(kPiece, u'y');
  pieces.clear();
  text::EncodeInPieces(large, collect);
  std::string joined;
  for (const std::string& piece : pieces) {
    EXPECT_LE(piece.size(), 2 * kPiece);
    joined += piece;
  }
  // The whole result is exactly 2 * kPiece bytes, so a single piece would pass the bound above;
  // this line proves the split.
  EXPECT_GE(pieces.size(), 2u);
  EXPECT_EQ(joined, std::string(kPiece - 1, 'x') + "?" + std::string(kPiece, 'y'));

  pieces.clear();
  text::EncodeInPieces(u"", collect);
  EXPECT_TRUE(pieces.empty());
}

// A text handed over in runs, as a toolkit stores it, gives the bytes the
// whole text gives wherever the runs are cut, a surrogate pair cut between
// two runs included; and many small runs still reach the sink in few pieces.
TEST(PieceEncoder, GivesTheWholeTextsBytesWhereverTheRunsAreCut) {
  std::u16string text = u"ab\u2029\U0001F600\u00E9-c\u2028\U0001F600";
  text[text.find(u'-')] = char16_t(0xD800);  // a lone high surrogate
  std::string whole;
  text::EncodeInPieces(text, [&whole](std::string_view piece) { whole += piece; });
  // Eleven units give twelve cuts, the first and last with an empty run. Cuts 4 and 10 part a
  // pair; cut 7 ends a run on the lone surrogate, which can be judged only once the next unit is
  // seen.
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    std::string joined;
    text::PieceEncoder encoder([&joined](std::string_view piece) { joined += piece; });
    encoder.Write(std::u16string_view(text).substr(0, cut));
    encoder.Write(std::u16string_view(text).substr(cut));
    encoder.Finish();
    EXPECT_EQ(joined, whole) << "cut at " << cut;
  }

  constexpr std::size_t kUnits = std::size_t(1) << 20;
  std::size_t pieces = 0;
  std::size_t bytes = 0;
  text::PieceEncoder encoder([&](std::string_view piece) {
    ++pieces;
    bytes += piece.size();
  });
  // Every 64th unit is a separator and takes two bytes: 1048576 + 16384 = 1064960.
  for (std::size_t i = 0; i < kUnits; ++i) {
    encoder.Write(i % 64 == 63 ? u"\u2029" : u"x");
  }
  encoder.Finish();
  EXPECT_EQ(bytes, kUnits + kUnits / 64);
  EXPECT_LE(pieces, 16u);
}

// ASCII is copied many units at a time: whatever the place of a unit that
// is not ASCII in a run, each unit comes out once and in its place.
TEST(EncodeInPieces, KeepsEveryUnitInPlaceAroundAnyUnitOutsideAscii) {
  for (std::size_t at = 0; at < 40; ++at) {
    std::u16string text;
    std::string expected;
    for (std::size_t i = 0; i < 40; ++i) {
      const char letter = static_cast<char>('a' + i % 26);
      text += i == at ? u'\u00E9' : char16_t(letter);
      expected += i == at ? '\xE9' : letter;
    }
    std::string joined;
    text::EncodeInPieces(text, [&joined](std::string_view piece) { joined += piece; });
    EXPECT_EQ(joined, expected) << "with the accented letter at " << at;
  }
}

}  // namespace
