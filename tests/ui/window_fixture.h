#pragma once

// Builds both windows the way start-up does, with the scripted desktop in
// place, and takes them down again after each test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/ui/scripted_desktop.h"
#include "ui/about_box.h"
#include "ui/main_window.h"
#include "ui/settings.h"

namespace testing_support {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startDirectory_ = std::filesystem::current_path();
    // Parameterised tests have a "/" in their name; the folder is one level.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    folder_ = std::filesystem::temp_directory_path() /
              ("trellisk-test-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    vcl::SetDesktop(&desktop);
    vcl::Application->CreateForm(Form1);
    vcl::Application->CreateForm(Form2);
  }

  void TearDown() override {
    delete Form2;
    delete Form1;
    Form1 = nullptr;
    Form2 = nullptr;
    vcl::SetDesktop(nullptr);
    std::filesystem::current_path(startDirectory_);
    std::filesystem::remove_all(folder_);
  }

  // A path in this test's own folder.
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  ScriptedDesktop desktop;

 private:
  std::filesystem::path startDirectory_;
  std::filesystem::path folder_;
};

}  // namespace testing_support
