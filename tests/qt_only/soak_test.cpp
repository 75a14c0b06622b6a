// A long session on the real window: ten thousand Add Map and Save cycles,
// with the memory the process holds measured before and after. Whatever it
// grows by must be accounted for by the document the text area then holds,
// and once New has emptied the document, all of it but the room Qt keeps for
// the undo history must be gone.

#include <gtest/gtest.h>
#include <linux/magic.h>
#include <malloc.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/ui/window_fixture.h"
#include "vcl/qt/widgets.h"

// AddressSanitizer keeps freed blocks in quarantine and serves memory from
// its own allocator, so neither resident size nor malloc's figures follow
// the program's live memory there.
#if defined(__SANITIZE_ADDRESS__)
#define TRELLISK_MEMORY_FIGURES_HOLD 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TRELLISK_MEMORY_FIGURES_HOLD 0
#endif
#endif
#ifndef TRELLISK_MEMORY_FIGURES_HOLD
#define TRELLISK_MEMORY_FIGURES_HOLD 1
#endif

namespace {

namespace fs = std::filesystem;
using testing_support::WindowTest;
using namespace vcl;

constexpr int kCycles = 10'000;
// A person's clicks come far apart and the window repaints between them; a
// repaint after every tenth cycle costs the same memory at a tenth of the time.
constexpr int kCyclesPerRepaint = 10;
constexpr double kMiB = 1024.0 * 1024.0;

// What the text area keeps per line besides its characters: the paragraph's
// records in the text document, the layout of a shown paragraph and the undo
// records of the edit that added it. Qt 6.4 measures about 0.75 KiB.
constexpr double kPerLine = 1024;
// Room for one undo record, twice the 40 bytes Qt 6.4 keeps, for a list
// that grows by doubling and keeps its capacity when it is cleared.
constexpr double kUndoRecord = 80;

struct Memory {
  double resident;   // bytes the process has in RAM
  double allocated;  // bytes malloc has handed out and not had back, mapped blocks included
};

Memory Measure() {
  // Freed blocks go back to the allocator's lists first; trimming returns
  // what it can to the system so that resident size follows the live heap.
  malloc_trim(0);
  long pages = 0;
  long resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  const struct mallinfo2 heap = mallinfo2();
  return {double(resident) * double(sysconf(_SC_PAGESIZE)), double(heap.uordblks + heap.hblkhd)};
}

QPlainTextEdit* TextArea() {
  return qobject_cast<QPlainTextEdit*>(qt::WidgetOf(&Form1->Memo1->Peer()));
}

// Each save rewrites the whole document, ten thousand times over; on a disk
// file system every rewrite of a truncated file waits for the disk, which
// would only slow the soak down. Memory is what is measured, so the saves go
// to a folder in memory when the machine has one.
class SaveFolder {
 public:
  explicit SaveFolder(const std::string& fallback) {
    struct statfs info {};
    std::string pattern = "/dev/shm/trellisk-soak-XXXXXX";
    if (statfs("/dev/shm", &info) == 0 && info.f_type == TMPFS_MAGIC &&
        mkdtemp(pattern.data()) != nullptr) {
      folder_ = pattern;
    } else {
      folder_ = fallback;
    }
  }
  ~SaveFolder() {
    std::error_code ignored;
    if (folder_.string().starts_with("/dev/shm/")) {
      fs::remove_all(folder_, ignored);
    }
  }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

