// Start-up of the bare Qt program: the application, the main window, then
// the hidden About window; the loop runs until the main window has closed.

#include <QApplication>

#include "vcl/qt/bench/baseline/two_windows.h"
#ifdef TRELLISK_BENCH_PROBE
#include "vcl/qt/bench/first_paint.h"
#endif

int main() {
  // Like the program, it takes no command line and hands Qt only its name.
  static char name[] = "trellisk_baseline";
  static char* argv[] = {name, nullptr};
  static int argc = 1;
  QApplication application(argc, argv);
  QApplication::setStyle(QStringLiteral("Windows"));

  const baseline::MainWindow main = baseline::MakeMainWindow();
  QWidget* about = baseline::MakeAboutWindow();
#ifdef TRELLISK_BENCH_PROBE
  new bench::QuitOnFirstPaint(*main.window);
#endif
  main.window->show();
  main.firstFocus->setFocus();
  const int code = QApplication::exec();
  delete about;
  delete main.window;
  return code;
}
