// What the open Check window adds to a keystroke on a large document, on the
// real windows of the form layer's own backend, how long the event loop
// stands still once typing pauses and the recheck runs, and what one check of
// that document costs.
//
//   check_cost SIZE_MB ROUNDS [KEYS]
//
// The main window holds SIZE_MB of arena entries. Each round types a batch
// of KEYS characters (default 50; fewer where one keystroke on a large
// document takes most of a second, as in the system's EDIT under Wine) at
// the end of the document with the Check window hidden,
// then a batch with it shown, delivering the messages each key leaves, and
// times both on the wall clock. After each batch it pauses as a person does,
// long enough for the recheck to run, while turning the event loop as the
// program's own does, and keeps the longest any one turn took: what a person
// feels as a freeze. Prints the medians per keystroke, the median of the
// per-round ratios, the longest stop over all rounds with the window hidden
// and shown, and the median time of one whole check:
//   "size_mb=<n> key_hidden_us=<us> key_shown_us=<us> ratio=<r>
//    stop_hidden_ms=<ms> stop_shown_ms=<ms> check_ms=<ms>" (on one line)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

#include "bench/arena_documents.h"
#include "bench/backend.h"
#include "bench/median.h"
#include "ui/about_box.h"
#include "ui/check_window.h"
#include "ui/main_window.h"
#include "ui/settings.h"
#include "ui/startup.h"

namespace {

int keysPerBatch = 50;

double MicrosecondsOf(const std::function<void()>& action) {
  const auto start = std::chrono::steady_clock::now();
  action();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
      .count();
}

// Microseconds per keystroke over one batch, the messages each leaves included.
double Keystroke(const vcl::TMemo& memo) {
  vcl::Application->ProcessMessages();
  return MicrosecondsOf([&] {
           for (int i = 0; i < keysPerBatch; ++i) {
             bench::TypeCharacter(memo, u'x');
             vcl::Application->ProcessMessages();
           }
         }) /
         keysPerBatch;
}

// The longest turn of the event loop, in milliseconds, over a pause in typing
// that the recheck's timer outlasts by a good margin.
double LongestStopOverAPause() {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::milliseconds(kCheckPauseMilliseconds + 600);
  double longest = 0;
  while (Clock::now() < end) {
    longest = std::max(longest, MicrosecondsOf([] { vcl::Application->ProcessMessages(); }) / 1e3);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return longest;
}

}  // namespace

int main(int argc, char** argv) {
  bench::PrepareBackend();
  const double megabytes = argc > 1 ? std::atof(argv[1]) : 50;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 15;
  keysPerBatch = argc > 3 ? std::max(1, std::atoi(argv[3])) : keysPerBatch;

  vcl::TApplication application;
  bench::MakeWindows(application);
  bench::FillIn(*Form1, bench::MakeDocument(megabytes));
  Form1->Memo1->SetCaretLine(1 << 30);  // typing goes at the end, on the last line

  std::vector<double> hidden, shown, ratio, check;
  double stopHidden = 0, stopShown = 0;
  for (int round = 0; round < rounds; ++round) {
    Form3->Hide();
    const double h = Keystroke(*Form1->Memo1);
    stopHidden = std::max(stopHidden, LongestStopOverAPause());
    Form3->Show();  // checks at once, untimed here
    const double s = Keystroke(*Form1->Memo1);
    stopShown = std::max(stopShown, LongestStopOverAPause());
    hidden.push_back(h);
    shown.push_back(s);
    ratio.push_back(s / h);
    check.push_back(MicrosecondsOf([] { Form3->CheckDocument(); }) / 1e3);
  }
  std::printf(
      "size_mb=%g key_hidden_us=%.1f key_shown_us=%.1f ratio=%.3f stop_hidden_ms=%.1f "
      "stop_shown_ms=%.1f check_ms=%.1f\n",
      megabytes, bench::Median(hidden), bench::Median(shown), bench::Median(ratio), stopHidden,
      stopShown, bench::Median(check));
  return 0;
}
