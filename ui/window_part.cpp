#include "ui/window_part.h"

#include "ui/startup.h"
#include "vcl/forms.h"

namespace ui {

int RunWindowPart(const text::FilePath* fileToOpen) {
  vcl::TApplication application;
  StartUp(application);
  if (fileToOpen != nullptr) {
    OpenAtStart(*fileToOpen);
  }
  application.Run();
  return 0;
}

}  // namespace ui

#ifdef TRELLISK_WINDOW_MODULE
// The one name the library exports; the program looks it up after loading it.
extern "C" __attribute__((visibility("default"))) int trellisk_run_window_part(
    const text::FilePath* fileToOpen) {
  return ui::RunWindowPart(fileToOpen);
}
#endif
