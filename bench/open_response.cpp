// How long the main window takes to answer the person while it opens a large
// file, and how much memory it holds once the file is in, on the real windows
// of the form layer's own backend.
//
//   open_response write SIZE_MB FILE
//     Writes SIZE_MB MiB of arena entries to FILE, a piece at a time.
//   open_response open FILE [TIMES]
//     Opens FILE in the shown main window as File > Open does, TIMES times
//     (1 by default), each open over the file the one before left, then
//     drops it by File > New. Until a second after that, another thread
//     posts a key to the document area 100 ms after the last one arrived,
//     stamped with the time, and the window's thread times how long its
//     event loop took to hand the key to the area: the wait a person's key
//     or click would have had. Prints the longest and the median wait over
//     all the opens, how many keys were sent, how long the first load took,
//     and the process's peak and resident memory once the first load is in,
//     against the file's size:
//       "size_mb=<n> load_ms=<ms> keys=<n> answer_max_ms=<ms>
//        answer_median_ms=<ms> peak_rss_mb=<mb> rss_ratio=<r>
//        resident_mb=<mb> resident_ratio=<r> new_max_ms=<ms>" (on one line),
//     the last being the longest wait of a key from File > New on.
//   open_response bare FILE
//     The backend's own text area alone, shown, given the file's whole text
//     in one call, as the toolkit offers it: the time of that call, and the
//     peak and resident memory once it is in:
//       "size_mb=<n> bare_handover_ms=<ms> bare_peak_rss_mb=<mb>
//        bare_rss_ratio=<r> bare_resident_mb=<mb>" (on one line)
//
// Writing is a process of its own so that the text it makes is no part of the
// opening process's peak memory.

// Only the process's memory is read the system's way here; what touches the
// windows comes from the backend's bench folder (bench/backend.h).
#ifdef _WIN32
#include <windows.h>
// After windows.h, whose types it uses.
#include <psapi.h>
#else
#include <sys/resource.h>

#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/arena_documents.h"
#include "bench/backend.h"
#include "bench/median.h"
#include "document/open.h"
#include "tests/support/thread.h"
#include "ui/form_building.h"

namespace {

using Clock = std::chrono::steady_clock;

// The benchmarks' document, written out a megabyte at a time.
void WriteEntries(double megabytes, const std::string& file) {
  const std::size_t target = std::size_t(megabytes * 1024 * 1024);
  std::ofstream out(file, std::ios::binary);
  std::string piece;
  std::size_t written = 0;
  for (std::size_t n = 0; written < target; ++n) {
    bench::AppendEntry(piece, n);
    if (piece.size() >= (1u << 20) || written + piece.size() >= target) {
      out.write(piece.data(), std::streamsize(piece.size()));
      written += piece.size();
      piece.clear();
    }
  }
}

// When the key in flight was posted, from another thread at a moment that
// knows nothing of the load's turns, as a person's key comes; zero when none
// is in flight. The waits are the window thread's own.
std::atomic<Clock::rep> g_posted{0};
std::vector<double> g_waits;

void Arrived() {
  const Clock::rep posted = g_posted.exchange(0);
  if (posted != 0) {
    g_waits.push_back(std::chrono::duration<double, std::milli>(
                          Clock::now() - Clock::time_point(Clock::duration(posted)))
                          .count());
  }
}

#ifdef _WIN32
double PeakMegabytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return double(counters.PeakWorkingSetSize) / (1024 * 1024);
}

double ResidentMegabytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return double(counters.WorkingSetSize) / (1024 * 1024);
}
#else
double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024;
}

double ResidentMegabytes() {
  long pages = 0, resident = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
      resident = 0;
    }
    std::fclose(statm);
  }
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}
#endif

