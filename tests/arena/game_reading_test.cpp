#include "arena/game_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using arena::ProblemKind;

// A problem as a fixture expects it: where, what kind, and a part of the
// message that carries its facts (a count, a key, a value).
struct Expected {
  int line;
  ProblemKind kind;
  std::string_view says;
};

struct Case {
  std::string_view name;
  std::string bytes;
  std::vector<std::string> maps;  // "line:map" for each map listed
  std::vector<Expected> problems;
  bool readWhole;
};

std::string Repeat(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) {
    out.append(piece);
  }
  return out;
}

// An entry whose info string, "\map\a\longname\<value>", has exactly `length` characters.
std::string EntryWithInfoLength(std::size_t length) {
  const std::size_t fixed = std::string_view("\\map\\a\\longname\\").size();
  return "{\nmap a\nlongname \"" + std::string(length - fixed, 'x') + "\"\n}\n";
}

// A document of exactly `size` bytes that lists one map.
std::string DocumentOfSize(std::size_t size) {
  std::string doc = "{\nmap a\n}\n";
  doc.resize(size, ' ');
  return doc;
}

std::vector<Case> Cases() {
  return {
      {"WellFormedEntriesListEveryValue",
       "{\r\nmap           \"mp/one\"\r\nlongname      \"One\"\r\n}\r\n{\r\nmap mp/two\r\n}\r\n",
       {"1:mp/one", "5:mp/two"},
       {},
       true},
      {"EmptyDocument", "", {}, {}, true},
      {"LargestFileIsRead", DocumentOfSize(8191), {"1:a"}, {}, true},
      {"OneByteMoreIsRefusedWhole",
       DocumentOfSize(8192),
       {},
       {{1, ProblemKind::kFileTooLarge, "8 192 bytes"}},
       false},
      {"NulEndsTheReading",
       std::string("{\nmap a\n}\n\0{\nmap b\n}\n", 21),
       {"1:a"},
       {{4, ProblemKind::kNulByte, "byte 11 "}},
       false},
      {"MissingBraceStopsTheFile",
       "{\nmap           \"mp/one\"\n}\nmap           \"mp/two\"\n}\n",
       {"1:mp/one"},
       {{4, ProblemKind::kTextBeforeBrace, "reads \"map\": it stops reading the file"}},
       false},
      {"TextBeforeBraceCountsTheEntriesLost",
       "junk\n{\nmap a\n}\n{ map b }\n// { not an entry\n",
       {},
       {{1, ProblemKind::kTextBeforeBrace, "the 2 entries after it are lost"}},
       false},
      {"BraceGluedToAKeyIsOneToken",
       "{map a\n}\n",
       {},
       {{1, ProblemKind::kTextBeforeBrace, "reads \"{map\""}},
       false},
      {"EntryNeverClosedIsKept",
       "{\nmap a\n{\nmap b\n",
       {"1:b"},
       {{1, ProblemKind::kEntryNotClosed, "never closed"},
        {3, ProblemKind::kValueNotOnKeyLine, "\"{\" has no value"},
        {4, ProblemKind::kKeyGivenTwice, "keeps \"b\" and forgets \"a\" of line 2"}},
       false},
      {"UnclosedEntryAloneLosesNothing",
       "{\nmap a\n",
       {"1:a"},
       {{1, ProblemKind::kEntryNotClosed, ""}},
       true},
      {"ValueOnTheNextLineIsReadAsAKey",
       "{\nmap a\nlongname\n\"One\"\n}\n",
       {"1:a"},
       {{3, ProblemKind::kValueNotOnKeyLine, "\"longname\" has no value on its line"},
        {4, ProblemKind::kValueNotOnKeyLine, "\"One\" has no value"}},
       false},
      {"LineCommentBeforeTheValueLeavesNoValue",
       "{\nmap a\nbots // later\n}\n",
       {"1:a"},
       {{3, ProblemKind::kValueNotOnKeyLine, "\"bots\""}},
       false},
      {"CommentsAreSkippedWhereATokenCouldStart",
       "// { map x }\n/* {\nmap y\n} */ {\nmap /* same line */ a // c\n}\n",
       {"4:a"},
       {},
       true},
      {"LineBreakInsideABlockCommentStaysOnTheKeyLine", "{\nmap /*\n*/ a\n}\n", {"1:a"}, {}, true},
      {"EmptyValueIsStoredAsNull",
       "{\nmap a\nlongname \"\"\n}\n",
       {"1:a"},
       {{3, ProblemKind::kEmptyValue, "\"longname\" has the empty value"}},
       false},
      {"BackslashSemicolonAndQuoteAreRefused",
       "{\nmap a\nlongname a\\b\nbots \"x;y\"\ntype a\"b\nfrag\"limit 5\n}\n",
       {"1:a"},
       {{3, ProblemKind::kPairRefused, "its value holds a backslash"},
        {4, ProblemKind::kPairRefused, "its value holds a semicolon"},
        {5, ProblemKind::kPairRefused, "its value holds a double quote"},
        {6, ProblemKind::kPairRefused, "its key holds a double quote"}},
       false},
      {"InfoStringJustUnderTheLimitIsKept", EntryWithInfoLength(1023), {"1:a"}, {}, true},
      {"InfoStringReachingTheLimitDropsThePair",
       EntryWithInfoLength(1024),
       {"1:a"},
       {{3, ProblemKind::kInfoStringTooLong, "would take 1 024 characters"}},
       false},
      {"ReplacingAPairThatNoLongerFitsLosesBoth",
       "{\nmap a\nlongname \"" + std::string(1000, 'x') + "\"\nlongname \"" +
           std::string(1010, 'y') + "\"\n}\n",
       {"1:a"},
       {{4, ProblemKind::kInfoStringTooLong, "the earlier \"longname\" of line 3 is gone too"}},
       false},
      {"QuotedTokenKeepsItsFirst1024Bytes",
       "{\nmap a\nlongname \"" + std::string(1030, 'x') + "\"\n}\n",
       {"1:a"},
       {{3, ProblemKind::kTokenCut, "is 1 030 bytes: the game keeps only its first 1 024"},
        {3, ProblemKind::kInfoStringTooLong, "would take 1 040 characters"}},
       false},
      {"LongQuotedKeyKeeps1023Bytes",
       "{\nmap a\n\"" + std::string(1024, 'k') + "\" v\n}\n",
       {"1:a"},
       {{3, ProblemKind::kTokenCut, "is 1 024 bytes: the game keeps only its first 1 023"},
        {3, ProblemKind::kInfoStringTooLong, "would take 1 032 characters"}},
       false},
      {"UnquotedTokenJustUnderTheLimitIsKept",
       "{ map a }\n" + std::string(1023, 'w') + "\n{ map b }\n",
       {"1:a"},
       {{2, ProblemKind::kTextBeforeBrace, "reads \"www"}},
       false},
      {"UnquotedTokenOfTheLimitReadsAsTheEnd",
       "{ map a }\n" + std::string(1024, 'w') + "\n{ map b }\n",
       {"1:a"},
       {{2, ProblemKind::kTokenThrownAway, "A word of 1 024 bytes without quotes"}},
       false},
      {"UnquotedValueOfTheLimitIsThrownAway",
       "{\nmap a\nlongname " + std::string(1024, 'x') + "\n}\n",
       {"1:a"},
       {{3, ProblemKind::kTokenThrownAway, "is 1 024 bytes without quotes"}},
       false},
      {"UnquotedKeyOfTheLimitEndsTheEntry",
       "{\nmap a\n" + std::string(1024, 'k') + " v\n}\n",
       {"1:a"},
       {{3, ProblemKind::kTokenThrownAway, "A key of 1 024 bytes"},
        {3, ProblemKind::kTextBeforeBrace, "reads \"v\""}},
       false},
      {"SameKeyTwiceKeepsTheLater",
       "{\nmap a\nmap b\n}\n",
       {"1:b"},
       {{3, ProblemKind::kKeyGivenTwice, "\"map\" is given again"}},
       false},
      {"KeyInAnotherCaseIsStoredButNeverFound",
       "{\nmap a\nMAP b\n}\n",
       {"1:a"},
       {{3, ProblemKind::kKeyGivenTwice, "\"MAP\" repeats \"map\" of line 2 in another case"}},
       false},
      {"KeysAreLookedUpIgnoringCase", "{\nMap a\nLongName One\n}\n", {"1:a"}, {}, true},
      {"EntryWithoutMapIsNotListed_AndItsProblemComesFirst",
       "{\nlongname a;b\n}\n{\nmap c\n}\n",
       {"4:c"},
       {{1, ProblemKind::kEntryWithoutMap, "no \"map\""},
        {2, ProblemKind::kPairRefused, "semicolon"}},
       false},
      {"SameMapTwiceIsListedTwice",
       "{\nmap mp/one\n}\n{\nmap MP/One\n}\n",
       {"1:mp/one", "4:MP/One"},
       {{4, ProblemKind::kMapListedTwice, "is listed already, by the entry of line 1"}},
       true},
      {"EmptyQuotedTokenWhereAnEntryStartsEndsTheFile",
       "{ map a }\n\"\"\n{ map b }\n",
       {"1:a"},
       {{2, ProblemKind::kEmptyToken, "the entry after it is lost"}},
       false},
      {"EmptyQuotedKeyEndsTheEntry",
       "{\nmap a\n\"\"\nlongname x\n}\n",
       {"1:a"},
       {{3, ProblemKind::kEmptyToken, "An empty key"},
        {4, ProblemKind::kTextBeforeBrace, "reads \"longname\""}},
       false},
      {"HighBytesAreBlanksOutsideQuotesOnly",
       "{\nmap a\xA0"
       "b\nlongname \"x\xA0y\"\n}\n",
       {"1:a"},
       {{2, ProblemKind::kValueNotOnKeyLine, "\"b\" has no value"}},
       false},
      {"QuoteNeverClosedRunsToTheEnd",
       "{\nmap \"a\n}\n",
       {"1:a\n}\n"},
       {{1, ProblemKind::kEntryNotClosed, ""}, {2, ProblemKind::kQuoteNotClosed, "never closed"}},
       false},
      // The refused pair is known only after the value's quote, two lines
      // on, is found never closed; it is still listed first, on its line.
      {"KeyRunningOverLinesKeepsItsLineInTheList",
       "{\nmap a\n\"k;ey\nmore\" \"v\n}\n",
       {"1:a"},
       {{1, ProblemKind::kEntryNotClosed, ""},
        {3, ProblemKind::kPairRefused, "holds a semicolon"},
        {4, ProblemKind::kQuoteNotClosed, "never closed"}},
       false},
  };
}

