#pragma once

// Save of a large document timed beside one plain write of the same bytes,
// flushed to the disk as Save flushes its own, and the text's reading out of
// the window alone. Both backends' benches print the same line, which
// bench/run and bench/run-windows read:
//   save size_mb=<n> save_ms= write_ms= ratio= save_cpu_ms= write_cpu_ms=
//   cpu_ratio= read_cpu_ms=
// where a ratio is the median of the per-round ratios.

#include <cstdio>
#include <vector>

#include "bench/median.h"

namespace bench {

// One round, in microseconds.
struct SaveRound {
  double saveWall;
  double saveCpu;
  double writeWall;
  double writeCpu;
  double readCpu;  // the text read out and converted, nothing written
};

class SaveFigures {
 public:
  void Add(const SaveRound& round) {
    save_.push_back(round.saveWall);
    write_.push_back(round.writeWall);
    ratio_.push_back(round.saveWall / round.writeWall);
    saveCpu_.push_back(round.saveCpu);
    writeCpu_.push_back(round.writeCpu);
    cpuRatio_.push_back(round.saveCpu / round.writeCpu);
    readCpu_.push_back(round.readCpu);
  }
  void Print(double megabytes) const {
    std::printf(
        "save size_mb=%g save_ms=%.1f write_ms=%.1f ratio=%.3f save_cpu_ms=%.1f "
        "write_cpu_ms=%.1f cpu_ratio=%.3f read_cpu_ms=%.1f\n",
        megabytes, Median(save_) / 1e3, Median(write_) / 1e3, Median(ratio_),
        Median(saveCpu_) / 1e3, Median(writeCpu_) / 1e3, Median(cpuRatio_), Median(readCpu_) / 1e3);
    std::fflush(stdout);
  }

 private:
  std::vector<double> save_, write_, ratio_, saveCpu_, writeCpu_, cpuRatio_, readCpu_;
};

}  // namespace bench
