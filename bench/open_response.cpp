// How long the main window takes to answer the person while it opens a large
// file, and how much memory it holds once the file is in, on the real windows
// of the form layer's own backend.
//
//   open_response write SIZE_MB FILE
//     Writes SIZE_MB MiB of arena entries to FILE, a piece at a time.
//   open_response open FILE
//     Opens FILE in the shown main window as File > Open does. Until the
//     text is in, another thread posts a key to the document area 100 ms
//     after the last one arrived, stamped with the time, and the window's
//     thread times how long its event loop took to hand the key to the area:
//     the wait a person's key or click would have had. Prints the longest and the median wait, how
//     many keys were sent, how long the load took, and the process's peak resident memory against
//     the file's size:
//       "size_mb=<n> load_ms=<ms> keys=<n> answer_max_ms=<ms>
//        answer_median_ms=<ms> peak_rss_mb=<mb> rss_ratio=<r>" (on one line)
//
// Writing is a process of its own so that the text it makes is no part of the
// opening process's peak memory.

#ifdef _WIN32
#include <windows.h>
// After windows.h, whose types it uses.
#include <psapi.h>

#include "vcl/win32/win32.h"
#else
#include <sys/resource.h>

#include <QApplication>
#include <QKeyEvent>

#include "vcl/qt/widgets.h"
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
#include "bench/median.h"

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
// F24 does nothing in the program; the hook sees it as the thread's message
// loop takes it from the queue, before any handler.
HHOOK g_hook = nullptr;
LRESULT CALLBACK GetMessageHook(int code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const MSG*>(lParam);
  if (code == HC_ACTION && wParam == PM_REMOVE && message->message == WM_KEYDOWN &&
      message->wParam == VK_F24) {
    Arrived();
  }
  return CallNextHookEx(g_hook, code, wParam, lParam);
}

void PostKey(const vcl::TMemo& memo) {
  PostMessageW(vcl::win32::EnsureHwndOf(&memo.Peer()), WM_KEYDOWN, VK_F24, 1);
}

double PeakMegabytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return double(counters.PeakWorkingSetSize) / (1024 * 1024);
}
#else
// Sees the key as the document area is about to handle it.
class KeyWatch : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F24) {
      Arrived();
    }
    return QObject::eventFilter(watched, event);
  }
};

void PostKey(const vcl::TMemo& memo) {
  QCoreApplication::postEvent(vcl::qt::WidgetOf(&memo.Peer()),
                              new QKeyEvent(QEvent::KeyPress, Qt::Key_F24, Qt::NoModifier));
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024;
}
#endif

int Open(const std::string& file) {
  vcl::TApplication application;
  bench::MakeWindows(application);
  Form1->Show();
  application.ProcessMessages();
#ifdef _WIN32
  g_hook = SetWindowsHookExW(WH_GETMESSAGE, GetMessageHook, nullptr, GetCurrentThreadId());
#else
  KeyWatch watch;
  vcl::qt::WidgetOf(&Form1->Memo1->Peer())->installEventFilter(&watch);
#endif

  const auto start = Clock::now();
  Form1->OpenFile(text::FilePath(std::filesystem::path(file).native()));
  std::atomic<bool> loading{true};
  std::thread person([&] {
    while (loading) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (loading && g_posted.load() == 0) {
        g_posted = Clock::now().time_since_epoch().count();
        PostKey(*Form1->Memo1);
      }
    }
  });
  while (Form1->Loading()) {
    application.ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const double loadMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  loading = false;
  person.join();
  // A key still waiting waited at least until the end of the load.
  Arrived();
  if (g_waits.empty()) {
    std::fprintf(stderr, "open_response: the load ended before any key was sent\n");
    return 1;
  }
  const double fileMb = double(std::filesystem::file_size(file)) / (1024 * 1024);
  if (Form1->Memo1->Length() < std::filesystem::file_size(file)) {
    std::fprintf(stderr, "open_response: the window does not hold the file it opened\n");
    return 1;
  }
  const double peak = PeakMegabytes();
  std::printf(
      "size_mb=%.0f load_ms=%.0f keys=%zu answer_max_ms=%.1f answer_median_ms=%.1f "
      "peak_rss_mb=%.0f rss_ratio=%.2f\n",
      fileMb, loadMs, g_waits.size(), *std::max_element(g_waits.begin(), g_waits.end()),
      bench::Median(g_waits), peak, peak / fileMb);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "write" && argc == 4) {
    WriteEntries(std::atof(argv[2]), argv[3]);
    return 0;
  }
  if (mode == "open" && argc == 3) {
    return Open(argv[2]);
  }
  std::fprintf(stderr,
               "usage: open_response write SIZE_MB FILE\n"
               "       open_response open FILE\n");
  return 2;
}
