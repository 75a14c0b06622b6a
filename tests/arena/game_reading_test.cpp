/*
 * Checks ReadAsGame and ReadingSummary on small documents built in memory. Two tables carry most
 * of the work: Cases pins the maps, the kind and line of each problem and whether the file was
 * read whole, with only a part of each message, while WordingCases pins severity and the full
 * message. Each table is walked by one test that names the row in its trace and goes on after a
 * failed row. The remaining tests cover what a table row shows poorly, such as the cap on listed
 * problems, too many entries and the summary's numbers.
 */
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
  // Counted from 1 as an editor counts, with CR, LF and CR LF each ending a line. Expected
  // problems must be written in the order reported, which is by line and not by when the reader
  // found them.
  int line;
  ProblemKind kind;
  // Looked for anywhere in the message, so an empty text accepts every message and leaves only
  // line and kind checked.
  std::string_view says;
};

struct Case {
  std::string_view name;
  // An owning string, because some rows are put together at run time and one holds a NUL in its
  // middle.
  std::string bytes;
  std::vector<std::string> maps;  // "line:map" for each map listed
  std::vector<Expected> problems;
  // Does not follow from problems being empty, nor from their kinds alone. A missing value on the
  // key's line loses something for "longname" but not for "bots", so the same kind appears with
  // false in one row and true in another.
  bool readWhole;
};

// A count of zero gives the empty string.
std::string Repeat(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) {
    out.append(piece);
  }
  return out;
}

// An entry whose info string, "\map\a\longname\<value>", has exactly `length` characters.
std::string EntryWithInfoLength(std::size_t length) {
  // The 16 characters around the value: 4 for \map, 2 for \a, 9 for \longname and 1 for the last
  // backslash. A length of 1023 therefore asks for 1007 x's and 1024 for 1008. The length must be
  // at least 16, since the subtraction below is unsigned and would wrap to a huge count.
  const std::size_t fixed = std::string_view("\\map\\a\\longname\\").size();
  return "{\nmap a\nlongname \"" + std::string(length - fixed, 'x') + "\"\n}\n";
}

// A document of exactly `size` bytes that lists one map.
std::string DocumentOfSize(std::size_t size) {
  std::string doc = "{\nmap a\n}\n";
  // The entry takes 10 bytes and blanks after it add neither lines nor problems, so only the size
  // changes between two documents. A size under 10 would cut the entry itself.
  doc.resize(size, ' ');
  return doc;
}

