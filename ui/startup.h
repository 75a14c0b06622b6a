#pragma once

// Start-up up to the event loop: the toolkit, the title, the main window, then
// the hidden About and Check windows. The program and its start-up benchmark share it.

#include "vcl/forms.h"

namespace ui {

void StartUp(vcl::TApplication& application);

}  // namespace ui
