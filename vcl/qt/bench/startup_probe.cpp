// The program's own start-up, ending once the main window has had its first
// paint.

#include "ui/main_window.h"
#include "ui/startup.h"
#include "vcl/qt/bench/first_paint.h"
#include "vcl/qt/widgets.h"

int main() {
  vcl::TApplication application;
  ui::StartUp(application);
  new bench::QuitOnFirstPaint(*vcl::qt::WidgetOf(&Form1->Peer()));
  application.Run();
  return 0;
}
