/*
 * Checks how menu captions get their access letters and how a marked letter is read back. Table
 * rows hold one menu level and the captions expected from it, and a single parameterised test runs
 * both tables through AssignAccessKeys. The first table holds whole menus, the second one rule per
 * row. AccessKeyOf is tested separately, on single captions.
 */
#include "vcl/access_keys.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using vcl::AccessKeyOf;
using vcl::AssignAccessKeys;
using vcl::MenuLevelItem;

// The blank caption comes back unmarked but still fills a slot in the result.
MenuLevelItem Separator() {
  return {"", true, true};
}
MenuLevelItem Hidden(std::string caption) {
  return {std::move(caption), false, false};
}

// expected runs parallel to items, separators and hidden items included, because the test compares
// whole vectors. name becomes part of the test's name, so it must be unique in its table and use
// only letters, digits or underscores.
struct Level {
  const char* name;
  std::vector<MenuLevelItem> items;
  std::vector<std::string> expected;
};

// Keeps the registered test names readable instead of a byte dump.
void PrintTo(const Level& level, std::ostream* os) {
  *os << level.name;
}

class AccessKeys : public testing::TestWithParam<Level> {};

TEST_P(AccessKeys, AssignsTheExpectedMarks) {
  EXPECT_EQ(AssignAccessKeys(GetParam().items), GetParam().expected);
}

// Letters go out in item order: Export takes E, so Exit falls through to its second letter and
// becomes E&xit.
INSTANTIATE_TEST_SUITE_P(
    OurMenus, AccessKeys,
    testing::Values(Level{"MenuBar", {{"File"}, {"Help"}}, {"&File", "&Help"}},
                    Level{"FileMenu",
                          {{"New"},
                           {"Open..."},
                           {"Save"},
                           Separator(),
                           {"Export To Text File"},
                           {"Check Document"},
                           Separator(),
                           {"Exit"}},
                          {"&New", "&Open...", "&Save", "", "&Export To Text File",
                           "&Check Document", "", "E&xit"}},
                    Level{"HelpMenu",
                          {{"Read Me"}, {"Go To Website"}, Separator(), {"About"}},
                          {"&Read Me", "&Go To Website", "", "&About"}}),
    [](const testing::TestParamInfo<Level>& info) { return info.param.name; });

// Existing marks are reserved before any letter is given out: &Options holds O, so the earlier
// Open gets p. An item with no free letter stays unmarked, as SS does once Save has S.
INSTANTIATE_TEST_SUITE_P(
    Rules, AccessKeys,
    testing::Values(
        Level{"TakenLetterIsSkippedCaseInsensitively",
              {{"Save"}, {"set"}, {"SS"}},
              {"&Save", "s&et", "SS"}},
        Level{"LaterPreMarkedItemReservesItsLetter",
              {{"Open"}, {"Recent"}, {"&Options"}},
              {"O&pen", "&Recent", "&Options"}},
        Level{"PreMarkedLowerCaseReservesTheLetter", {{"Paste"}, {"co&py"}}, {"P&aste", "co&py"}},
        Level{"HiddenPreMarkedItemStillReserves",
              {{"Print"}, Hidden("&Preview")},
              {"P&rint", "&Preview"}},
        Level{"LiteralAmpersandIsNotAMark",
              {{"&&Tools"}, {"Q&&A"}, {"Tabs"}},
              {"&&&Tools", "&Q&&A", "T&abs"}},
        Level{"TrailingAmpersandIsNotAMark", {{"Go&"}}, {"&Go&"}},
        Level{"SeparatorsAndHiddenItemsTakeNoLetter",
              {Hidden("Zoom"), {"Z", true, true}, {"Zero"}},
              {"Zoom", "Z", "&Zero"}},
        Level{
            "DigitsAndPunctuation", {{"1 Alpha"}, {"- 1a"}, {"..."}}, {"&1 Alpha", "- 1&a", "..."}},
        Level{"NothingEligibleLeftUnmarked", {{"A"}, {"a"}, {""}}, {"&A", "a", ""}},
        // e acute 0xE9 and E acute 0xC9; s/S caron 0x9A/0x8A; y/Y diaeresis 0xFF/0x9F.
        Level{"Cp1252LettersFoldCase",
              {{"\xE9t\xE9"}, {"\xC9T\xC9"}, {"\x9A\x8A"}, {"\x9F\xFF"}},
              {"&\xE9t\xE9", "\xC9&T\xC9", "&\x9A\x8A", "&\x9F\xFF"}},
        Level{"MultiplyAndDivideAreNotLetters", {{"\xD7\xF7x"}}, {"\xD7\xF7&x"}}),
    [](const testing::TestParamInfo<Level>& info) { return info.param.name; });

TEST(AccessKeyOf, ReadsTheFirstMarkInUpperCase) {
  EXPECT_EQ(AccessKeyOf("E&xit"), 'X');
  EXPECT_EQ(AccessKeyOf("&File"), 'F');
  EXPECT_EQ(AccessKeyOf("&\xE9t\xE9"), '\xC9');
  // Subtracting 0x20, as for E9 to C9, would give DF here; this pair needs its own mapping.
  EXPECT_EQ(AccessKeyOf("&\xFF"), '\x9F');
  EXPECT_EQ(AccessKeyOf("Q&&A"), '\0');
  // Pairs are consumed from the left: the first two ampersands are a literal one, and the third
  // marks A.
  EXPECT_EQ(AccessKeyOf("Q&&&A"), 'A');
  EXPECT_EQ(AccessKeyOf("Go&"), '\0');
  EXPECT_EQ(AccessKeyOf("Exit"), '\0');
  EXPECT_EQ(AccessKeyOf(""), '\0');
}

}  // namespace