std::vector<Case> Cases() {
  // The row with a NUL passes its length, 10 + 1 + 10 = 21, because a string made from the bare
  // literal would end at the NUL and the second entry would never reach the reader. Some literals
  // are split after a hex escape: with a "b" or "e" right behind it, the escape would take that
  // letter in as one more hex digit. In the row on replacing a pair, the first longname makes 16 +
  // 1000 = 1016 characters and fits, the second 16 + 1010 = 1026 and does not, and neither value
  // is left.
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
       {{3, ProblemKind::kFileTooLarge, "8 192 bytes, 1 byte more"}},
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
       {{1, ProblemKind::kBraceReadAsKey, "the \"{\" of line 3"},
        {3, ProblemKind::kEntryNotClosed, "never closed"},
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
       {{3, ProblemKind::kValueNotOnKeyLine, "\"longname\" has no value on its line"}},
       false},
      {"LineCommentBeforeTheValueLeavesNoValue",
       "{\nmap a\nbots // later\n}\n",
       {"1:a"},
       {{3, ProblemKind::kValueNotOnKeyLine, "\"bots\""}},
       true},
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
        {5, ProblemKind::kQuoteInsideValue, "a value cannot hold a double quote"},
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
       "{\nmap a\xC3\xA9"
       "b\nlongname \"x\xC3\xA9y\"\n}\n",
       {"1:a"},
       {{2, ProblemKind::kHighByteDropped, "reads as \"a b\""}},
       false},
      {"SpacesOutsideAsciiAreBlanksAsMeant",
       "\xEF\xBB\xBF{\nmap a\xC2\xA0"
       "b\n\xA0}\n",
       {"1:a"},
       {{2, ProblemKind::kValueNotOnKeyLine, "\"b\" has no value"}},
       true},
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
      // The game ends a // comment at LF alone: where lines end in CR, the
      // comment goes on over the lines the person sees after it.
      {"LineCommentInAFileOfCrAloneHidesTheEntriesAfterIt",
       "{\rmap a\r}\r// b is next\r{\rmap b\r}\r{\rmap c\r}\r",
       {"1:a"},
       {{4, ProblemKind::kCommentRunsOn, "the 2 entries after it are lost"}},
       false},
      {"LineCommentInAFileOfCrAloneHidesPairsOfItsEntry",
       "{\rmap a // the level\rlongname A\r}\r",
       {"1:a"},
       {{1, ProblemKind::kEntryNotClosed, ""},
        {2, ProblemKind::kCommentRunsOn, "rest of the file as part of this comment. Write"}},
       false},
      {"LineCommentInAFileOfCrAloneHidingNothingIsFine",
       "{\rmap a\r}\r// the end\r\r// really\r",
       {"1:a"},
       {},
       true},
      {"LineCommentWithCrLinesUpToAnLf",
       "// first\r{\rmap a\r}\n{\rmap b\r}\r",
       {"5:b"},
       {{1, ProblemKind::kCommentRunsOn, "up to line 5 as part of this comment, and the entry"}},
       false},
      {"LineCommentEndingInCrLfAfterCrLines",
       "// first\r{ map a }\r\n{ map b }\r\n",
       {"3:b"},
       {{1, ProblemKind::kCommentRunsOn, "up to line 3"}},
       false},
  };
}

// The file over the limit in the wording table: 600 entries of 14 bytes.
std::string ManyEntries(int count) {
  std::string doc;
  for (int i = 0; i < count; ++i) {
    doc +=
        "{\nmap m" + std::string(4 - std::to_string(i).size(), '0') + std::to_string(i) + "\n}\n";
  }
  return doc;
}

// What the person reads: each problem's line, severity and whole message.
struct Said {
  int line;
  arena::Severity severity;
  // Compared in full, so changing a single word of a message in the reader means changing it here
  // too.
  std::string message;
};

struct WordingCase {
  std::string_view name;
  std::string bytes;
  std::vector<Said> said;
};

// Severity depends on the key as well as on the kind of problem: an empty "longname" is an error
// because the menu shows <NULL> as the name, while an empty "fraglimit" is a warning because the
// game does not act on it.
constexpr arena::Severity kError = arena::Severity::kError;
constexpr arena::Severity kWarning = arena::Severity::kWarning;

