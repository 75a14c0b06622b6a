/*
 * Holds two constant tables, one of game types and one of bots, and hands them out as fixed-size
 * read-only views. A row's position is its identity: selections keep one flag per position, and
 * BotsOfSide answers with positions rather than rows. Reordering a table therefore changes both
 * what a flag means and the order of the written fragments.
 */
#include "arena/catalogue.h"

namespace arena {
namespace {

using enum BotSide;
// Converts to an empty optional in the hint column, which is different from a hint holding empty
// text.
constexpr std::nullopt_t kNoHint = std::nullopt;

// Every fragment but the last row's ends in exactly one blank: the composer
// concatenates them without a separator of its own.
constexpr std::array<GameTypeInfo, kGameTypeCount> kGameTypes{{
    {"CheckBox1", "FFA", "Free For All", "ffa "},
    {"CheckBox2", "Holocron FFA", "Holocron FFA", "holocron "},
    {"CheckBox3", "Jedi Master", kNoHint, "jedimaster "},
    {"CheckBox4", "Team FFA", "Team Free For All", "team "},
    {"CheckBox5", "CTF", "Capture The Flag", "ctf "},
    {"CheckBox6", "CTY", "Capture The Ysalamiri", "cty"},
}};

// Rows 0 to 14 are the dark side and rows 15 to 27 the light side. A row added after the last one
// needs a blank put at the end of "ugnaught", or the two names would run together.
constexpr std::array<BotInfo, kBotCount> kBots{{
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

}  // namespace

// The view refers to a table with static storage, so callers may keep it for the whole run.
std::span<const GameTypeInfo, kGameTypeCount> GameTypes() {
  return kGameTypes;
}

std::span<const BotInfo, kBotCount> Bots() {
  return kBots;
}

// Scans the whole table, so the sides need not be contiguous; LightSide currently gives 15 to 27.
std::vector<std::size_t> BotsOfSide(BotSide side) {
  std::vector<std::size_t> rows;
  for (std::size_t i = 0; i < kBots.size(); ++i) {
    if (kBots[i].side == side) {
      rows.push_back(i);
    }
  }
  return rows;
}

}  // namespace arena
