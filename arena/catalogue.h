#pragma once

// The fixed vocabulary of an arena entry: the six game types and the
// twenty-eight bots. Each row ties the check box that offers it on the main
// window to the keyword the entry composer writes. The tables are constant;
// nothing at run time adds, removes or reorders a row.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace arena {

enum class BotSide { DarkSide, LightSide };

struct GameTypeInfo {
  std::string_view control;  // component name of the check box, e.g. "CheckBox1"
  std::string_view caption;
  std::optional<std::string_view> hint;  // none: hint display is off for that box
  std::string_view fragment;             // written into the "type" value, blank included
};

struct BotInfo {
  std::string_view control;
  std::string_view caption;
  std::optional<std::string_view> hint;
  std::string_view fragment;  // written into the "bots" value, blank included
  BotSide side;
};

inline constexpr std::size_t kGameTypeCount = 6;
inline constexpr std::size_t kBotCount = 28;

// In table order: the order of the fragments in an entry, of the check boxes'
// names and of their tab order.
std::span<const GameTypeInfo, kGameTypeCount> GameTypes();
std::span<const BotInfo, kBotCount> Bots();

// The positions in Bots() of the rows on one side, in table order.
std::vector<std::size_t> BotsOfSide(BotSide side);

}  // namespace arena
