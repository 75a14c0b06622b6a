// The program: the command line first, since some commands need no window;
// otherwise start-up, then the event loop until the main window has closed.

#include "ui/check_command.h"
#include "ui/console.h"
#include "ui/startup.h"

int main(int argc, char** argv) {
  const ui::CommandLine line = ui::ParseCommandLine(ui::ProgramArguments(argc, argv));
  if (ui::RunsWithoutWindow(line.action)) {
    return ui::RunCommandOnConsole(line);
  }
  vcl::TApplication application;
  ui::StartUp(application);
  if (line.action == ui::StartAction::kOpenFile) {
    ui::OpenAtStart(line.files.front());
  }
  application.Run();
  return 0;
}
