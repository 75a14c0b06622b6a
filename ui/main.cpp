// The program: the command line first, since some commands need no window;
// otherwise the window part, until the main window has closed.

#include "ui/check_command.h"
#include "ui/console.h"
#include "ui/window_part.h"

int main(int argc, char** argv) {
  const ui::CommandLine line = ui::ParseCommandLine(ui::ProgramArguments(argc, argv));
  if (ui::RunsWithoutWindow(line.action)) {
    return ui::RunCommandOnConsole(line);
  }
  return ui::RunWindowPart(line.action == ui::StartAction::kOpenFile ? &line.files.front()
                                                                     : nullptr);
}
