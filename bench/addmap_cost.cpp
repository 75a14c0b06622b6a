// What Add Map costs on the real main window when the document is large,
// against its cost on an empty document, on the form layer's own backend.
// Built for Windows and run under Wine by bench/run-windows.
//
//   addmap_cost SIZE_MB ROUNDS
//
// Two main windows, one empty and one holding SIZE_MB of arena entries, are
// filled in alike. Each round clicks Add Map on each in turn and handles the
// messages that follow, repaint included, and times that in CPU time of the
// thread doing it. Prints the medians and the median of per-round ratios:
//   "size_mb=<n> empty_us=<us> large_us=<us> ratio=<r> clock=<source>"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/arena_documents.h"
#include "ui/about_box.h"
#include "ui/main_window.h"
#include "ui/settings.h"

namespace {

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Under Wine the thread is a Linux thread, and Linux counts its time on the
// processor in nanoseconds; Windows' own thread times move in steps of 10 to
// 16 ms there, far coarser than one Add Map. So the Linux count is read when
// it can be, through the drive Wine gives the Linux root.
bool linuxClock = true;

double ThreadCpuMicroseconds() {
  if (linuxClock) {
    HANDLE file =
        CreateFileW(L"Z:\\proc\\thread-self\\schedstat", GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    char text[128] = {};
    DWORD read = 0;
    const bool ok = file != INVALID_HANDLE_VALUE &&
                    ReadFile(file, text, sizeof text - 1, &read, nullptr) && read > 0;
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
    }
    if (ok) {
      return std::strtod(text, nullptr) / 1e3;
    }
    linuxClock = false;
  }
  FILETIME created, ended, kernel, user;
  GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user);
  const auto ticks = [](const FILETIME& t) {
    return double((ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime);
  };
  return (ticks(kernel) + ticks(user)) / 10;
}

using bench::FillIn;
using bench::MakeDocument;

// CPU microseconds for Add Map and the messages it leaves, the repaint among them.
double AddMap(TForm1& window) {
  vcl::Application->ProcessMessages();
  const double start = ThreadCpuMicroseconds();
  window.Button1->Click();
  vcl::Application->ProcessMessages();
  return ThreadCpuMicroseconds() - start;
}

}  // namespace

int main(int argc, char** argv) {
  const double megabytes = argc > 1 ? std::atof(argv[1]) : 10;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 31;

  vcl::TApplication application;
  application.Initialize();
  application.SetTitle(ui::ApplicationTitle);
  TForm1* empty = nullptr;
  TForm1* large = nullptr;
  application.CreateForm(empty);
  Form1 = empty;
  application.CreateForm(Form2);
  application.CreateForm(large);
  FillIn(*empty, {});
  FillIn(*large, MakeDocument(megabytes));

  std::vector<double> emptyUs, largeUs, ratio;
  for (int round = 0; round < rounds; ++round) {
    const double e = AddMap(*empty);
    const double l = AddMap(*large);
    emptyUs.push_back(e);
    largeUs.push_back(l);
    ratio.push_back(l / e);
  }
  std::printf("size_mb=%g empty_us=%.1f large_us=%.1f ratio=%.3f clock=%s\n", megabytes,
              Median(emptyUs), Median(largeUs), Median(ratio),
              linuxClock ? "linux-thread" : "windows-thread");
  return 0;
}
