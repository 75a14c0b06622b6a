// The install rules and the Debian package: the files land where a desktop
// looks for them, pass the desktop's and Debian's own checkers, and the
// program they hold starts and opens its window.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "fixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The files an install puts under its prefix.
const std::vector<std::string> kInstalledFiles = {
    "bin/trellisk",
    "lib/trellisk/window/libtrellisk-window.so",
    "share/applications/trellisk.desktop",
    "share/doc/trellisk/copyright",
    "share/icons/hicolor/32x32/apps/trellisk.png",
    "share/icons/hicolor/48x48/apps/trellisk.png",
    "share/icons/hicolor/64x64/apps/trellisk.png",
    "share/icons/hicolor/128x128/apps/trellisk.png",
    "share/man/man1/trellisk.1.gz",
    "share/metainfo/trellisk.metainfo.xml",
    "share/mime/packages/trellisk.xml",
    "share/trellisk/readme.txt",
};

// What only the Debian package adds.
const std::vector<std::string> kPackageOnlyFiles = {
    "share/doc/trellisk/changelog.Debian.gz",
    "share/lintian/overrides/trellisk",
};

// The lines of a checker's report that `matters` picks, as one text for a
// failure message.
std::string LinesWhere(const std::string& report,
                       const std::function<bool(const std::string&)>& matters) {
  std::string found;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    if (matters(line)) {
      found += line + '\n';
    }
  }
  return found;
}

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
    // A file manager hands it the file to open.
    EXPECT_EQ(entry["Exec"], "trellisk %f");
    EXPECT_EQ(entry["MimeType"], "text/x-arena;");
    EXPECT_EQ(entry["Icon"], "trellisk");
    EXPECT_EQ(entry["Type"], "Application");
    EXPECT_EQ(entry["Name"], kMainTitle);

    // The manual page tells where the menu starts the program.
    const std::string manual = RunOrThrow(
        {"gzip", "-dc", (root / "share/man/man1/trellisk.1.gz").string()}, InheritedEnvironment());
    EXPECT_NE(manual.find((prefix / "share/trellisk").string()), std::string::npos) << manual;

    ExpectAcceptedByDesktopCheckers(root);
  }

  // Software centres and menus skip files their checkers reject.
  static void ExpectAcceptedByDesktopCheckers(const fs::path& root) {
    const RunResult desktop =
        e2e::Run({"desktop-file-validate", (root / "share/applications/trellisk.desktop").string()},
                 InheritedEnvironment());
    EXPECT_TRUE(desktop.ok()) << desktop.out << desktop.err;

    // Warnings make the exit status 3 as well; only errors fail here.
    const RunResult metainfo = e2e::Run({"appstreamcli", "validate", "--no-net", "--no-color",
                                         (root / "share/metainfo/trellisk.metainfo.xml").string()},
                                        InheritedEnvironment());
    EXPECT_TRUE(metainfo.status == 0 || metainfo.status == 3) << metainfo.out << metainfo.err;
    EXPECT_EQ(
        LinesWhere(metainfo.out, [](const std::string& line) { return line.starts_with("E: "); }),
        "")
        << metainfo.out;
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

// The package as a release builds it, with the script that does so. Its
// build folder stays in the build tree, so after the first test only cpack
// runs again.
class DebianPackage : public Installed {
 protected:
  static void SetUpTestSuite() {
    const fs::path script = fs::path(TRELLISK_SOURCE_DIR) / "scripts/package-deb";
    try {
      const std::string printed =
          RunOrThrow({script.string(), (fs::path(TRELLISK_BUILD_DIR) / "package-deb").string()},
                     InheritedEnvironment(), 600s);
      deb_ = printed.substr(0, printed.find('\n'));
    } catch (const std::exception& error) {
      failure_ = error.what();
    }
  }

  void SetUp() override {
    Installed::SetUp();
    ASSERT_TRUE(fs::is_regular_file(deb_)) << "no package: " << failure_;
  }

  std::string Field(const std::string& name) const {
    return RunOrThrow({"dpkg-deb", "-f", deb_.string(), name}, InheritedEnvironment());
  }

  inline static fs::path deb_;
  inline static std::string failure_;
};

TEST_F(DebianPackage, HoldsTheFilesAndItsProgramStarts) {
  const std::string listing = RunOrThrow({"dpkg-deb", "-c", deb_.string()}, InheritedEnvironment());
  std::vector<std::string> files = kInstalledFiles;
  files.insert(files.end(), kPackageOnlyFiles.begin(), kPackageOnlyFiles.end());
  for (const std::string& file : files) {
    EXPECT_NE(listing.find(" ./usr/" + file + "\n"), std::string::npos)
        << "the package does not list /usr/" << file << ":\n"
        << listing;
  }

  const fs::path root = scratch_ / "root";
  RunOrThrow({"dpkg-deb", "-x", deb_.string(), root.string()}, InheritedEnvironment());
  ExpectTree(root / "usr", "/usr");
  ExpectStartsAndCloses(root / "usr/bin/trellisk", root / "usr/share/trellisk");
}

TEST_F(DebianPackage, NamesWhatTheProgramNeedsBesideItsLibraries) {
  const struct {
    const char* field;
    const char* package;
    const char* why;
  } kRelations[] = {
      {"Depends", TRELLISK_BACKEND_PACKAGE_DEPENDS,
       "the backend declares what it loads at run time (vcl/<backend>/backend.cmake)"},
      {"Recommends", "xdg-utils", "Read Me and Go To Website open through xdg-open"},
  };
  for (const auto& relation : kRelations) {
    EXPECT_NE(Field(relation.field).find(relation.package), std::string::npos)
        << relation.field << " lacks " << relation.package << ": " << relation.why;
  }
}

TEST_F(DebianPackage, CarriesChecksumsOfItsFiles) {
  const std::string sums =
      RunOrThrow({"dpkg-deb", "-I", deb_.string(), "md5sums"}, InheritedEnvironment());
  EXPECT_NE(sums.find(" usr/bin/trellisk\n"), std::string::npos) << sums;
}

// A new version needs its entry in Debian's changelog and in the software
// centre's list of releases; no checker compares either with the package.
TEST_F(DebianPackage, ChangelogAndReleasesNameThePackagesVersion) {
  std::string version = Field("Version");
  version = version.substr(0, version.find('\n'));
  const std::string upstream = version.substr(0, version.rfind('-'));
  const fs::path root = scratch_ / "root";
  RunOrThrow({"dpkg-deb", "-x", deb_.string(), root.string()}, InheritedEnvironment());

  const std::string changelog =
      RunOrThrow({"gzip", "-dc", (root / "usr/share/doc/trellisk/changelog.Debian.gz").string()},
                 InheritedEnvironment());
  EXPECT_TRUE(changelog.starts_with("trellisk (" + version + ") "))
      << "the newest entry is not for " << version << ":\n"
      << changelog;

  const std::string metainfo = ReadFile(root / "usr/share/metainfo/trellisk.metainfo.xml");
  const std::size_t newest = metainfo.find("<release ");
  ASSERT_NE(newest, std::string::npos) << metainfo;
  EXPECT_EQ(metainfo.find("version=\"" + upstream + "\"", newest),
            metainfo.find("version=", newest))
      << "the newest release is not " << upstream << ":\n"
      << metainfo;
}

// Debian's own checker, with every tag it has; errors and warnings fail, and
// so does a missing hardening feature, which lintian only mentions. The other
// informational tags are shown with them.
TEST_F(DebianPackage, LintianFindsNoErrorWarningOrMissingHardening) {
  const RunResult lintian = e2e::Run(
      {"lintian", "--pedantic", "--display-info", "--fail-on", "error,warning", deb_.string()},
      InheritedEnvironment(), 240s);
  EXPECT_EQ(LinesWhere(lintian.out,
                       [](const std::string& line) {
                         return line.starts_with("E: ") || line.starts_with("W: ");
                       }),
            "")
      << lintian.out;
  EXPECT_EQ(LinesWhere(lintian.out,
                       [](const std::string& line) {
                         return line.find(": hardening-") != std::string::npos;
                       }),
            "")
      << lintian.out;
  EXPECT_TRUE(lintian.ok()) << lintian.out << lintian.err;
}

}  // namespace
}  // namespace e2e
