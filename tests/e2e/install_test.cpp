// The install rules and the Debian package: the files land where a desktop
// looks for them, and the program they hold starts and opens its window.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "fixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The files an install puts under its prefix.
const std::vector<std::string> kInstalledFiles = {
    "bin/trellisk",
    "share/applications/trellisk.desktop",
    "share/icons/hicolor/32x32/apps/trellisk.png",
    "share/trellisk/readme.txt",
};

std::map<std::string, std::string> DesktopEntry(const fs::path& file) {
  std::map<std::string, std::string> keys;
  std::istringstream lines(ReadFile(file));
  for (std::string line; std::getline(lines, line);) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos && line[0] != '#') {
      keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
  }
  return keys;
}

class Installed : public ::testing::Test {
 protected:
  void SetUp() override { scratch_ = MakeScratchFolder("install"); }
  void TearDown() override {
    if (!HasFailure()) {
      fs::remove_all(scratch_);
    }
  }

  // `root` holds the tree as it lies on disk; `prefix` is where the tree
  // believes it is installed, which the desktop entry names.
  void ExpectTree(const fs::path& root, const fs::path& prefix) {
    for (const std::string& file : kInstalledFiles) {
      EXPECT_TRUE(fs::is_regular_file(root / file)) << "missing " << (root / file);
    }
    struct stat info {};
    ASSERT_EQ(::stat((root / "bin/trellisk").c_str(), &info), 0);
    EXPECT_TRUE(info.st_mode & S_IXOTH) << "the program is not executable for everyone";

    const fs::path source = TRELLISK_SOURCE_DIR;
    EXPECT_EQ(ReadFile(root / "share/trellisk/readme.txt"),
              ReadFile(source / "resources/readme.txt"));
    EXPECT_EQ(ReadFile(root / "share/icons/hicolor/32x32/apps/trellisk.png"),
              ReadFile(source / "resources/trellisk.png"));

    // Started from the menu, the program runs in Path, where Read Me finds readme.txt.
    auto entry = DesktopEntry(root / "share/applications/trellisk.desktop");
    EXPECT_EQ(entry["Path"], (prefix / "share/trellisk").string());
    EXPECT_EQ(entry["Exec"], "trellisk");
    EXPECT_EQ(entry["Icon"], "trellisk");
    EXPECT_EQ(entry["Type"], "Application");
    EXPECT_EQ(entry["Name"], kMainTitle);
  }

  // Starts the program as the menu would, in the folder of its read-me, and
  // closes it once its window is on screen.
  void ExpectStartsAndCloses(const fs::path& program, const fs::path& readmeFolder) {
    const XSession session(scratch_ / "display");
    const Desktop desktop(session.ToolEnvironment());
    Trellisk app(session, desktop, program, {readmeFolder, scratch_ / "program"});
    app.Screenshot(app.MainWindow(), scratch_ / "started.png");
    app.Close(CloseBy::kAltF4);
    EXPECT_EQ(app.WaitForExit(), std::optional<ExitStatus>(0)) << app.Log();
  }

  fs::path scratch_;
};

TEST_F(Installed, InstallUnderAnyPrefixGivesAWorkingProgram) {
  const fs::path prefix = scratch_ / "prefix";
  RunOrThrow({TRELLISK_CMAKE, "--install", TRELLISK_BUILD_DIR, "--prefix", prefix.string()},
             InheritedEnvironment(), 120s);
  ExpectTree(prefix, prefix);
  ExpectStartsAndCloses(prefix / "bin/trellisk", prefix / "share/trellisk");
}

TEST_F(Installed, DebianPackageHoldsTheFilesAndItsProgramStarts) {
  const fs::path packages = scratch_ / "packages";
  RunOrThrow(
      {TRELLISK_CPACK, "-G", "DEB", "--config",
       (fs::path(TRELLISK_BUILD_DIR) / "CPackConfig.cmake").string(), "-B", packages.string()},
      InheritedEnvironment(), 240s);
  std::vector<fs::path> debs;
  for (const auto& entry : fs::directory_iterator(packages)) {
    if (entry.path().extension() == ".deb") {
      debs.push_back(entry.path());
    }
  }
  ASSERT_EQ(debs.size(), 1u) << "cpack made " << debs.size() << " packages in " << packages;
  const fs::path deb = debs.front();

  const std::string listing = RunOrThrow({"dpkg-deb", "-c", deb.string()}, InheritedEnvironment());
  for (const std::string& file : kInstalledFiles) {
    EXPECT_NE(listing.find(" ./usr/" + file + "\n"), std::string::npos)
        << "the package does not list /usr/" << file << ":\n"
        << listing;
  }
  // The window system plugin is loaded at run time, so no library lookup finds it.
  EXPECT_NE(RunOrThrow({"dpkg-deb", "-f", deb.string(), "Depends"}, InheritedEnvironment())
                .find("qt6-qpa-plugins"),
            std::string::npos);

  const fs::path root = scratch_ / "root";
  RunOrThrow({"dpkg-deb", "-x", deb.string(), root.string()}, InheritedEnvironment());
  ExpectTree(root / "usr", "/usr");
  ExpectStartsAndCloses(root / "usr/bin/trellisk", root / "usr/share/trellisk");
}

}  // namespace
}  // namespace e2e
