// Reads arbitrary bytes as the game would and checks what must hold for any
// input: problems come in line order on lines the text has, the maps in the
// order of their lines, each value within the game's limits, a file over the
// size limit lists nothing, and "read whole" agrees with the problems.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "arena/game_reading.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "reading property broken: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const arena::GameReading reading = arena::ReadAsGame(bytes);
  // Lines as an editor counts them: CR, LF and CR LF each end one.
  int lines = 1;
  for (std::size_t i = 0; i < size; ++i) {
    lines += bytes[i] == '\r' || (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) ? 1 : 0;
  }

  Check(reading.size == size, "size is the bytes read");
  Check(size <= arena::kLargestFile || reading.maps.empty(), "a file too large lists no maps");
  Check(reading.problems.size() <= arena::kMostProblemsListed + 1,
        "problems listed stay within the cap");

  int previous = 1;
  bool loses = false;
  for (const arena::ReadingProblem& problem : reading.problems) {
    Check(problem.line >= previous && problem.line <= lines,
          "problems in line order, on the text's lines");
    Check(!problem.message.empty(), "every problem says something");
    previous = problem.line;
    loses = loses || problem.IsError();
  }
  const bool unlisted = !reading.problems.empty() &&
                        reading.problems.back().kind == arena::ProblemKind::kProblemsNotListed;
  Check(unlisted || loses == !reading.ReadWhole(),
        "read whole exactly when no problem loses something");

  previous = 0;
  for (const arena::ListedMap& map : reading.maps) {
    Check(map.line >= previous && map.line <= lines, "maps in the order of their lines");
    Check(!map.map.empty(), "a listed map has a name");
    for (const std::string* value :
         {&map.map, &map.longname, &map.type, &map.bots, &map.fraglimit}) {
      Check(value->size() <= arena::kTokenLimit, "values within the token limit");
      Check(value->find_first_of("\\;\"") == std::string::npos, "no refused character in a value");
    }
    previous = map.line;
  }
  return 0;
}
