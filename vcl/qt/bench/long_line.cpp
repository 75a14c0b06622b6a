// What a single long line costs in the real main window, on the offscreen
// platform: the idle program with the caret in the line, and one keystroke.
//
//   long_line SIZE_MB IDLE_SECONDS KEYS
//     Fills the document, and then the first input, with one line of
//     SIZE_MB MiB, the caret at its end and the window active. For each,
//     prints the process CPU time the idle program uses over IDLE_SECONDS
//     as a share of one core, and the median CPU time of KEYS keystrokes,
//     each with the repaint it asks for. Then the same for the toolkit's own
//     plain text area, alone in a window of the document's size and font:
//     what the toolkit costs by itself is the floor under the document.

#include <time.h>

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/arena_documents.h"
#include "ui/about_box.h"
#include "ui/main_window.h"
#include "ui/settings.h"
#include "ui/startup.h"
#include "vcl/qt/widgets.h"

namespace {

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void RunFor(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

void Key(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(target, &release);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// Idle share of a core, and the median keystroke in milliseconds.
void Measure(const char* where, QWidget* target, double idleSeconds, int keys) {
  target->window()->activateWindow();
  target->setFocus();
  Key(target, Qt::Key_End, Qt::ControlModifier, QString());
  RunFor(500);  // the first layout and paint are not idle time

  const double idleStart = CpuSeconds();
  RunFor(int(idleSeconds * 1000));
  const double idle = (CpuSeconds() - idleStart) / idleSeconds;

  std::vector<double> costs;
  for (int i = 0; i < keys; ++i) {
    RunFor(30);
    const double start = CpuSeconds();
    Key(target, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    RunFor(30);  // the repaint it asked for runs on the update timer
    costs.push_back((CpuSeconds() - start) * 1e3);
  }
  std::printf("where=%s idle_core_percent=%.2f key_cpu_ms=%.2f\n", where, idle * 100,
              Median(costs));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (argc != 4) {
    std::fputs("usage: long_line SIZE_MB IDLE_SECONDS KEYS\n", stderr);
    return 2;
  }
  const double megabytes = std::atof(argv[1]);
  const double idleSeconds = std::atof(argv[2]);
  const int keys = std::atoi(argv[3]);

  vcl::TApplication application;
  vcl::Application->Initialize(ui::ProgramFacts());
  vcl::Application->SetTitle(ui::ApplicationTitle);
  vcl::Application->CreateForm(Form1);
  vcl::Application->CreateForm(Form2);
  Form1->Show();

  const std::string line = bench::OneLongLine(megabytes);
  Form1->Memo1->SetText(line);
  Measure("document", vcl::qt::WidgetOf(&Form1->Memo1->Peer()), idleSeconds, keys);
  Form1->Memo1->SetText("");
  Form1->Edit1->SetText(line);
  Measure("input", vcl::qt::WidgetOf(&Form1->Edit1->Peer()), idleSeconds, keys);
  Form1->Edit1->SetText("");

  const QWidget* memo = vcl::qt::WidgetOf(&Form1->Memo1->Peer());
  QPlainTextEdit bare;
  bare.setFont(memo->font());
  bare.setLineWrapMode(QPlainTextEdit::NoWrap);
  bare.resize(memo->size());
  bare.setPlainText(QString::fromLatin1(line.data(), qsizetype(line.size())));
  bare.show();
  Measure("bare_text_area", &bare, idleSeconds, keys);
  return 0;
}
