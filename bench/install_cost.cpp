// The install check against listing the same packs with `unzip -l`: an
// install of 300 packs holding 2 GB in all, each with one arena file, its
// level and its picture. Both read only the packs' directories (and the
// check its 300 small arena files), so both should cost about the same.
//
//   install_cost PROGRAM [FOLDER]
//
// PROGRAM is the trellisk to run; FOLDER (default /tmp/trellisk-bench-install)
// receives the install, made once and reused while its size is right. The
// levels are sparse: the packs are 2 GB long but take almost no disk.
// "Cold" drops the packs from the page cache (posix_fadvise, for these files
// only) before each run; "warm" runs again with them cached.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/median.h"

namespace {

constexpr int kPacks = 300;
constexpr std::uint64_t kTotalBytes = 2ull << 30;
constexpr std::uint64_t kLevelBytes = kTotalBytes / kPacks;
constexpr int kRuns = 7;
constexpr double kTarget = 1.5;

void Add16(std::string& to, std::uint32_t v) {
  to += static_cast<char>(v & 0xff);
  to += static_cast<char>((v >> 8) & 0xff);
}
void Add32(std::string& to, std::uint32_t v) {
  Add16(to, v & 0xffff);
  Add16(to, v >> 16);
}

struct Member {
  std::string name;
  std::string bytes;        // stored as they are
  std::uint64_t zeros = 0;  // or this many zero bytes, left as a hole
};

std::uint32_t ZeroCrc(std::uint64_t count) {
  static const std::string zeros(1 << 20, '\0');
  uLong crc = crc32(0, nullptr, 0);
  for (std::uint64_t done = 0; done < count; done += zeros.size()) {
    const auto piece = static_cast<uInt>(std::min<std::uint64_t>(zeros.size(), count - done));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(zeros.data()), piece);
  }
  return static_cast<std::uint32_t>(crc);
}

// Writes a stored zip; a member of zeros becomes a hole in the file.
void WritePack(const std::string& path, const std::vector<Member>& members, std::uint32_t zeroCrc) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    std::perror(path.c_str());
    std::exit(2);
  }
  std::string directory;
  off_t at = 0;
  const auto put = [&](const std::string& bytes) {
    if (pwrite(fd, bytes.data(), bytes.size(), at) != static_cast<ssize_t>(bytes.size())) {
      std::perror(path.c_str());
      std::exit(2);
    }
    at += static_cast<off_t>(bytes.size());
  };
  for (const Member& member : members) {
    const std::uint64_t size = member.zeros ? member.zeros : member.bytes.size();
    const std::uint32_t crc = member.zeros
                                  ? zeroCrc
                                  : static_cast<std::uint32_t>(crc32(
                                        0, reinterpret_cast<const Bytef*>(member.bytes.data()),
                                        static_cast<uInt>(member.bytes.size())));
    const auto local = static_cast<std::uint32_t>(at);
    std::string header;
    Add32(header, 0x04034b50);
    Add16(header, 10);
    Add16(header, 0);
    Add16(header, 0);
    Add32(header, 0);
    Add32(header, crc);
    Add32(header, static_cast<std::uint32_t>(size));
    Add32(header, static_cast<std::uint32_t>(size));
    Add16(header, static_cast<std::uint16_t>(member.name.size()));
    Add16(header, 0);
    put(header + member.name);
    if (member.zeros) {
      at += static_cast<off_t>(member.zeros);
    } else {
      put(member.bytes);
    }
    Add32(directory, 0x02014b50);
    Add16(directory, 10);
    Add16(directory, 10);
    Add16(directory, 0);
    Add16(directory, 0);
    Add32(directory, 0);
    Add32(directory, crc);
    Add32(directory, static_cast<std::uint32_t>(size));
    Add32(directory, static_cast<std::uint32_t>(size));
    Add16(directory, static_cast<std::uint16_t>(member.name.size()));
    for (int i = 0; i < 4; ++i) {
      Add16(directory, 0);
    }
    Add32(directory, 0);
    Add32(directory, local);
    directory += member.name;
  }
  const auto directoryOffset = static_cast<std::uint32_t>(at);
  std::string end;
  Add32(end, 0x06054b50);
  Add16(end, 0);
  Add16(end, 0);
  Add16(end, static_cast<std::uint16_t>(members.size()));
  Add16(end, static_cast<std::uint16_t>(members.size()));
  Add32(end, static_cast<std::uint32_t>(directory.size()));
  Add32(end, directoryOffset);
  Add16(end, 0);
  put(directory + end);
  close(fd);
}

std::string PackName(const std::string& folder, int i) {
  char name[64];
  std::snprintf(name, sizeof name, "/pak%03d.pk3", i);
  return folder + name;
}

