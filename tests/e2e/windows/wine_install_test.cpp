// The Windows packages as a person gets them: the zip holds the program and
// its read-me; the installer, run silently under Wine, puts them into
// Program Files with a Start menu shortcut that starts the program in its
// folder, an entry in Add or Remove Programs and "Open with" for arena
// files, and its uninstaller takes every one of those away again.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "polling.h"
#include "wine.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string kPackage = "trellisk-" TRELLISK_VERSION "-win64";
const std::string kUninstallKey =
    R"(HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Trellisk)";
const std::string kVendorKey = R"(HKLM\Software\)" TRELLISK_AUTHOR R"(\Trellisk)";
// "Open with" for .arena files: the program's own entry and the type it adds
// to the extension's list, without becoming the extension's default.
const std::string kApplicationKey = R"(HKLM\Software\Classes\Applications\trellisk.exe)";
const std::string kExtensionKey = R"(HKLM\Software\Classes\.arena)";

class WindowsPackages : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = MakeScratchFolder("windows-packages");
    server_ = std::make_unique<WineServer>(WinePrefix().string() + "-server.log");
    session_ = std::make_unique<XSession>(scratch_ / "display", WindowManager::kNone);
    desktop_ = std::make_unique<Desktop>(session_->ToolEnvironment());
  }
  void TearDown() override {
    if (HasFailure() && desktop_) {
      desktop_->Screenshot({0, 0, 1280, 1024}, scratch_ / "failure.png");
    }
    desktop_.reset();
    session_.reset();
    server_.reset();
    if (HasFailure()) {
      std::cerr << "scratch folder kept: " << scratch_ << '\n';
    } else {
      fs::remove_all(scratch_);
    }
  }

  // Makes the zip and the installer from the cross build, into the scratch folder.
  fs::path Package() {
    const fs::path config = WindowsProgramUnderTest().parent_path() / "CPackConfig.cmake";
    RunOrThrow({TRELLISK_CPACK, "-G", "ZIP;NSIS", "--config", config.string(), "-B",
                (scratch_ / "package").string()},
               InheritedEnvironment(), 300s);
    return scratch_ / "package";
  }

  RunResult Wine(const std::vector<std::string>& command, const std::string& logName) {
    return RunWine(command, session_->Display(), scratch_ / logName);
  }

  // Runs the uninstaller silently and waits for it: it goes on from a copy
  // of itself after the one started has ended, so we wait until the folders
  // it removes have gone.
  void Uninstall() {
    const RunResult uninstall =
        Wine({OnDriveC(InstallFolder() / "Uninstall.exe"), "/S"}, "uninstall.log");
    ASSERT_TRUE(uninstall.ok()) << "the uninstaller ended with " << uninstall.status << ": "
                                << uninstall.out;
    PollFor([&] { return !fs::exists(InstallFolder()) && !fs::exists(StartMenuFolder()); }, 60s);
  }

  bool KeyExists(const std::string& key) { return Wine({"reg", "query", key}, "reg.log").ok(); }

  fs::path DriveC() const { return WinePrefix() / "drive_c"; }
  // The name Windows programs give a file of drive C:.
  std::string OnDriveC(const fs::path& path) const {
    std::string name = "C:\\" + path.lexically_relative(DriveC()).string();
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
  }
  fs::path InstallFolder() const { return DriveC() / "Program Files/Trellisk"; }
  fs::path StartMenuFolder() const {
    return DriveC() / "ProgramData/Microsoft/Windows/Start Menu/Programs/Quorlin's Trellisk";
  }

  fs::path scratch_;
  std::unique_ptr<WineServer> server_;
  std::unique_ptr<XSession> session_;
  std::unique_ptr<Desktop> desktop_;
};

std::set<std::string> Listing(const fs::path& archive) {
  std::istringstream lines(
      RunOrThrow({TRELLISK_CMAKE, "-E", "tar", "tf", archive.string()}, InheritedEnvironment()));
  std::set<std::string> names;
  for (std::string line; std::getline(lines, line);) {
    names.insert(line);
  }
  return names;
}

// Whether `bytes` hold `text` as single bytes or as UTF-16, as a shortcut
// may store its target either way.
bool Mentions(const std::string& bytes, const std::string& text) {
  std::string wide;
  for (const char c : text) {
    wide += c;
    wide += '\0';
  }
  return bytes.find(text) != std::string::npos || bytes.find(wide) != std::string::npos;
}