std::vector<WordingCase> WordingCases() {
  return {
      {"FileOverTheLimitSaysWhereToSplit",
       ManyEntries(600),
       {{1755, kError,
         "The file is 8 400 bytes, 209 bytes more than the game reads: it refuses the whole "
         "file and lists none of its maps. Split it after this line, the end of the entry of "
         "line 1753, the last one that fits in 8 191 bytes, and move the rest to a second "
         ".arena file"}}},
      {"FileOverTheLimitWithNoEntryThatFits",
       "// " + std::string(8200, 'x') + "\n{ map a }\n",
       {{1, kError,
         "The file is 8 214 bytes, 23 bytes more than the game reads: it refuses the whole "
         "file and lists none of its maps, and not even its first entry ends within 8 191 "
         "bytes: make the file smaller"}}},
      {"BraceReadAsAKeyPointsAtTheEntryWithoutItsBrace",
       "{\nmap a\nlongname A\n\n{\nmap b\n}\n",
       {{1, kError,
         "This entry lacks its \"}\": the game reads the \"{\" of line 5 as one of its keys, "
         "and the entry there as part of this one. Put a \"}\" before line 5"},
        {6, kError, "\"map\" is given again: the game keeps \"b\" and forgets \"a\" of line 2"}}},
      {"QuoteInsideAQuotedValue",
       "{\nmap a\nlongname \"The \"Big\" Arena\"\n}\n",
       {{3, kError,
         "The game ends the value of \"longname\" at its second double quote and keeps \"The "
         "\"; the rest of the line, Big\" Arena\", it reads as more keys. A value cannot hold a "
         "double quote: take the inner ones out, or write ' instead"}}},
      {"QuoteInsideAnUnquotedValue",
       "{\nmap a\nlongname Bob\"s Arena\n}\n",
       {{3, kError,
         "The game refuses \"longname\" \"Bob\"s\", since a value cannot hold a double quote, "
         "and keeps no \"longname\" at all. Take the double quotes out of the value, or write ' "
         "instead"}}},
      {"CommentOrBraceRightAfterAQuoteIsReadAsWritten",
       "{\nmap \"a\"// first\nlongname \"A\"}\n",
       {}},
      {"ValueOnTheNextLineSaysToMoveItUp",
       "{\nmap a\nlongname\n\"Duel Pit\"\n}\n",
       {{3, kError,
         "\"longname\" has no value on its line: the game stores \"<NULL>\", which the menu "
         "shows as the map's name, and reads \"Duel Pit\" on the next line as a key. Move "
         "\"Duel Pit\" up to the end of this line"}}},
      {"KeyWithoutValueBeforeTheNextKey",
       "{\nmap a\ntype\nbots kyle\n}\n",
       {{3, kError,
         "\"type\" has no value on its line: the game stores \"<NULL>\", which names no game "
         "type: the map is offered for none. Write its value after it on this line"}}},
      {"EmptyTypeOffersTheMapForNoGameType",
       "{\nmap a\ntype \"\"\n}\n",
       {{3, kError,
         "\"type\" has the empty value \"\": the game stores \"<NULL>\", which names no game "
         "type: the map is offered for none. Write the value between the quotes"}}},
      {"EmptyLongnameShowsNullInTheMenu",
       "{\nmap a\nLongName \"\"\n}\n",
       {{3, kError,
         "\"LongName\" has the empty value \"\": the game stores \"<NULL>\", which the menu "
         "shows as the map's name. Write the value between the quotes"}}},
      {"EmptyMapLoadsNoLevel",
       "{\nmap \"\"\n}\n",
       {{2, kError,
         "\"map\" has the empty value \"\": the game stores \"<NULL>\", and looks for the "
         "level maps/<NULL>.bsp. Write the value between the quotes"}}},
      {"EmptyFragLimitAndBotsChangeNothing",
       "{\nmap a\nfraglimit \"\"\nbots \"\"\n}\n",
       {{3, kWarning,
         "\"fraglimit\" has the empty value \"\": the game stores \"<NULL>\", which changes "
         "nothing: the game does not act on it"},
        {4, kWarning,
         "\"bots\" has the empty value \"\": the game stores \"<NULL>\", which changes "
         "nothing: the game does not act on it"}}},
      {"HighBytesOutsideQuotesAreALossAtTheirLine",
       "{\nmap a\nlongname Caf\xC3\xA9\n}\n",
       {{3, kError,
         "Outside quotes the game reads every byte of 128 and above as a blank, so "
         "\"Caf\xC3\xA9\" reads as \"Caf\". Put it in double quotes to keep it whole"}}},
      {"HighBytesInsideAWordSplitIt_AndTheRestOfTheLineSaysNoMore",
       "{\nmap a\nlongname Cr\xC3\xA8me Br\xC3\xBBl\xC3\xA9"
       "e\n}\n",
       {{3, kError,
         "Outside quotes the game reads every byte of 128 and above as a blank, so "
         "\"Cr\xC3\xA8me\" reads as \"Cr me\". Put it in double quotes to keep it whole"},
        {3, kError,
         "Outside quotes the game reads every byte of 128 and above as a blank, so "
         "\"Br\xC3\xBBl\xC3\xA9"
         "e\" reads as \"Br l e\". Put it in double quotes to keep it "
         "whole"}}},
      {"AValueOfHighBytesAloneIsNotSeen",
       "{\nmap a\nlongname \xC3\x9F\n}\n",
       {{3, kError,
         "Outside quotes the game reads every byte of 128 and above as a blank, so it does not "
         "see \"\xC3\x9F\" at all. Put it in double quotes to keep it"}}},
      {"LinesAreNamedAsAnEditorShowsThem",
       "{\r\nmap a\r\n\rmap b\n}\r",
       {{4, kError, "\"map\" is given again: the game keeps \"b\" and forgets \"a\" of line 2"}}},
      // A mistake on one line of a file of CR alone, which the game reads as
      // one line, leaves the problems of the lines after it listed.
      {"ProblemsAfterAMistakeInAFileOfCrAloneAreListed",
       "{\rmap a\rlongname Caf\xE9\r{\rmap b\r}\r",
       {{1, kError,
         "This entry lacks its \"}\": the game reads the \"{\" of line 4 as one of its keys, "
         "and the entry there as part of this one. Put a \"}\" before line 4"},
        {3, kError,
         "Outside quotes the game reads every byte of 128 and above as a blank, so "
         "\"Caf\xE9\" reads as \"Caf\". Put it in double quotes to keep it whole"},
        {4, kWarning,
         "This entry is never closed: the file ends before its \"}\"; add one after its last "
         "line"}}},
      // To the game a file of CR alone is one line, so "bots" takes the next
      // word as its value; the lines named are still the editor's.
      {"LineCommentInAFileOfCrAloneSaysWhatItHides",
       "{\rmap a\r}\r// b\r{\rmap b\r}\r",
       {{4, kError,
         "The game ends a // comment only at an LF line break, and the lines here end in CR "
         "alone: it reads the rest of the file as part of this comment, and the entry after it "
         "is lost. Write the comment as /* ... */, or save the file with CR LF line breaks"}}},
      {"CrOnlyLinesAreOneLineToTheGame",
       "{\rmap a\rbots\rkyle\rtype \"\"\r}\r",
       {{5, kError,
         "\"type\" has the empty value \"\": the game stores \"<NULL>\", which names no game "
         "type: the map is offered for none. Write the value between the quotes"}}},
  };
}