void MakeInstall(const std::string& folder) {
  struct stat status {};
  if (stat(PackName(folder, kPacks - 1).c_str(), &status) == 0 &&
      static_cast<std::uint64_t>(status.st_size) > kLevelBytes) {
    return;
  }
  std::printf("Making the install in %s (once) ...\n", folder.c_str());
  std::fflush(stdout);
  mkdir(folder.c_str(), 0755);
  const std::uint32_t zeroCrc = ZeroCrc(kLevelBytes);
  for (int i = 0; i < kPacks; ++i) {
    const std::string map = "mp/bench" + std::to_string(i);
    const std::string arena = "{\nmap \"" + map + "\"\nlongname \"Bench " + std::to_string(i) +
                              "\"\ntype \"ffa team\"\n}\n";
    WritePack(PackName(folder, i),
              {{"scripts/bench" + std::to_string(i) + ".arena", arena, 0},
               {"levelshots/" + map + ".jpg", std::string(2000, 'j'), 0},
               {"maps/" + map + ".bsp", {}, kLevelBytes}},
              zeroCrc);
  }
}

void DropFromCache(const std::string& folder) {
  for (int i = 0; i < kPacks; ++i) {
    const int fd = open(PackName(folder, i).c_str(), O_RDONLY);
    if (fd >= 0) {
      posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
      close(fd);
    }
  }
}

struct Cost {
  double wall = 0;  // seconds from start to end
  double cpu = 0;   // seconds of the child's user and system time
};

// Runs the command with its output thrown away.
Cost Run(const std::vector<std::string>& command) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    std::vector<char*> argv;
    for (const std::string& word : command) {
      argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  wait4(child, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
    std::fprintf(stderr, "%s failed (status %d)\n", command[0].c_str(), status);
    std::exit(2);
  }
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6;
  };
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
          seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: install_cost PROGRAM [FOLDER]\n");
    return 2;
  }
  const std::string program = argv[1];
  const std::string folder = argc > 2 ? argv[2] : "/tmp/trellisk-bench-install";
  MakeInstall(folder);
  const std::vector<std::string> check = {program, "--check", folder};
  // unzip takes a quoted wildcard as every archive it matches, in one process.
  const std::vector<std::string> list = {"unzip", "-l", folder + "/*.pk3"};

  // Interleaved, so load from other work falls on both alike.
  std::vector<Cost> coldCheck, coldList, warmCheck, warmList, startUp;
  for (int run = 0; run < kRuns; ++run) {
    DropFromCache(folder);
    coldCheck.push_back(Run(check));
    DropFromCache(folder);
    coldList.push_back(Run(list));
    warmCheck.push_back(Run(check));
    warmList.push_back(Run(list));
    startUp.push_back(Run({program, "--version"}));
  }
  const auto median = [](const std::vector<Cost>& costs, double Cost::*field) {
    std::vector<double> values;
    for (const Cost& cost : costs) {
      values.push_back(cost.*field * 1e3);
    }
    return bench::Median(values);
  };
  // On a shared machine the wall time is mostly waiting for a core; the
  // CPU time is what each command costs, so the target is judged on it.
  const double ratio = median(warmCheck, &Cost::cpu) / median(warmList, &Cost::cpu);
  std::printf("install of %d packs, %.1f GB, %d arena files (median of %d runs, ms)\n", kPacks,
              static_cast<double>(kTotalBytes) / (1 << 30), kPacks, kRuns);
  std::printf("%-26s %10s %10s %10s %10s\n", "", "cold wall", "cold cpu", "warm wall", "warm cpu");
  std::printf("%-26s %10.1f %10.1f %10.1f %10.1f\n", "trellisk --check FOLDER",
              median(coldCheck, &Cost::wall), median(coldCheck, &Cost::cpu),
              median(warmCheck, &Cost::wall), median(warmCheck, &Cost::cpu));
  std::printf("%-26s %10.1f %10.1f %10.1f %10.1f\n", "unzip -l FOLDER/*.pk3",
              median(coldList, &Cost::wall), median(coldList, &Cost::cpu),
              median(warmList, &Cost::wall), median(warmList, &Cost::cpu));
  std::printf("%-26s %10s %10s %10.1f %10.1f\n", "trellisk --version", "", "",
              median(startUp, &Cost::wall), median(startUp, &Cost::cpu));
  std::printf(
      "check less start-up / listing, warm CPU time: %.2f\n",
      (median(warmCheck, &Cost::cpu) - median(startUp, &Cost::cpu)) / median(warmList, &Cost::cpu));
  std::printf("check / listing, warm CPU time: %.2f (target at most %.1f): %s\n", ratio, kTarget,
              ratio <= kTarget ? "met" : "no");
  return 0;
}
