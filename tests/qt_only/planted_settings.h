#pragma once

// Settings a file dialog of an earlier run would have left behind, in the
// home folder of this test process, and the folder that run visited last.

#include <unistd.h>

#include <filesystem>
#include <string>

namespace testing_support {

inline std::filesystem::path PlantedHome() {
  return std::filesystem::temp_directory_path() /
         ("trellisk-qt-home-" + std::to_string(::getpid()));
}

inline std::filesystem::path PlantedFolder() {
  return PlantedHome() / "an-earlier-run";
}

inline std::string PlantedSettings() {
  const std::string url = "file://" + PlantedFolder().string();
  return "[FileDialog]\nhistory=" + url + "\nlastVisited=" + url +
         "\nqtVersion=6.4.2\nviewMode=Detail\n";
}

}  // namespace testing_support