std::string Describe(const arena::GameReading& reading) {
  std::string out = "maps:";
  for (const auto& map : reading.maps) {
    out += " " + std::to_string(map.line) + ":" + map.map;
  }
  out += "\nproblems:\n";
  for (const auto& problem : reading.problems) {
    out += "  " + std::to_string(problem.line) + ": " + problem.message + "\n";
  }
  return out;
}

TEST(ReadAsGame, EachRuleOfTheGamesReading) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const arena::GameReading reading = arena::ReadAsGame(c.bytes);
    SCOPED_TRACE(Describe(reading));
    EXPECT_EQ(reading.size, c.bytes.size());
    std::vector<std::string> maps;
    for (const auto& map : reading.maps) {
      maps.push_back(std::to_string(map.line) + ":" + map.map);
    }
    EXPECT_EQ(maps, c.maps);
    EXPECT_EQ(reading.problems.size(), c.problems.size());
    if (reading.problems.size() != c.problems.size()) {
      continue;
    }
    for (std::size_t i = 0; i < c.problems.size(); ++i) {
      EXPECT_EQ(reading.problems[i].line, c.problems[i].line) << "problem " << i;
      EXPECT_EQ(reading.problems[i].kind, c.problems[i].kind) << "problem " << i;
      EXPECT_NE(reading.problems[i].message.find(c.problems[i].says), std::string::npos)
          << "problem " << i << " should say: " << c.problems[i].says;
    }
    EXPECT_EQ(reading.ReadWhole(), c.readWhole);
  }
}

