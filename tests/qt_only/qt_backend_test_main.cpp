// Tests of the Qt backend's own behaviour. The person's home and settings
// folders are a fresh folder of the run's own, holding settings the file
// dialog would read if it read any, planted before the toolkit starts.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/qt_only/planted_settings.h"
#include "tests/support/input_driver.h"
#include "ui/settings.h"
#include "ui/startup.h"
#include "vcl/forms.h"

int main(int argc, char** argv) {
  testing_support::PrepareBackend();
  const std::filesystem::path home = testing_support::PlantedHome();
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home / ".config");
  std::filesystem::create_directories(testing_support::PlantedFolder());
  std::ofstream(home / ".config" / "QtProject.conf") << testing_support::PlantedSettings();
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);

  testing::InitGoogleTest(&argc, argv);
  int result = 0;
  {
    vcl::TApplication application;
    application.Initialize(ui::ProgramFacts());
    application.SetTitle(ui::ApplicationTitle);
    result = RUN_ALL_TESTS();
  }
  std::filesystem::remove_all(home);
  return result;
}