TEST(ReadAsGame, MessagesSayWhatTheGameDoesAndTheFix) {
  for (const WordingCase& c : WordingCases()) {
    SCOPED_TRACE(c.name);
    const arena::GameReading reading = arena::ReadAsGame(c.bytes);
    // Line, severity and message are joined into one string per problem, so a single comparison
    // covers all three, the order and the count, and a failure prints both lists as a person would
    // read them.
    std::vector<std::string> got, expected;
    for (const auto& problem : reading.problems) {
      got.push_back(std::to_string(problem.line) + ": " +
                    std::string(arena::SeverityName(problem.severity)) + ": " + problem.message);
    }
    for (const Said& said : c.said) {
      expected.push_back(std::to_string(said.line) + ": " +
                         std::string(arena::SeverityName(said.severity)) + ": " + said.message);
    }
    EXPECT_EQ(got, expected);
  }
}

// What the form writes for an entry with an empty frag limit and no bots is
// read as meant: warnings, but nothing lost.
TEST(ReadAsGame, TheFormsEntryWithEmptyFragLimitLosesNothing) {
  // Both empty values are stored as <NULL>, which the game does not act on for "fraglimit" and
  // "bots". This guards documents the form itself writes from being reported as damaged.
  const arena::GameReading reading = arena::ReadAsGame(
      "{\r\nmap           \"ffa_bespin\"\r\nlongname      \"Bespin\"\r\nfraglimit     \"\"\r\n"
      "type          \"ffa \"\r\nbots          \"\"\r\n}\r\n");
  EXPECT_TRUE(reading.ReadWhole());
  // ASSERT ends the test here if the count is wrong, so the two lines below never index past the
  // list.
  ASSERT_EQ(reading.problems.size(), 2u);
  EXPECT_FALSE(reading.problems[0].IsError());
  EXPECT_FALSE(reading.problems[1].IsError());
}

