// Window tests run the real windows on real widgets without a display: one
// application for the whole run, as in the program.

#include <gtest/gtest.h>

#include "tests/support/input_driver.h"
#include "ui/settings.h"
#include "ui/startup.h"
#include "vcl/forms.h"

int main(int argc, char** argv) {
  testing_support::PrepareBackend();
  testing::InitGoogleTest(&argc, argv);
  vcl::TApplication application;
  application.Initialize(ui::ProgramFacts());
  application.SetTitle(ui::ApplicationTitle);
  return RUN_ALL_TESTS();
}
