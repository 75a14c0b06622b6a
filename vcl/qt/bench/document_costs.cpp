// Costs on the real main window, on the offscreen platform, that must not
// grow with the document.
//
//   document_costs edit SIZES_MB ROUNDS
//     One main window per size (the first size is the reference). Each round
//     clicks Add Map on every window in turn, then types one character at the
//     end of every document in turn. Prints, per size, the median cost of
//     each and the median of the per-round ratios to the reference size.
//   document_costs save SIZE_MB PAIRS FOLDER
//     Alternates Save of the main window's document with one plain write()
//     of the same bytes to a file in FOLDER followed by fdatasync(), as Save
//     flushes its own. Prints bench/save_figures.h's line.
//   document_costs safe SIZES_MB PAIRS FOLDER
//     For each size, alternates Save over an existing file, which replaces it
//     whole (a new file, flushed to the disk, renamed over the old one), with
//     Save over a file that has a second name, which the program writes in
//     place as every save once did and leaves to the system's write-back;
//     the bench flushes that file after the save, timed with it. Prints, one
//     line per size, "safe size_mb=<n> safe_ms= in_place_ms= ratio= added_ms=
//     unflushed_ms= unflushed_ratio=": the medians, the median per-pair ratio
//     and time added against the flushed save in place, and the save in
//     place alone with its ratio.
//   document_costs open SIZE_MB ROUNDS FOLDER
//     Writes a document of that size to FOLDER, then opens it in the main
//     window ROUNDS times, each time after an empty document: the whole
//     wait, from the command until the window has shown the text, against
//     reading the file alone. Prints both medians, and the longest the
//     event loop went without running (the window neither painted nor ran
//     a timer): how long the window stood frozen.
//
// An edit is timed in process CPU time from the action to the end of a short
// settling period in the event loop: the repaint it asks for runs there, on
// the window's update timer, and the idle wait costs no CPU time. A save is
// timed on the wall clock, since the person waits for the disk as well, and
// in CPU time, which other work on the machine disturbs less.

#include <fcntl.h>
#include <unistd.h>

#include <time.h>

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/arena_documents.h"
#include "bench/save_figures.h"
#include "document/open.h"
#include "document/save.h"
#include "ui/about_box.h"
#include "ui/main_window.h"
#include "ui/settings.h"
#include "ui/startup.h"
#include "vcl/qt/widgets.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
  if (values.empty()) {
    return 0;
  }
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void Drain() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

double CpuMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

struct Spent {
  double wall;  // microseconds
  double cpu;   // microseconds, user and system
};

// The action and the events it queued, on the wall clock and in CPU time.
Spent Measure(const std::function<void()>& action) {
  Drain();
  const double cpuStart = CpuMicroseconds();
  const auto start = Clock::now();
  action();
  Drain();
  return {std::chrono::duration<double, std::micro>(Clock::now() - start).count(),
          CpuMicroseconds() - cpuStart};
}

// Runs the event loop for a while, long past the update timer's few
// milliseconds, so every repaint that was asked for has been done.
void Settle() {
  constexpr int kSettleMs = 25;
  QEventLoop loop;
  QTimer::singleShot(kSettleMs, &loop, &QEventLoop::quit);
  loop.exec();
}

// Counts paint events anywhere in the program, to show that the figures
// include the repaint.
class PaintCounter final : public QObject {
 public:
  PaintCounter() { QCoreApplication::instance()->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++count;
    }
    return false;
  }
};

struct Cost {
  double microseconds;
  int paints;
};

// CPU microseconds for the action, the events it queued and the repaint.
Cost CpuTime(PaintCounter& paints, const std::function<void()>& action) {
  Settle();
  const int paintsBefore = paints.count;
  const double start = CpuMicroseconds();
  action();
  Settle();
  return {CpuMicroseconds() - start, paints.count - paintsBefore};
}

using bench::FillIn;
using bench::MakeDocument;

void Key(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(target, &release);
}

std::vector<double> ParseSizes(const char* list) {
  std::vector<double> sizes;
  std::stringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) {
    sizes.push_back(std::stod(item));
  }
  return sizes;
}

