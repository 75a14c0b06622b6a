// Window tests on the Win32 backend. Started with --hold-window, the
// program is instead the other copy of the test of a second copy: it holds
// one window where that test puts its own, until it is ended.

#include <gtest/gtest.h>

#include <string_view>

#include "tests/support/input_driver.h"
#include "tests/win32_only/other_copy.h"
#include "ui/settings.h"
#include "ui/startup.h"
#include "vcl/forms.h"

int main(int argc, char** argv) {
  testing_support::PrepareBackend();
  vcl::TApplication application;
  application.Initialize(ui::ProgramFacts());
  application.SetTitle(ui::ApplicationTitle);
  if (argc == 2 && std::string_view(argv[1]) == testing_support::kHoldWindow) {
    vcl::TForm* window = nullptr;
    application.CreateForm(window);
    testing_support::ShowAtTheCorner(*window);
    application.Run();
    return 0;
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
