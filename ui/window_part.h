#pragma once

// The window part of the program: the toolkit, the windows and the event
// loop, run until the main window has closed. On Linux it is a library of its
// own that the program loads only when it shows a window, so a command run
// from a build script never pays for loading the toolkit.

#include "text/file_path.h"

namespace ui {

// Starts the windows, opens fileToOpen in the main window when it is given,
// and returns the program's exit code once the main window has closed.
int RunWindowPart(const text::FilePath* fileToOpen);

}  // namespace ui