int Edit(const std::vector<double>& sizes, int rounds) {
  std::vector<TForm1*> windows(sizes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    vcl::Application->CreateForm(windows[i]);
    if (i == 0) {
      Form1 = windows[0];
      vcl::Application->CreateForm(Form2);
    }
    FillIn(*windows[i], MakeDocument(sizes[i]));
  }
  std::vector<QWidget*> memos;
  for (TForm1* window : windows) {
    memos.push_back(vcl::qt::WidgetOf(&window->Memo1->Peer()));
  }

  PaintCounter paints;
  const std::size_t count = windows.size();
  std::vector<std::vector<double>> addMap(count), key(count), addMapRatio(count), keyRatio(count);
  std::vector<std::vector<double>> addMapPaints(count), keyPaints(count);
  for (int round = 0; round < rounds; ++round) {
    std::vector<Cost> a(count), k(count);
    for (std::size_t i = 0; i < count; ++i) {
      a[i] = CpuTime(paints, [&] { windows[i]->Button1->Click(); });
    }
    for (std::size_t i = 0; i < count; ++i) {
      // The caret goes to the end first, untimed, as a person's Ctrl+End would.
      Key(memos[i], Qt::Key_End, Qt::ControlModifier, QString());
      k[i] =
          CpuTime(paints, [&] { Key(memos[i], Qt::Key_X, Qt::NoModifier, QStringLiteral("x")); });
    }
    for (std::size_t i = 0; i < count; ++i) {
      addMap[i].push_back(a[i].microseconds);
      key[i].push_back(k[i].microseconds);
      addMapRatio[i].push_back(a[i].microseconds / a[0].microseconds);
      keyRatio[i].push_back(k[i].microseconds / k[0].microseconds);
      addMapPaints[i].push_back(a[i].paints);
      keyPaints[i].push_back(k[i].paints);
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    std::printf(
        "size_mb=%g addmap_us=%.1f addmap_ratio=%.3f addmap_paints=%g key_us=%.1f "
        "key_ratio=%.3f key_paints=%g\n",
        sizes[i], Median(addMap[i]), Median(addMapRatio[i]), Median(addMapPaints[i]),
        Median(key[i]), Median(keyRatio[i]), Median(keyPaints[i]));
  }
  return 0;
}

// One write() of the bytes to a new file; with `flush`, then fdatasync(),
// as Save flushes what it writes before it counts as done.
void PlainWrite(const std::string& path, const std::string& bytes, bool flush = false) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()) ||
      (flush && ::fdatasync(fd) != 0) || ::close(fd) != 0) {
    std::fprintf(stderr, "document_costs: the plain write of %s failed\n", path.c_str());
    std::exit(1);
  }
}

