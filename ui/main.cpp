// The program: start-up, then the event loop until the main window has closed.

#include "ui/startup.h"

int main() {
  vcl::TApplication application;
  ui::StartUp(application);
  application.Run();
  return 0;
}
