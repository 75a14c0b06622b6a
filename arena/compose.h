#pragma once

// Turns the choices for one map into the lines of one arena entry. Pure: it
// reads nothing but the selection and cannot fail. Appending the lines to a
// document is the document's job.

#include <array>
#include <string>
#include <vector>

#include "arena/catalogue.h"

namespace arena {

// Texts are single-byte code page 1252, exactly as typed: no trimming,
// escaping or case change happens anywhere on the way to the file.
struct ArenaSelection {
  std::string mapFileName;
  std::string longName;
  std::string fragLimit;
  std::array<bool, kGameTypeCount> gameTypes{};  // one flag per GameTypes() row
  std::array<bool, kBotCount> bots{};            // one flag per Bots() row
  bool noBots = false;
};

// "{", map, bots (left out when noBots), longname, fraglimit, type, "}":
// six or seven lines, without line breaks.
std::vector<std::string> ComposeArenaEntry(const ArenaSelection& selection);

}  // namespace arena