TEST(ReadAsGame, ListsTheValuesTheGameLooksUp) {
  const arena::GameReading reading = arena::ReadAsGame(
      "{\r\nmap           \"mp/duel\"\r\nlongname      \"Duel Pit\"\r\nfraglimit     \"20\"\r\n"
      "type          \"ffa holocron\"\r\nbots          \"kyle jan\"\r\n}\r\n");
  ASSERT_EQ(reading.maps.size(), 1u);
  EXPECT_EQ(reading.maps[0],
            (arena::ListedMap{1, "mp/duel", "Duel Pit", "ffa holocron", "kyle jan", "20"}));
}

// Far more entries than the game keeps, in a file far too large: the file is
// refused, yet the rest is still read so that its other problems show.
TEST(ReadAsGame, TooManyEntriesInATooLargeFile) {
  std::string doc;
  for (int i = 0; i < 1030; ++i) {
    doc += "{ map m" + std::to_string(i) + " }\n";
  }
  const arena::GameReading reading = arena::ReadAsGame(doc);
  EXPECT_TRUE(reading.maps.empty());
  ASSERT_EQ(reading.problems.size(), 2u);
  EXPECT_EQ(reading.problems[0].kind, ProblemKind::kFileTooLarge);
  EXPECT_EQ(reading.problems[1].kind, ProblemKind::kTooManyEntries);
  EXPECT_EQ(reading.problems[1].line, 1025);
  EXPECT_NE(reading.problems[1].message.find("the 5 entries after it are lost"), std::string::npos);
}

