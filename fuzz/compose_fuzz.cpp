// Composes one entry from arbitrary choices and texts and checks every line:
// the braces, the key lines' fixed layout, the values carried unchanged and
// the bots line present exactly when bots are wanted.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "arena/catalogue.h"
#include "arena/compose.h"

namespace {

// The column a key is padded to, so the opening quote stands at index 14 and the value starts at
// 15.
constexpr std::size_t kKeyWidth = 14;

void Check(bool ok, const char* what, const std::vector<std::string>& lines) {
  if (ok) {
    return;
  }
  // The whole entry is printed before the abort, each line cut to 120 characters since the input
  // texts can be long.
  std::fprintf(stderr, "entry property broken: %s\nentry of %zu lines:\n", what, lines.size());
  for (const std::string& line : lines) {
    std::fprintf(stderr, "  [%s]\n", line.substr(0, 120).c_str());
  }
  std::abort();
}

bool HasBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

// The value of a key line, checked for its layout on the way.
std::string_view ValueOf(std::string_view line, std::string_view key,
                         const std::vector<std::string>& lines) {
  // This comes first because the indexing and the length subtraction below rely on it: the
  // shortest valid line is the 14-character key column and two quotes.
  Check(line.size() >= kKeyWidth + 2, "a key line is long enough for key and quotes", lines);
  const std::string_view head = line.substr(0, kKeyWidth);
  Check(head.substr(0, key.size()) == key, "a key line starts with its key", lines);
  Check(head.find_first_not_of(' ', key.size()) == std::string_view::npos,
        "the key is padded with blanks to 14 characters", lines);
  Check(line[kKeyWidth] == '"', "the value's opening quote is the 15th character", lines);
  Check(line.back() == '"', "a key line ends with a quote", lines);
  // A 19-character line gives a value of 19 - 14 - 2 = 3 characters. The view points into the
  // caller's line, which must outlive it.
  return line.substr(kKeyWidth + 1, line.size() - kKeyWidth - 2);
}

template <typename Rows, typename Flags>
std::string Chosen(const Rows& rows, const Flags& flags) {
  // Fragments are joined in table order with nothing added between them; no flag set gives an
  // empty value.
  std::string value;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (flags[i]) {
      value.append(rows[i].fragment);
    }
  }
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  arena::ArenaSelection selection;
  // One bit per check box: the game types, the bots, then "No Bots".
  const auto boxes = input.ConsumeIntegral<std::uint64_t>();
  // Bits are dealt out from the lowest up, so both counts together must stay below 64, or the
  // shift for the last box would be undefined.
  for (std::size_t i = 0; i < arena::kGameTypeCount; ++i) {
    selection.gameTypes[i] = (boxes >> i) & 1;
  }
  for (std::size_t i = 0; i < arena::kBotCount; ++i) {
    selection.bots[i] = (boxes >> (arena::kGameTypeCount + i)) & 1;
  }
  selection.noBots = (boxes >> (arena::kGameTypeCount + arena::kBotCount)) & 1;
  selection.mapFileName = input.ConsumeRandomLengthString(512);
  selection.longName = input.ConsumeRandomLengthString(512);
  // Taken last, because it uses up whatever input remains.
  selection.fragLimit = input.ConsumeRemainingBytesAsString();

  const std::vector<std::string> lines = arena::ComposeArenaEntry(selection);

  // Two braces and the four lines for map, longname, fraglimit and type make six. Checking the
  // count first also makes the indexes used below valid.
  Check(lines.size() == (selection.noBots ? 6u : 7u), "six lines, seven with bots", lines);
  Check(lines.front() == "{", "the first line is an opening brace", lines);
  Check(lines.back() == "}", "the last line is a closing brace", lines);

  // Starts past the opening brace and moves on with each value read, so the order of these calls
  // also checks the order of the lines: longname is at index 2 without bots and 3 with them.
  std::size_t at = 1;
  Check(ValueOf(lines[at++], "map", lines) == selection.mapFileName, "map carries the name", lines);
  // `noBots` wins over any bots chosen. When it is clear and no bot is chosen, the line is still
  // expected, with an empty value.
  if (!selection.noBots) {
    Check(ValueOf(lines[at++], "bots", lines) == Chosen(arena::Bots(), selection.bots),
          "bots carries the chosen bots in catalogue order", lines);
  }
  Check(ValueOf(lines[at++], "longname", lines) == selection.longName,
        "longname carries the map name", lines);
  Check(ValueOf(lines[at++], "fraglimit", lines) == selection.fragLimit,
        "fraglimit carries the limit", lines);
  Check(ValueOf(lines[at++], "type", lines) == Chosen(arena::GameTypes(), selection.gameTypes),
        "type carries the chosen game types in catalogue order", lines);

  // The texts are carried unchanged, breaks included, so a break in a line counts against the
  // composer only when none of the three brought one.
  if (!HasBreak(selection.mapFileName) && !HasBreak(selection.longName) &&
      !HasBreak(selection.fragLimit)) {
    for (const std::string& line : lines) {
      Check(!HasBreak(line), "no line holds a CR or LF the inputs did not bring", lines);
    }
  }
  return 0;
}