// Serves only the failure output: one text with the maps as "line:map", as in the table, and the
// problems with their whole messages, where the comparisons below would show just one field.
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

// The cases share one test, so the checks are EXPECTs: an ASSERT would leave the function and hide
// the results of all later rows. The traces end with each round of the loop and so name only the
// row at hand.
TEST(ReadAsGame, EachRuleOfTheGamesReading) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const arena::GameReading reading = arena::ReadAsGame(c.bytes);
    SCOPED_TRACE(Describe(reading));
    // The size counts every byte given, also where reading stops early: 21 for the row with a NUL
    // at byte 11, and 8192 for the file refused whole.
    EXPECT_EQ(reading.size, c.bytes.size());
    std::vector<std::string> maps;
    for (const auto& map : reading.maps) {
      maps.push_back(std::to_string(map.line) + ":" + map.map);
    }
    EXPECT_EQ(maps, c.maps);
    EXPECT_EQ(reading.problems.size(), c.problems.size());
    // With different counts the lists cannot be matched one to one, and the loop below could read
    // past the shorter one. The row has failed already, so its remaining checks are skipped and
    // the next row runs.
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
  // ListedMap is filled by position and its order is not the document's: after the line come map,
  // longname, type, bots and then fraglimit, so "20" stands last although it is the third pair in
  // the text. Two values swapped in the reader would show here, as no two are alike.
  EXPECT_EQ(reading.maps[0],
            (arena::ListedMap{1, "mp/duel", "Duel Pit", "ffa holocron", "kyle jan", "20"}));
}

// Far more entries than the game keeps, in a file far too large: the file is
// refused, yet the rest is still read so that its other problems show.
TEST(ReadAsGame, TooManyEntriesInATooLargeFile) {
  std::string doc;
  for (int i = 0; i < 1030; ++i) {
    // One entry to a line makes line number and entry number the same. The 1030 entries take 13
    // 310 bytes, well over 8191, so both limits are broken by one document.
    doc += "{ map m" + std::to_string(i) + " }\n";
  }
  const arena::GameReading reading = arena::ReadAsGame(doc);
  EXPECT_TRUE(reading.maps.empty());
  // Exactly two problems: the entries past the limit are summed up in a single one and not
  // reported one by one.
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
  // The list may grow to one more than the cap, as the note on unlisted problems comes on top of
  // it.
  ASSERT_EQ(reading.problems.size(), arena::kMostProblemsListed + 1);
  for (std::size_t i = 0; i < arena::kMostProblemsListed; ++i) {
    EXPECT_EQ(reading.problems[i].line, static_cast<int>(i) + 2);
  }
  const arena::ReadingProblem& last = reading.problems.back();
  EXPECT_EQ(last.kind, ProblemKind::kProblemsNotListed);
  // The note takes the line of the first problem left out: that is number kMostProblemsListed
  // counted from 0, and so line kMostProblemsListed + 2.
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
  // The problem pushed out is the last pair's, so the note carries that pair's line, one less than
  // in the test before, where the list was filled without an entry problem in front.
  EXPECT_EQ(reading.problems.back().line, static_cast<int>(arena::kMostProblemsListed) + 1);
}

TEST(ReadingSummary, CountsMapsAndBytes) {
  struct SummaryCase {
    std::string doc;
    std::string_view expected;
  };
  // The rows cover none, one and several maps for the wording, and sizes on both sides of a
  // thousand for the blank between digit groups. The two entries with their line break take 19
  // bytes, and 3085 blanks bring them to 3104. The last row is over the limit: its one entry is
  // not counted, since the file is refused whole, but its full size is still shown.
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