// Every line a problem: the first ones are listed in order, the rest counted,
// and what they lose still counts.
TEST(ReadAsGame, ProblemsBeyondTheListedOnesAreCounted) {
  const std::string doc = "{\n" + Repeat("k a;b\n", arena::kMostProblemsListed + 4) + "map m\n}\n";
  const arena::GameReading reading = arena::ReadAsGame(doc);
  ASSERT_EQ(reading.problems.size(), arena::kMostProblemsListed + 1);
  for (std::size_t i = 0; i < arena::kMostProblemsListed; ++i) {
    EXPECT_EQ(reading.problems[i].line, static_cast<int>(i) + 2);
  }
  const arena::ReadingProblem& last = reading.problems.back();
  EXPECT_EQ(last.kind, ProblemKind::kProblemsNotListed);
  EXPECT_EQ(last.line, static_cast<int>(arena::kMostProblemsListed) + 2);
  EXPECT_EQ(last.message, "4 more problems from this line on are not listed");
  EXPECT_FALSE(reading.ReadWhole());
}

// A problem of a whole entry belongs before its pairs' problems even when the
// list is already full: it takes its place and the last listed one is counted.
TEST(ReadAsGame, EntryProblemKeepsItsPlaceInAFullList) {
  const std::string doc = "{\n" + Repeat("k a;b\n", arena::kMostProblemsListed) + "}\n";
  const arena::GameReading reading = arena::ReadAsGame(doc);
  ASSERT_EQ(reading.problems.size(), arena::kMostProblemsListed + 1);
  EXPECT_EQ(reading.problems.front().kind, ProblemKind::kEntryWithoutMap);
  EXPECT_EQ(reading.problems.back().message, "1 more problem from this line on is not listed");
  EXPECT_EQ(reading.problems.back().line, static_cast<int>(arena::kMostProblemsListed) + 1);
}

TEST(ReadingSummary, CountsMapsAndBytes) {
  struct SummaryCase {
    std::string doc;
    std::string_view expected;
  };
  const SummaryCase cases[] = {
      {"", "The game lists no maps from this document (0 of 8 191 bytes)"},
      {"{ map a }", "The game lists 1 map from this document (9 of 8 191 bytes)"},
      {"{ map a }\n{ map b }" + std::string(3085, ' '),
       "The game lists 2 maps from this document (3 104 of 8 191 bytes)"},
      {DocumentOfSize(12345), "The game lists no maps from this document (12 345 of 8 191 bytes)"},
  };
  for (const SummaryCase& c : cases) {
    EXPECT_EQ(arena::ReadingSummary(arena::ReadAsGame(c.doc)), c.expected);
  }
}

}  // namespace
