// What one "trellisk --check FILE" costs a build script that calls it once
// per file: the CPU time of the whole process, start to exit, against
// /bin/true, in interleaved pairs so that other work on the machine falls on
// both alike. Prints the medians and the median of the per-pair ratios,
//   "program_ms=<ms> true_ms=<ms> ratio=<r> pairs=<n>"
// which bench/run holds to its target.
//
//   command_cpu PROGRAM [PAIRS]

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/median.h"

namespace {

// CPU milliseconds of one run of the command, its output thrown away.
double CpuOf(const std::vector<const char*>& command) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::execv(command[0], const_cast<char* const*>(command.data()));
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) == 127) {
    std::fprintf(stderr, "command_cpu: %s did not run\n", command[0]);
    std::exit(1);
  }
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: command_cpu PROGRAM [PAIRS]\n");
    return 2;
  }
  const int pairs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
  char folder[] = "/tmp/trellisk-command-cpu.XXXXXX";
  if (::mkdtemp(folder) == nullptr) {
    return 1;
  }
  const std::string file = std::string(folder) + "/maps.arena";
  std::ofstream(file) << "{\nmap \"mp/one\"\nlongname \"One\"\ntype \"ffa\"\n}\n";

  const std::vector<const char*> program = {argv[1], "--check", file.c_str(), nullptr};
  const std::vector<const char*> floor = {"/bin/true", nullptr};
  std::vector<double> programMs, floorMs, ratios;
  for (int i = 0; i < pairs; ++i) {
    const double p = CpuOf(program);
    const double f = CpuOf(floor);
    programMs.push_back(p);
    floorMs.push_back(f);
    ratios.push_back(p / std::max(f, 0.001));
  }
  ::unlink(file.c_str());
  ::rmdir(folder);

  std::printf("program_ms=%.2f true_ms=%.2f ratio=%.3f pairs=%d\n", bench::Median(programMs),
              bench::Median(floorMs), bench::Median(ratios), pairs);
  return 0;
}
