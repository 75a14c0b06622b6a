// Long runs without blanks are broken so that no line of a box is wider than
// it may be, and nothing else of the text changes.

#include "text/long_runs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every character is 1 wide, "W" is 3: a line of the limit 10 holds ten
// narrow characters.
int Width(char16_t c) {
  return c == u'W' ? 3 : 1;
}

std::u16string Break(std::u16string_view text) {
  return text::BreakLongRuns(text, 10, Width);
}

struct BreakCase {
  const char* name;
  std::u16string text;
  std::u16string broken;
};

class LongRuns : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LongRuns, AreBrokenWhereALineWouldBeTooWide) {
  EXPECT_EQ(Break(GetParam().text), GetParam().broken);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LongRuns,
    ::testing::Values(
        BreakCase{"FittingWordsStay", u"Cannot create file \"a\". Denied.",
                  u"Cannot create file \"a\". Denied."},
        BreakCase{"ExactlyTheLimitStays", u"0123456789", u"0123456789"},
        BreakCase{"AfterTheLastSeparatorThatFits", u"C:\\abc\\defgh\\ij", u"C:\\abc\\\ndefgh\\ij"},
        BreakCase{"ForwardSlashesToo", u"/home/abcdef/xyz", u"/home/\nabcdef/xyz"},
        BreakCase{"NoSeparatorBreaksAnywhere", u"abcdefghijklmnopqrstuvwxy",
                  u"abcdefghij\nklmnopqrst\nuvwxy"},
        BreakCase{"EveryLineOfAVeryLongPath", u"\\aaaa\\bbbb\\cccc\\dddd\\eeee",
                  u"\\aaaa\\\nbbbb\\cccc\\\ndddd\\eeee"},
        BreakCase{"WideCharactersCount", u"WWWWW", u"WWW\nWW"},
        BreakCase{"BlanksStartANewRun", u"abcdefgh ijklmnopqr\nstuvwxyzab",
                  u"abcdefgh ijklmnopqr\nstuvwxyzab"},
        BreakCase{"OnlyTheLongRunOfASentence", u"File \"Z:\\long\\folder\\name\". Denied.",
                  u"File \"Z:\\long\\\nfolder\\\nname\". Denied."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LongRunsWidth, NoLineIsWiderThanTheLimitUnlessOneCharacterIs) {
  std::u16string path = u"Z:";
  for (int i = 0; i < 40; ++i) {
    path += u"\\folderWW";
  }
  const std::u16string broken = Break(path);
  std::u16string rejoined;
  int line = 0;
  for (const char16_t c : broken) {
    if (c == u'\n') {
      line = 0;
      continue;
    }
    rejoined.push_back(c);
    line += Width(c);
    EXPECT_LE(line, 10);
  }
  // Only line feeds were added.
  EXPECT_EQ(rejoined, path);
}

}  // namespace
