/*
 * Checks the lines ComposeArenaEntry makes of a selection, with one parameterised test for each
 * row of kCases. Selection and Everything build the inputs from row numbers of the game type and
 * bot tables, so the expected lines depend on the order of those tables. Types 0 and 3 give "ffa
 * team " with the blank each fragment brings along, while 4 and 5 give "ctf cty", since the last
 * row has no blank. The rows also tell a missing bots line (noBots set, whatever is checked) from
 * an empty one (noBots clear, nothing checked).
 */
#include "arena/compose.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace {

using arena::ArenaSelection;
using Lines = std::vector<std::string>;

struct ComposeCase {
  std::string name;
  ArenaSelection selection;
  Lines expected;
};

// gtest prints parameters on failure; the name is enough to find the row.
void PrintTo(const ComposeCase& c, std::ostream* out) {
  *out << c.name;
}

// Types and bots are row numbers counted from 0, and their order in the list has no effect: {27,
// 0, 11, 15} sets the same flags as {0, 11, 15, 27}.
ArenaSelection Selection(std::string map, std::string longName, std::string fragLimit,
                         std::initializer_list<std::size_t> types,
                         std::initializer_list<std::size_t> bots, bool noBots) {
  ArenaSelection s;
  s.mapFileName = std::move(map);
  s.longName = std::move(longName);
  s.fragLimit = std::move(fragLimit);
  for (std::size_t row : types) {
    // at() throws for a row past the table. As kCases is built before main runs, a wrong number
    // ends the whole test program instead of failing one case.
    s.gameTypes.at(row) = true;
  }
  for (std::size_t row : bots) {
    s.bots.at(row) = true;
  }
  s.noBots = noBots;
  return s;
}

ArenaSelection Everything() {
  // noBots must be false here, or the bots line would be left out although every bot is checked.
  ArenaSelection s = Selection("mp/ffa1", "Bespin Streets", "20", {}, {}, false);
  s.gameTypes.fill(true);
  s.bots.fill(true);
  return s;
}

// Expected lines are spelled out with their blanks rather than built with the
// composer's own padding rule, so a wrong width cannot pass on both sides.
const ComposeCase kCases[] = {
    {"StartUpSelection",
     Selection("", "", "", {}, {}, true),
     {"{", R"(map           "")", R"(longname      "")", R"(fraglimit     "")",
      R"(type          "")", "}"}},
    {"NoBotsOffWithoutBotsGivesEmptyBotsLine",
     Selection("", "", "", {}, {}, false),
     {"{", R"(map           "")", R"(bots          "")", R"(longname      "")",
      R"(fraglimit     "")", R"(type          "")", "}"}},
    {"NoBotsOnHidesCheckedBots",
     Selection("ffa_bespin", "Bespin", "10", {0}, {0, 27}, true),
     {"{", R"(map           "ffa_bespin")", R"(longname      "Bespin")", R"(fraglimit     "10")",
      R"(type          "ffa ")", "}"}},
    {"EverythingChecked",
     Everything(),
     {"{", R"(map           "mp/ffa1")",
      R"(bots          "desann tavion shadowtrooper reborn galak reelo chiss krussk ak-buz )"
      R"(beedo lieutenant_cabbel iw-323 sp-597 sw-967 tk-421 luke kyle jedi_trainer morgan )"
      R"(jedi jan mon_mothma prisoner bespin_officer rebel ree-yees lando ugnaught")",
      R"(longname      "Bespin Streets")", R"(fraglimit     "20")",
      R"(type          "ffa holocron jedimaster team ctf cty")", "}"}},
    {"FfaAndTeamKeepTrailingBlank",
     Selection("m", "", "", {0, 3}, {}, true),
     {"{", R"(map           "m")", R"(longname      "")", R"(fraglimit     "")",
      R"(type          "ffa team ")", "}"}},
    {"CtfAndCtyEndWithoutBlank",
     Selection("m", "", "", {4, 5}, {}, true),
     {"{", R"(map           "m")", R"(longname      "")", R"(fraglimit     "")",
      R"(type          "ctf cty")", "}"}},
    {"BotsFromBothSidesInTableOrder",
     Selection("m", "", "", {}, {27, 0, 11, 15}, false),
     {"{", R"(map           "m")", R"(bots          "desann iw-323 luke ugnaught")",
      R"(longname      "")", R"(fraglimit     "")", R"(type          "")", "}"}},
    {"TypedValuesKeptAsTyped",
     Selection(" mp/duel ", "The \"Pit\" ", "  15", {1}, {}, true),
     {"{", R"(map           " mp/duel ")", R"(longname      "The "Pit" ")",
      R"(fraglimit     "  15")", R"(type          "holocron ")", "}"}},
    {"CodePage1252BytesKeptSingle",
     Selection("caf\xE9", "Caf\xE9 \x80 5", "\x80", {}, {}, true),
     {"{", "map           \"caf\xE9\"", "longname      \"Caf\xE9 \x80 5\"",
      "fraglimit     \"\x80\"", R"(type          "")", "}"}},
};

class ComposeArenaEntry : public testing::TestWithParam<ComposeCase> {};

TEST_P(ComposeArenaEntry, GivesExactLines) {
  // Comparing whole vectors also catches a line too many, a line missing and two lines swapped.
  EXPECT_EQ(arena::ComposeArenaEntry(GetParam().selection), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ComposeArenaEntry, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ComposeCase>& info) {
                           // The row's name becomes part of the test's name, so gtest needs it to
                           // be unique and made of letters, digits and underscores only.
                           return info.param.name;
                         });

}  // namespace
