#pragma once

// Start-up up to the event loop: the toolkit, the title, the main window, then
// the hidden About and Check windows. The program and its start-up benchmark share it.

#include "text/file_path.h"
#include "vcl/forms.h"

namespace ui {

void StartUp(vcl::TApplication& application);

// Gives the Check window the main window's document to follow, and the main
// window its Check window; both made, neither knows the other.
void ConnectWindows();
// What the form layer's backend is told of the program: its title, the name
// it runs under, and its windows' font.
vcl::peer::Program ProgramFacts();

// Shows the main window, then opens the file in it. A file that cannot be
// opened is reported in the error box over the window, which stays empty.
void OpenAtStart(const text::FilePath& file);

}  // namespace ui
