#include "ui/startup.h"

#include "ui/about_box.h"
#include "ui/check_window.h"
#include "ui/main_window.h"
#include "ui/settings.h"

namespace ui {

void StartUp(vcl::TApplication& application) {
  application.Initialize();
  application.SetTitle(ApplicationTitle);
  application.CreateForm(Form1);
  application.CreateForm(Form2);
  application.CreateForm(Form3);
}

void OpenAtStart(const text::FilePath& file) {
  Form1->Show();
  // Drawn before a message box can stand over it.
  vcl::Application->ProcessMessages();
  vcl::RunHandler([&] { Form1->OpenOrStartFile(file); });
}

}  // namespace ui
