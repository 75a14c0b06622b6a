// Start-up: the application, its title, the main window, then the hidden
// About window; the loop runs until the main window has closed.

#include "ui/about_box.h"
#include "ui/main_window.h"
#include "ui/settings.h"

int main() {
  vcl::TApplication application;
  vcl::Application->Initialize();
  vcl::Application->SetTitle(ui::ApplicationTitle);
  vcl::Application->CreateForm(Form1);
  vcl::Application->CreateForm(Form2);
  vcl::Application->Run();
  return 0;
}
