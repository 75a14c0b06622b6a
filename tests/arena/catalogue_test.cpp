#include "arena/catalogue.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using arena::BotSide;
using enum arena::BotSide;
constexpr std::nullopt_t kNoHint = std::nullopt;

struct ExpectedGameType {
  std::string_view control;
  std::string_view caption;
  std::optional<std::string_view> hint;
  std::string_view fragment;
};

struct ExpectedBot {
  std::string_view control;
  std::string_view caption;
  std::optional<std::string_view> hint;
  std::string_view fragment;
  BotSide side;
};

// Written out in full, blanks included, so a changed keyword, a lost blank or
// a swapped row shows up as a difference in one named row.
constexpr std::array<ExpectedGameType, 6> kExpectedGameTypes{{
    {"CheckBox1", "FFA", "Free For All", "ffa "},
    {"CheckBox2", "Holocron FFA", "Holocron FFA", "holocron "},
    {"CheckBox3", "Jedi Master", kNoHint, "jedimaster "},
    {"CheckBox4", "Team FFA", "Team Free For All", "team "},
    {"CheckBox5", "CTF", "Capture The Flag", "ctf "},
    {"CheckBox6", "CTY", "Capture The Ysalamiri", "cty"},
}};

constexpr std::array<ExpectedBot, 28> kExpectedBots{{
    {"CheckBox7", "Desann", kNoHint, "desann ", DarkSide},
    {"CheckBox8", "Tavion", kNoHint, "tavion ", DarkSide},
    {"CheckBox9", "ShadowTrooper", kNoHint, "shadowtrooper ", DarkSide},
    {"CheckBox10", "Reborn", kNoHint, "reborn ", DarkSide},
    {"CheckBox11", "Galak", kNoHint, "galak ", DarkSide},
    {"CheckBox12", "Reelo", kNoHint, "reelo ", DarkSide},
    {"CheckBox13", "Chiss", kNoHint, "chiss ", DarkSide},
    {"CheckBox14", "Krussk", kNoHint, "krussk ", DarkSide},
    {"CheckBox15", "Ak-Buz", kNoHint, "ak-buz ", DarkSide},
    {"CheckBox16", "Beedo", kNoHint, "beedo ", DarkSide},
    {"CheckBox17", "Lt. Cabbel", kNoHint, "lieutenant_cabbel ", DarkSide},
    {"CheckBox18", "IW-323", "Imperial Worker", "iw-323 ", DarkSide},
    {"CheckBox19", "SP-597", "Imperial Pilot", "sp-597 ", DarkSide},
    {"CheckBox20", "SW-967", "Swamp Trooper", "sw-967 ", DarkSide},
    {"CheckBox21", "TK-421", "Stormtrooper", "tk-421 ", DarkSide},
    {"CheckBox22", "Luke", kNoHint, "luke ", LightSide},
    {"CheckBox23", "Kyle", kNoHint, "kyle ", LightSide},
    {"CheckBox24", "Jedi Trainer", kNoHint, "jedi_trainer ", LightSide},
    {"CheckBox25", "Morgan", kNoHint, "morgan ", LightSide},
    {"CheckBox26", "Jedi", kNoHint, "jedi ", LightSide},
    {"CheckBox27", "Jan", kNoHint, "jan ", LightSide},
    {"CheckBox28", "Mon Mothma", kNoHint, "mon_mothma ", LightSide},
    {"CheckBox29", "Prisoner", kNoHint, "prisoner ", LightSide},
    {"CheckBox30", "Bespin Officer", kNoHint, "bespin_officer ", LightSide},
    {"CheckBox31", "Rebel", kNoHint, "rebel ", LightSide},
    {"CheckBox32", "Ree-Yees", kNoHint, "ree-yees ", LightSide},
    {"CheckBox33", "Lando", kNoHint, "lando ", LightSide},
    {"CheckBox34", "Ugnaught", kNoHint, "ugnaught", LightSide},
}};

TEST(Catalogue, GameTypesMatchTheTableInOrder) {
  const auto rows = arena::GameTypes();
  ASSERT_EQ(rows.size(), kExpectedGameTypes.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "game type row " << i << " (" << rows[i].control << ")");
    EXPECT_EQ(rows[i].control, kExpectedGameTypes[i].control);
    EXPECT_EQ(rows[i].caption, kExpectedGameTypes[i].caption);
    EXPECT_EQ(rows[i].hint, kExpectedGameTypes[i].hint);
    EXPECT_EQ(rows[i].fragment, kExpectedGameTypes[i].fragment);
  }
}

TEST(Catalogue, BotsMatchTheTableInOrder) {
  const auto rows = arena::Bots();
  ASSERT_EQ(rows.size(), kExpectedBots.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "bot row " << i << " (" << rows[i].control << ")");
    EXPECT_EQ(rows[i].control, kExpectedBots[i].control);
    EXPECT_EQ(rows[i].caption, kExpectedBots[i].caption);
    EXPECT_EQ(rows[i].hint, kExpectedBots[i].hint);
    EXPECT_EQ(rows[i].fragment, kExpectedBots[i].fragment);
    EXPECT_EQ(rows[i].side, kExpectedBots[i].side);
  }
}

std::vector<std::size_t> Rows(std::size_t first, std::size_t count) {
  std::vector<std::size_t> rows(count);
  std::iota(rows.begin(), rows.end(), first);
  return rows;
}

TEST(Catalogue, BotsOfSideListsEachSidesRowsInTableOrder) {
  EXPECT_EQ(arena::BotsOfSide(DarkSide), Rows(0, 15));
  EXPECT_EQ(arena::BotsOfSide(LightSide), Rows(15, 13));
}

}  // namespace
