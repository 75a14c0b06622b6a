/*
 * Builds an entry's lines by joining the fragments of the chosen catalogue rows and setting each
 * value in quotes after its padded key.
 */
#include "arena/compose.h"

#include <span>
#include <string_view>

namespace arena {
namespace {

// Keys are padded with blanks to this width, so every opening quote is the
// 15th character of its line.
constexpr std::size_t kKeyWidth = 14;

// The key must not exceed kKeyWidth, since the unsigned subtraction for the padding would wrap;
// "map" gets 11 blanks.
std::string KeyLine(std::string_view key, std::string_view value) {
  std::string line;
  line.reserve(kKeyWidth + value.size() + 2);
  line.append(key);
  line.append(kKeyWidth - key.size(), ' ');
  line.push_back('"');
  line.append(value);
  line.push_back('"');
  return line;
}

// N is deduced from both arguments, so flags of the wrong table do not compile. FFA and CTF give
// "ffa ctf ", and no choice gives an empty value.
template <typename Row, std::size_t N>
std::string Fragments(std::span<const Row, N> rows, const std::array<bool, N>& chosen) {
  std::string value;
  for (std::size_t i = 0; i < N; ++i) {
    if (chosen[i]) {
      value.append(rows[i].fragment);
    }
  }
  return value;
}

}  // namespace

std::vector<std::string> ComposeArenaEntry(const ArenaSelection& selection) {
  std::vector<std::string> lines;
  lines.reserve(7);
  lines.emplace_back("{");
  lines.push_back(KeyLine("map", selection.mapFileName));
  // With noBots false and no bot chosen, the line is still written, with empty quotes.
  if (!selection.noBots) {
    lines.push_back(KeyLine("bots", Fragments(Bots(), selection.bots)));
  }
  lines.push_back(KeyLine("longname", selection.longName));
  lines.push_back(KeyLine("fraglimit", selection.fragLimit));
  lines.push_back(KeyLine("type", Fragments(GameTypes(), selection.gameTypes)));
  lines.emplace_back("}");
  return lines;
}

}  // namespace arena
