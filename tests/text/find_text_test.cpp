// Find and Replace in code page text: case, whole words, direction, and
// Replace All that never searches its own replacements.

#include "text/find_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using text::FindOptions;
using text::TextMatch;

// One search: from is a byte offset into text, and found holds the start and length of the
// expected match, or nullopt when there should be none.
struct FindCase {
  const char* name;
  std::string text;
  std::string what;
  std::size_t from;
  FindOptions options;
  std::optional<TextMatch> found;
};

class Find : public ::testing::TestWithParam<FindCase> {};

TEST_P(Find, FindsTheMatchTheOptionsAllow) {
  const FindCase& c = GetParam();
  EXPECT_EQ(text::FindText(c.text, c.what, c.from, c.options), c.found);
}

// The defaults search forward, ignore case and accept matches inside words. Each constant below
// changes one of these, so a failing case points to a single option.
constexpr FindOptions kAnyCase{};
constexpr FindOptions kCase{.matchCase = true};
constexpr FindOptions kWord{.wholeWord = true};
constexpr FindOptions kUp{.down = false};

// An upward match must end at or before from. In "bot bot bot" from 8, the match at 4 ends at 7
// and is taken; in "bot bot" from 2, the one at 0 ends at 3 and is refused. In
// WholeWordSkipsInsideWords a letter, an underscore, a digit and an accented letter each rule out
// one candidate, which leaves the last word at 21. Its literal is split because the b of "bot"
// would otherwise be read as another hex digit of \xE9.
INSTANTIATE_TEST_SUITE_P(
    Cases, Find,
    ::testing::Values(
        FindCase{"AnyCase", "map \"MP/A\"", "mp/a", 0, kAnyCase, TextMatch{5, 4}},
        FindCase{"MatchCaseSkipsOtherCase", "MP/a mp/a", "mp/a", 0, kCase, TextMatch{5, 4}},
        // The code page's own letter pairs: é/É, š/Š (0x9A/0x8A), ÿ/Ÿ (0xFF/0x9F).
        FindCase{"CodePageLetters", "caf\xC9 \x8A\x9F", "\xE9 \x9A\xFF", 0, kAnyCase,
                 TextMatch{3, 4}},
        FindCase{"CodePageLettersWithCase", "caf\xC9", "caf\xE9", 0, kCase, std::nullopt},
        FindCase{"FromSkipsEarlier", "bot bot", "bot", 1, kAnyCase, TextMatch{4, 3}},
        FindCase{"NotFound", "bot", "bots", 0, kAnyCase, std::nullopt},
        FindCase{"EmptyFindsNothing", "bot", "", 0, kAnyCase, std::nullopt},
        FindCase{"FromPastTheEnd", "bot", "bot", 9, kAnyCase, std::nullopt},
        FindCase{"WholeWordSkipsInsideWords",
                 "bots bot_x bot2 \xE9"
                 "bot bot",
                 "bot", 0, kWord, TextMatch{21, 3}},
        FindCase{"WholeWordAtTheEdges", "bot", "bot", 0, kWord, TextMatch{0, 3}},
        FindCase{"WholeWordBetweenLineBreaks", "{\r\nbot\r\n}", "bot", 0, kWord, TextMatch{3, 3}},
        // A side of the match that is no word character cannot be inside a word.
        FindCase{"WholeWordWithPunctuation", "a-x b", "-x", 0, kWord, TextMatch{1, 2}},
        FindCase{"UpFindsTheLastBefore", "bot bot bot", "bot", 8, kUp, TextMatch{4, 3}},
        FindCase{"UpFromTheEnd", "bot bot", "bot", 7, kUp, TextMatch{4, 3}},
        FindCase{"UpNothingBefore", "bot bot", "bot", 2, kUp, std::nullopt}),
    [](const auto& info) { return info.param.name; });

// The count is checked as well as the text, since it is returned separately and could be wrong
// while the text is right.
struct ReplaceCase {
  const char* name;
  std::string text;
  std::string what;
  std::string with;
  FindOptions options;
  std::string replaced;
  std::size_t count;
};

class ReplaceAll : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceAll, ReplacesEveryMatchOnce) {
  const ReplaceCase& c = GetParam();
  const text::Replaced result = text::ReplaceAll(c.text, c.what, c.with, c.options);
  EXPECT_EQ(result.text, c.replaced);
  EXPECT_EQ(result.count, c.count);
}

// NotItsOwnOutput would never finish, or would count too many, if the search resumed inside the
// inserted text: "a a" must give "aa aa" with a count of 2. ByNothing covers an empty replacement,
// which removes the matches, and NoMatch expects the text back unchanged with a count of 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceAll,
    ::testing::Values(ReplaceCase{"Every", "fraglimit 10\r\nfraglimit 20", "FRAGLIMIT", "timelimit",
                                  kAnyCase, "timelimit 10\r\ntimelimit 20", 2},
                      // A replacement holding what is looked for is not searched again.
                      ReplaceCase{"NotItsOwnOutput", "a a", "a", "aa", kAnyCase, "aa aa", 2},
                      ReplaceCase{"WholeWords", "bot bots bot", "bot", "x", kWord, "x bots x", 2},
                      ReplaceCase{"ByNothing", "a-b-c", "-", "", kAnyCase, "abc", 2},
                      ReplaceCase{"NoMatch", "abc", "z", "y", kCase, "abc", 0},
                      // Replace All runs from the start whatever the direction asked.
                      ReplaceCase{"UpIsStillAll", "a a", "a", "b", kUp, "b b", 2}),
    [](const auto& info) { return info.param.name; });

// IsMatchAt judges only the given offset and does not search onward. "Bot" starts at 2 in "a Bot",
// so 2 matches and 3 does not. In "a Bots" the s that follows makes the whole word check fail.
TEST(IsMatchAt, TellsWhetherTheChosenTextIsAMatch) {
  EXPECT_TRUE(text::IsMatchAt("a Bot", "bot", 2, kAnyCase));
  EXPECT_FALSE(text::IsMatchAt("a Bot", "bot", 2, kCase));
  EXPECT_FALSE(text::IsMatchAt("a Bots", "bot", 2, kWord));
  EXPECT_FALSE(text::IsMatchAt("a Bot", "bot", 3, kAnyCase));
}

}  // namespace