// How long flushing a file already written takes.
double FlushMicroseconds(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  const auto start = Clock::now();
  if (fd < 0 || ::fdatasync(fd) != 0 || ::close(fd) != 0) {
    std::fprintf(stderr, "document_costs: flushing %s failed\n", path.c_str());
    std::exit(1);
  }
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

int Save(double megabytes, int pairs, const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  vcl::Application->CreateForm(Form1);
  vcl::Application->CreateForm(Form2);
  const std::string document = MakeDocument(megabytes);
  FillIn(*Form1, document);
  Drain();
  if (Form1->Document().Text() != document) {
    std::fprintf(stderr, "document_costs: the window does not hold the bytes it was given\n");
    return 1;
  }

  const std::string saved = (folder / "bench-save").string();
  const std::string plain = (folder / "bench-plain").string();
  bench::SaveFigures figures;
  for (int pair = 0; pair < pairs; ++pair) {
    // Each run writes a new file after dirty pages of the last one are gone,
    // so neither pays for the other's write-back.
    std::filesystem::remove(saved + ".arena");
    std::filesystem::remove(plain);
    ::sync();
    const Spent s =
        Measure([&] { document::SaveDocument(Form1->Document(), text::FilePath(saved)); });
    ::sync();
    const Spent w = Measure([&] { PlainWrite(plain, document, true); });
    std::size_t converted = 0;
    const Spent r = Measure([&] {
      Form1->Document().ReadSavedBytes(
          [&converted](std::string_view piece) { converted += piece.size(); });
    });
    if (converted != document.size()) {
      std::fprintf(stderr, "document_costs: the text read back has another length than saved\n");
      return 1;
    }
    figures.Add({s.wall, s.cpu, w.wall, w.cpu, r.cpu});
  }
  const bool same = std::filesystem::file_size(saved + ".arena") == document.size();
  std::filesystem::remove(saved + ".arena");
  std::filesystem::remove(plain);
  if (!same) {
    std::fprintf(stderr, "document_costs: Save wrote another length than the document's\n");
    return 1;
  }
  figures.Print(megabytes);
  return 0;
}

int SafeAgainstInPlace(const std::vector<double>& sizes, int pairs,
                       const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  vcl::Application->CreateForm(Form1);
  vcl::Application->CreateForm(Form2);
  const std::string whole = (folder / "bench-whole").string();
  const std::string inPlace = (folder / "bench-in-place").string();
  for (const double megabytes : sizes) {
    const std::string document = MakeDocument(megabytes);
    FillIn(*Form1, document);
    Drain();
    // Both files are there before each save, as when a person saves again;
    // the second name makes the save write in place.
    PlainWrite(whole + ".arena", document);
    PlainWrite(inPlace + ".arena", document);
    std::filesystem::remove(inPlace + ".link");
    std::filesystem::create_hard_link(inPlace + ".arena", inPlace + ".link");
    std::vector<double> safe, flushed, ratio, added, unflushed, unflushedRatio;
    for (int pair = 0; pair < pairs; ++pair) {
      ::sync();
      const Spent w =
          Measure([&] { document::SaveDocument(Form1->Document(), text::FilePath(whole)); });
      ::sync();
      const Spent p =
          Measure([&] { document::SaveDocument(Form1->Document(), text::FilePath(inPlace)); });
      // The save in place leaves its bytes to the system's write-back; with
      // them flushed as the safe save flushes its own, the two compare the
      // program's work, and the figures without the flush say what safety
      // costs the person.
      const double inPlaceFlushed = p.wall + FlushMicroseconds(inPlace + ".arena");
      safe.push_back(w.wall);
      flushed.push_back(inPlaceFlushed);
      ratio.push_back(w.wall / inPlaceFlushed);
      added.push_back(w.wall - inPlaceFlushed);
      unflushed.push_back(p.wall);
      unflushedRatio.push_back(w.wall / p.wall);
    }
    const bool same = std::filesystem::file_size(whole + ".arena") == document.size() &&
                      std::filesystem::file_size(inPlace + ".link") == document.size() &&
                      std::filesystem::hard_link_count(inPlace + ".arena") == 2;
    for (const char* name : {".arena", ".link"}) {
      std::filesystem::remove(whole + name);
      std::filesystem::remove(inPlace + name);
    }
    if (!same) {
      std::fprintf(stderr, "document_costs: a save wrote another file than expected\n");
      return 1;
    }
    std::printf(
        "safe size_mb=%g safe_ms=%.1f in_place_ms=%.1f ratio=%.3f added_ms=%.1f "
        "unflushed_ms=%.1f unflushed_ratio=%.3f\n",
        megabytes, Median(safe) / 1e3, Median(flushed) / 1e3, Median(ratio), Median(added) / 1e3,
        Median(unflushed) / 1e3, Median(unflushedRatio));
    std::fflush(stdout);
  }
  return 0;
}

int Open(double megabytes, int rounds, const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  vcl::Application->CreateForm(Form1);
  vcl::Application->CreateForm(Form2);
  Form1->Show();
  const std::string document = MakeDocument(megabytes);
  const std::filesystem::path file = folder / "bench-open.arena";
  PlainWrite(file.string(), document);
  const text::FilePath name(file.native());

  std::vector<double> open, read, openCpu, frozen;
  for (int round = 0; round < rounds; ++round) {
    Form1->New1->Click();
    Settle();
    // A timer that would run every millisecond: the longest gap between its
    // runs is the longest the window could not paint either.
    Clock::time_point last = Clock::now();
    double longest = 0;
    QTimer ticks;
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
      const Clock::time_point now = Clock::now();
      longest = std::max(longest, std::chrono::duration<double, std::micro>(now - last).count());
      last = now;
    });
    const Spent o = Measure([&] {
      ticks.start();
      last = Clock::now();
      Form1->OpenFile(name);
      while (Form1->Loading()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      }
      Settle();
    });
    ticks.stop();
    frozen.push_back(longest);
    const Spent r = Measure([&] { (void)document::OpenDocumentText(name); });
    open.push_back(o.wall);
    openCpu.push_back(o.cpu);
    read.push_back(r.wall);
  }
  const bool same = Form1->Document().Text() == document;
  std::filesystem::remove(file);
  if (!same) {
    std::fprintf(stderr, "document_costs: the window does not hold the file it opened\n");
    return 1;
  }
  std::printf("size_mb=%g open_ms=%.1f open_cpu_ms=%.1f read_ms=%.1f frozen_ms=%.1f\n", megabytes,
              Median(open) / 1e3, Median(openCpu) / 1e3, Median(read) / 1e3, Median(frozen) / 1e3);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::string mode = argc > 1 ? argv[1] : "";
  if (!((mode == "edit" && argc == 4) ||
        ((mode == "save" || mode == "open" || mode == "safe") && argc == 5))) {
    std::fputs(
        "usage: document_costs edit SIZES_MB ROUNDS\n"
        "       document_costs save SIZE_MB PAIRS FOLDER\n"
        "       document_costs safe SIZES_MB PAIRS FOLDER\n"
        "       document_costs open SIZE_MB ROUNDS FOLDER\n",
        stderr);
    return 2;
  }
  vcl::TApplication application;
  vcl::Application->Initialize(ui::ProgramFacts());
  vcl::Application->SetTitle(ui::ApplicationTitle);
  try {
    if (mode == "edit") {
      return Edit(ParseSizes(argv[2]), std::atoi(argv[3]));
    }
    if (mode == "safe") {
      return SafeAgainstInPlace(ParseSizes(argv[2]), std::atoi(argv[3]), argv[4]);
    }
    if (mode == "open") {
      return Open(std::stod(argv[2]), std::atoi(argv[3]), argv[4]);
    }
    return Save(std::stod(argv[2]), std::atoi(argv[3]), argv[4]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "document_costs: %s\n", error.what());
    return 1;
  }
}
