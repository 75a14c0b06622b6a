#pragma once

// Builds both windows the way start-up does, with the scripted desktop in
// place, and takes them down again after each test.

#include <gtest/gtest.h>
#include <unistd.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "document/file_io.h"
#include "tests/ui/scripted_desktop.h"
#include "text/utf8.h"
#include "ui/about_box.h"
#include "ui/check_window.h"
#include "ui/main_window.h"
#include "ui/settings.h"
#include "ui/startup.h"

namespace testing_support {

#ifdef _WIN32
// The system's own description of an error code, as the error box shows it.
inline std::string SystemReason(unsigned long error) {
  wchar_t* buffer = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPWSTR>(&buffer),
      0, nullptr);
  const std::u16string text(reinterpret_cast<const char16_t*>(buffer), length);
  ::LocalFree(buffer);
  return std::string(document::TrimSystemDescription(text::Utf16ToUtf8(text)));
}
#endif

// What the error box says when the chosen folder does not exist.
inline std::string MissingFolderReason() {
#ifdef _WIN32
  return SystemReason(ERROR_PATH_NOT_FOUND);
#else
  return "No such file or directory";
#endif
}

// What the error box says when the chosen file does not exist.
inline std::string MissingFileReason() {
#ifdef _WIN32
  return SystemReason(ERROR_FILE_NOT_FOUND);
#else
  return "No such file or directory";
#endif
}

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
    vcl::Application->CreateForm(Form3);
    ui::ConnectWindows();
  }

  void TearDown() override {
    delete Form3;
    delete Form2;
    delete Form1;
    Form1 = nullptr;
    Form2 = nullptr;
    vcl::SetDesktop(nullptr);
    std::filesystem::current_path(startDirectory_);
    std::filesystem::remove_all(folder_);
  }

  // A path in this test's own folder, written the way the system writes it
  // (backslashes on Windows), as error messages show it.
  std::string Path(const std::string& name) const {
    return (folder_ / name).make_preferred().string();
  }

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
