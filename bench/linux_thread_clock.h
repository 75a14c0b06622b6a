#pragma once

// The CPU time of a Windows bench program's main thread under Wine, as Linux
// counts it: in nanoseconds, where Windows' own thread times move in steps
// of 10 to 16 ms there, far coarser than one Add Map or one keystroke.
//
// The Windows side cannot name its own Linux thread: under Wine a path such
// as Z:\proc\thread-self is opened by the Wine server, so it reads the
// server's thread. bench/run-windows starts the program as
//   sh -c 'TRELLISK_BENCH_LINUX_PID=$$ exec wine PROGRAM ...'
// so the variable holds the Linux id of the process, whose main thread has
// the same id. Before it is trusted, the clock is checked against a busy
// loop timed by Windows' own coarse clock: a clock that reads another
// thread fails loudly instead of printing figures that look fine.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

class LinuxThreadClock {
 public:
  // Exits with a message when the variable is missing or the check fails.
  LinuxThreadClock() {
    char pid[32] = {};
    const DWORD length = GetEnvironmentVariableA("TRELLISK_BENCH_LINUX_PID", pid, sizeof pid);
    if (length == 0 || length >= sizeof pid) {
      Fail("TRELLISK_BENCH_LINUX_PID is not set; run this through bench/run-windows");
    }
    path_ = "Z:\\proc\\" + std::string(pid) + "\\task\\" + std::string(pid) + "\\schedstat";
    Calibrate();
  }

  double Microseconds() const {
    HANDLE file = CreateFileA(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    char text[128] = {};
    DWORD read = 0;
    const bool ok = file != INVALID_HANDLE_VALUE &&
                    ReadFile(file, text, sizeof text - 1, &read, nullptr) && read > 0;
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
    }
    if (!ok) {
      Fail("cannot read " + path_);
    }
    return std::strtod(text, nullptr) / 1e3;
  }

  // What the busy loop cost by each clock, for the report.
  double busyWindowsMs = 0;
  double busyLinuxMs = 0;

 private:
  static double WindowsThreadMs() {
    FILETIME created, ended, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user);
    const auto ticks = [](const FILETIME& t) {
      return double((ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime);
    };
    return (ticks(kernel) + ticks(user)) / 1e4;
  }

  // 300 ms of busy loop by Windows' clock must be about 300 ms by this one.
  void Calibrate() {
    constexpr double kBusyMs = 300;
    const double windowsStart = WindowsThreadMs();
    const double linuxStart = Microseconds();
    volatile unsigned long long spin = 0;
    while (WindowsThreadMs() - windowsStart < kBusyMs) {
      for (int i = 0; i < 100000; ++i) {
        spin = spin + 1;
      }
    }
    busyLinuxMs = (Microseconds() - linuxStart) / 1e3;
    busyWindowsMs = WindowsThreadMs() - windowsStart;
    // Windows' clock is off by up to a step of 16 ms at each end.
    if (busyLinuxMs < busyWindowsMs - 40 || busyLinuxMs > busyWindowsMs + 40) {
      char message[160];
      std::snprintf(message, sizeof message,
                    "the clock is not this thread's: a busy loop of %.1f ms moved it by %.1f ms",
                    busyWindowsMs, busyLinuxMs);
      Fail(message);
    }
  }

  [[noreturn]] static void Fail(const std::string& why) {
    std::fprintf(stderr, "bench clock: %s\n", why.c_str());
    std::exit(3);
  }

  std::string path_;
};

}  // namespace bench
