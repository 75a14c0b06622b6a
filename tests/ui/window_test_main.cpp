// Window tests run the real windows on real widgets without a display: one
// application for the whole run, as in the program.

#include <gtest/gtest.h>

#include <cstdlib>

#include "ui/settings.h"
#include "vcl/forms.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 0);
  testing::InitGoogleTest(&argc, argv);
  vcl::TApplication application;
  application.Initialize();
  application.SetTitle(ui::ApplicationTitle);
  return RUN_ALL_TESTS();
}