// Runs the event loop for a while, as the window's thread does when nothing
// else holds it.
void ProcessMessagesFor(vcl::TApplication& application, Clock::duration duration) {
  for (const auto until = Clock::now() + duration; Clock::now() < until;) {
    application.ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

int Open(const std::string& file, int times) {
  vcl::TApplication application;
  bench::MakeWindows(application);
  Form1->Show();
  application.ProcessMessages();
  bench::WatchIdleKeys(*Form1->Memo1, Arrived);

  std::atomic<bool> loading{true};
  testing_support::Thread person([&] {
    while (loading) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (loading && g_posted.load() == 0) {
        g_posted = Clock::now().time_since_epoch().count();
        bench::PostIdleKey(*Form1->Memo1);
      }
    }
  });
  double loadMs = 0, peak = 0, resident = 0;
  for (int open = 0; open < times; ++open) {
    const auto start = Clock::now();
    Form1->OpenFile(text::FilePath(std::filesystem::path(file).native()));
    while (Form1->Loading()) {
      application.ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (open == 0) {
      loadMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    // What follows the load (the text area's first showing of the whole
    // text, the freeing of what it replaced) keeps the window as much.
    ProcessMessagesFor(application, std::chrono::seconds(1));
    if (open == 0) {
      // A later open holds the document it replaces beside the new one
      // until the new one is in, as Stop must find it as it was.
      peak = PeakMegabytes();
      resident = ResidentMegabytes();
    }
  }
  const std::size_t held = Form1->Memo1->Length();
  // File > New over the file: what it lets go of must not hold the window.
  const std::size_t beforeNew = g_waits.size();
  Form1->New1->Click();
  ProcessMessagesFor(application, std::chrono::seconds(1));
  loading = false;
  person.join();
  // A key still waiting waited at least until the end of the load.
  Arrived();
  const double newMax =
      g_waits.size() > beforeNew
          ? *std::max_element(g_waits.begin() + std::ptrdiff_t(beforeNew), g_waits.end())
          : 0.0;
  g_waits.resize(std::min(g_waits.size(), beforeNew));
  if (g_waits.empty()) {
    std::fprintf(stderr, "open_response: the load ended before any key was sent\n");
    return 1;
  }
  const double fileMb = double(std::filesystem::file_size(file)) / (1024 * 1024);
  if (held < std::filesystem::file_size(file) || !Form1->Memo1->Empty()) {
    std::fprintf(stderr,
                 "open_response: the window did not hold the file it opened, or New left text\n");
    return 1;
  }
  std::printf(
      "size_mb=%.0f load_ms=%.0f keys=%zu answer_max_ms=%.1f answer_median_ms=%.1f "
      "peak_rss_mb=%.0f rss_ratio=%.2f resident_mb=%.0f resident_ratio=%.2f new_max_ms=%.1f\n",
      fileMb, loadMs, g_waits.size(), *std::max_element(g_waits.begin(), g_waits.end()),
      bench::Median(g_waits), peak, peak / fileMb, resident, resident / fileMb, newMax);
  return 0;
}

// The toolkit's text area with nothing of the program around it, shown at
// the document area's size and given the whole text in the one call the
// toolkit has for it: the floor the program's own figures stand beside.
int Bare(const std::string& file) {
  const double fileMb = double(std::filesystem::file_size(file)) / (1024 * 1024);
  double handoverMs = 0;
  // The program's font and look, nothing of its windows.
  vcl::TApplication application;
  application.Initialize(ui::ProgramFacts());
  bench::BareTextArea area(ui::kInputFont);
  application.ProcessMessages();
  {
    area.Stage(document::ReadFileText(text::FilePath(std::filesystem::path(file).native())).text);
    const auto start = Clock::now();
    area.HandOver();
    handoverMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
  ProcessMessagesFor(application, std::chrono::seconds(1));
  const bool holds = area.HeldBytes() >= std::filesystem::file_size(file);
  if (!holds) {
    std::fprintf(stderr, "open_response: the bare text area does not hold the file\n");
    return 1;
  }
  const double peak = PeakMegabytes();
  std::printf(
      "size_mb=%.0f bare_handover_ms=%.0f bare_peak_rss_mb=%.0f bare_rss_ratio=%.2f "
      "bare_resident_mb=%.0f\n",
      fileMb, handoverMs, peak, peak / fileMb, ResidentMegabytes());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "write" && argc == 4) {
    WriteEntries(std::atof(argv[2]), argv[3]);
    return 0;
  }
  if (mode == "open" && (argc == 3 || argc == 4)) {
    return Open(argv[2], argc == 4 ? std::max(1, std::atoi(argv[3])) : 1);
  }
  if (mode == "bare" && argc == 3) {
    return Bare(argv[2]);
  }
  std::fprintf(stderr,
               "usage: open_response write SIZE_MB FILE\n"
               "       open_response open FILE [TIMES]\n"
               "       open_response bare FILE\n");
  return 2;
}