TEST_F(WindowsPackages, InstallStartAndUninstallLeaveNothingBehind) {
  // A failed earlier run may have left an install in the shared prefix.
  if (fs::exists(InstallFolder() / "Uninstall.exe")) {
    Uninstall();
  }
  ASSERT_FALSE(fs::exists(InstallFolder())) << "left over from an earlier run: " << InstallFolder();
  const fs::path packages = Package();
  EXPECT_EQ(Listing(packages / (kPackage + ".zip")),
            (std::set<std::string>{kPackage + "/readme.txt", kPackage + "/trellisk.com",
                                   kPackage + "/trellisk.exe"}));

  const RunResult install =
      Wine({WindowsPath(packages / (kPackage + ".exe")), "/S"}, "install.log");
  ASSERT_TRUE(install.ok()) << "the installer ended with " << install.status << ": " << install.out
                            << install.err;
  EXPECT_TRUE(fs::is_regular_file(InstallFolder() / "trellisk.exe"));
  EXPECT_TRUE(fs::is_regular_file(InstallFolder() / "trellisk.com"));
  EXPECT_TRUE(fs::is_regular_file(InstallFolder() / "Uninstall.exe"));
  EXPECT_EQ(ReadFile(InstallFolder() / "readme.txt"),
            ReadFile(fs::path(TRELLISK_SOURCE_DIR) / "resources/readme.txt"));
  const fs::path shortcut = StartMenuFolder() / "Quorlin's Trellisk.lnk";
  ASSERT_TRUE(fs::is_regular_file(shortcut)) << "no shortcut " << shortcut;
  EXPECT_TRUE(Mentions(ReadFile(shortcut), "trellisk.exe"))
      << "the shortcut does not name trellisk.exe";
  EXPECT_TRUE(KeyExists(kUninstallKey)) << "Add or Remove Programs does not list it";
  EXPECT_TRUE(KeyExists(kApplicationKey + R"(\SupportedTypes)")) << "not in Open with";
  EXPECT_TRUE(Wine({"reg", "query", kExtensionKey + R"(\OpenWithProgids)", "/v", "Trellisk.arena"},
                   "reg.log")
                  .ok())
      << "not in the Open with list of .arena files";
  EXPECT_EQ(Wine({"reg", "query", kExtensionKey, "/ve"}, "reg.log").out.find("Trellisk"),
            std::string::npos)
      << "made itself the default program of .arena files";

  // Started from the Start menu, it runs in its folder, where Read Me finds
  // the read-me. The shell starts it on its own, so we follow its window.
  const RunResult started = Wine({"start", OnDriveC(shortcut)}, "start.log");
  ASSERT_TRUE(started.ok()) << "start ended with " << started.status << ": " << started.out;
  const WindowId main = desktop_->WaitForWindow(std::string("^") + kMainTitle + "$");
  // The shell that started it may keep the keyboard a while on a busy
  // machine; a person clicks the title bar of the window they mean to use.
  desktop_->Click(desktop_->Area(main).x + 200, desktop_->Area(main).y + 8);
  desktop_->WaitUntilActive(main, "the installed program");
  desktop_->Key("alt+h");
  desktop_->Key("r");
  const WindowId notepad = desktop_->WaitForWindow("^readme\\.txt - Notepad$");
  desktop_->WaitUntilActive(notepad, "Notepad");
  desktop_->Key("alt+F4");
  desktop_->WaitUntilGone(notepad, "Notepad");
  desktop_->Click(desktop_->Area(main).x + 200, desktop_->Area(main).y + 60);
  desktop_->WaitUntilActive(main, "the installed program");
  desktop_->Key("alt+F4");
  desktop_->WaitUntilGone(main, "the installed program's window");

  Uninstall();
  EXPECT_FALSE(fs::exists(InstallFolder())) << "still there: " << InstallFolder();
  EXPECT_FALSE(fs::exists(StartMenuFolder())) << "still there: " << StartMenuFolder();
  EXPECT_FALSE(KeyExists(kUninstallKey)) << "Add or Remove Programs still lists it";
  EXPECT_FALSE(KeyExists(kVendorKey)) << "still in the registry: " << kVendorKey;
  EXPECT_FALSE(KeyExists(kApplicationKey)) << "still in the registry: " << kApplicationKey;
  EXPECT_FALSE(KeyExists(kExtensionKey)) << "still in the registry: " << kExtensionKey;
}

}  // namespace
}  // namespace e2e
