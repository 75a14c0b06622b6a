// How fast the game's reading goes over bytes already in memory, with no
// window and no file: what the Check window and --check pay for the reading
// itself.
//
//   reading_speed [LARGE_MB] [ROUNDS]
//
// Reads a document of LARGE_MB MiB of arena entries (default 64) ROUNDS times
// (default 9), and the largest file the game takes (the whole entries of the
// same kind that fit in 8 191 bytes) in many short batches, and prints
//   large_mb=64 large_mb_per_s=... small_bytes=8144 small_mb_per_s=...
// with the median of the rounds and of the batches, in MiB per second of CPU
// time: the machine the benches run on is shared, and the reading uses one
// thread. A batch of the small file lasts about a millisecond, so the median
// leaves out the batches another program's work fell into.

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <time.h>

#include "arena/game_reading.h"
#include "bench/arena_text.h"
#include "bench/median.h"

namespace {

constexpr std::size_t kSmallPerBatch = 100;
constexpr int kSmallBatches = 501;

// Keeps the optimiser from dropping a reading nobody looks at.
std::size_t sink = 0;

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// MiB per second over `rounds` rounds, each reading `text` `times` times.
double Speed(std::string_view text, std::size_t times, int rounds) {
  std::vector<double> speeds;
  for (int round = 0; round < rounds; ++round) {
    const double start = CpuSeconds();
    for (std::size_t i = 0; i < times; ++i) {
      const arena::GameReading reading = arena::ReadAsGame(text);
      sink += reading.maps.size() + reading.problems.size();
    }
    const double took = CpuSeconds() - start;
    speeds.push_back(double(text.size()) * double(times) / (1024.0 * 1024.0) / took);
  }
  return bench::Median(speeds);
}

}  // namespace

int main(int argc, char** argv) {
  const double largeMb = argc > 1 ? std::atof(argv[1]) : 64;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 9;
  if (largeMb <= 0 || rounds <= 0) {
    std::fprintf(stderr, "usage: reading_speed [LARGE_MB] [ROUNDS]\n");
    return 2;
  }
  const std::string large = bench::MakeDocument(largeMb);
  // The whole entries that fit in the largest file the game reads.
  std::string small = bench::MakeDocument(0.01);
  small.resize(small.rfind("}\r\n", arena::kLargestFile - 3) + 3);

  const double largeSpeed = Speed(large, 1, rounds);
  const double smallSpeed = Speed(small, kSmallPerBatch, kSmallBatches);
  std::printf("large_mb=%g large_mb_per_s=%.0f small_bytes=%zu small_mb_per_s=%.0f\n", largeMb,
              largeSpeed, small.size(), smallSpeed);
  return sink == 0 ? 1 : 0;
}