 private:
  fs::path folder_;
};

using SoakTest = WindowTest;

TEST_F(SoakTest, TenThousandAddAndSaveCyclesGrowOnlyByTheDocument) {
  if (!TRELLISK_MEMORY_FIGURES_HOLD) {
    GTEST_SKIP() << "memory cannot be measured under AddressSanitizer";
  }
  Form1->Show();
  Form1->Edit1->SetText("mp/ffa3");
  Form1->Edit2->SetText("Bespin Streets");
  Form1->Edit3->SetText("20");
  Form1->CheckBox(1)->SetChecked(true);
  QWidget* addMap = qt::WidgetOf(&Form1->Button1->Peer());
  const SaveFolder folder(Path(""));
  const std::string path = folder.Path("soak");

  int cycles = 0;
  const auto cycle = [&] {
    QTest::mouseClick(addMap, Qt::LeftButton);
    desktop.saveAnswers.push_back(path);
    RunHandler([] { Form1->Save1->Click(); });
    // The scripted dialog records every name it offered, the folder it
    // opened in and its owner; kept, those records would be the test's own
    // growth.
    desktop.offeredNames.clear();
    desktop.startFolders.clear();
    desktop.saveOwners.clear();
    if (++cycles % kCyclesPerRepaint == 0) {
      Application->ProcessMessages();
    }
  };
  // The first cycles load fonts, build caches and open the file machinery,
  // which a session pays for once; they are not what is measured.
  for (int i = 0; i < 2 * kCyclesPerRepaint; ++i) {
    cycle();
  }
  const std::size_t startBytes = Form1->Memo1->Text().size();
  const int startLines = TextArea()->document()->blockCount();
  const Memory before = Measure();
  const auto start = std::chrono::steady_clock::now();

  for (int i = 0; i < kCycles; ++i) {
    cycle();
    if (!desktop.messages.empty()) {
      FAIL() << "cycle " << i << ": " << desktop.messages.front().text;
    }
  }

  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  Application->ProcessMessages();
  const Memory after = Measure();
  const std::string text = Form1->Memo1->Text();
  EXPECT_EQ(ReadFile(path + ".arena"), text);
  EXPECT_FALSE(Form1->Document().Modified());
  const int undoSteps = TextArea()->document()->availableUndoSteps();

  const double bytes = double(text.size() - startBytes);
  const double lines = double(TextArea()->document()->blockCount() - startLines);
  // Two bytes a character in the widget, and the paragraph records of each line.
  const double held = 2 * bytes + kPerLine * lines;
  const double bound = 2 * held + 4 * kMiB;

  // New empties the document and its undo history. What stays is the room
  // Qt keeps for a history as long as the one just dropped, and nothing else.
  Form1->New1->Click();
  Application->ProcessMessages();
  const Memory emptied = Measure();
  const double leftOverBound = 4 * kMiB + kUndoRecord * undoSteps;

  std::printf(
      "soak: %d cycles in %.1f s; document +%.0f bytes in +%.0f lines (%zu bytes in all)\n"
      "soak: resident %.1f -> %.1f MiB (%+.2f), after New %.1f MiB (%+.2f)\n"
      "soak: heap in use %.1f -> %.1f MiB (%+.2f), after New %.1f MiB (%+.2f)\n"
      "soak: %.0f heap bytes per line added; %d undo steps (%.1f per Add Map)\n"
      "soak: document held as %.2f MiB, bound %.2f MiB; after New bound %.2f MiB\n",
      kCycles, seconds, bytes, lines, text.size(), before.resident / kMiB, after.resident / kMiB,
      (after.resident - before.resident) / kMiB, emptied.resident / kMiB,
      (emptied.resident - before.resident) / kMiB, before.allocated / kMiB, after.allocated / kMiB,
      (after.allocated - before.allocated) / kMiB, emptied.allocated / kMiB,
      (emptied.allocated - before.allocated) / kMiB, (after.allocated - before.allocated) / lines,
      undoSteps, double(undoSteps) / (kCycles + 2 * kCyclesPerRepaint), held / kMiB, bound / kMiB,
      leftOverBound / kMiB);

  EXPECT_LT(after.resident - before.resident, bound);
  EXPECT_LT(after.allocated - before.allocated, bound);
  // Resident size is not checked here: freed blocks between live ones stay
  // resident until the allocator can hand them out again.
  EXPECT_LT(emptied.allocated - before.allocated, leftOverBound);
}

}  // namespace
