#include "ui/startup.h"

#include <string>

#include "ui/about_box.h"
#include "ui/check_window.h"
#include "ui/form_building.h"
#include "ui/main_window.h"
#include "ui/settings.h"

namespace ui {

vcl::peer::Program ProgramFacts() {
  return {std::string(ApplicationTitle), "trellisk", kWindowFont};
}

void StartUp(vcl::TApplication& application) {
  application.Initialize(ProgramFacts());
  application.CreateForm(Form1);
  application.CreateForm(Form2);
  application.CreateForm(Form3);
}

void OpenAtStart(const text::FilePath& file) {
  Form1->Show();
  // Drawn before a message box can stand over it.
  vcl::Application->ProcessMessages();
  vcl::RunHandler([&] { Form1->OpenFile(file); });
}

}  // namespace ui
