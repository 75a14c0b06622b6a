// Installs on the disk: the folder walk finds the files the game looks at and
// nothing else, packs and folders are read as one install, and an arena file
// finds the install it lies in.

#include "document/install_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "document/open.h"
#include "tests/support/zip_writer.h"

namespace {

namespace fs = std::filesystem;

text::FilePath Native(const fs::path& path) {
  return text::FilePath(path.native());
}

class InstallOnDisk : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    // A name that is already taken makes create_directory return false, and another is tried. The
    // fixture thus never adopts a folder it did not make, which matters because TearDown deletes
    // root_ with all it holds.
    for (int attempt = 0; attempt < 100 && root_.empty(); ++attempt) {
      const fs::path candidate =
          fs::temp_directory_path() / ("trellisk-install-" + std::to_string(random()));
      if (fs::create_directory(candidate)) {
        root_ = candidate;
      }
    }
    ASSERT_FALSE(root_.empty());
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // Makes the parent folders as needed, so a test can lay out an install by naming its files
  // alone.
  void Write(const fs::path& relative, const std::string& bytes) {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream out(root_ / relative, std::ios::binary);
    out << bytes;
  }

  fs::path root_;
};

TEST_F(InstallOnDisk, TheWalkTakesPacksAndTheFoldersTheGameLooksIn) {
  Write("base/zz.pk3", testing_support::WriteZip({{"scripts/a.arena", "", true}}).bytes);
  Write("base/scripts/b.arena", "");
  // The capital M checks that the folder is recognised in any case, while the walk reports the
  // name as it is spelled on the disk.
  Write("base/Maps/mp/deep/c.bsp", "");
  Write("base/levelshots/c.jpg", "");
  Write("base/other/d.arena", "");
  Write("base/sub/e.pk3", "");
  Write("base/readme.txt", "");
  arena::DataFolder folder = document::WalkDataFolder(Native(root_ / "base"));
  // The order in which a folder is listed is unspecified. Sorting goes by byte value, so "Maps"
  // comes before the lower-case names.
  std::sort(folder.files.begin(), folder.files.end());
  EXPECT_EQ(folder.files, (std::vector<std::string>{"Maps/mp/deep/c.bsp", "levelshots/c.jpg",
                                                    "scripts/b.arena", "zz.pk3"}));
  EXPECT_EQ(folder.name, Native(root_ / "base").ForOutput());
}

TEST_F(InstallOnDisk, FoldersAndPacksAreReadAsOneInstall) {
  Write("base/zz.pk3", testing_support::WriteZip({{"scripts/maps.arena", "{\nmap mp/a\n}\n", true},
                                                  {"maps/mp/a.bsp", "", false},
                                                  {"levelshots/mp/a.jpg", "", false}})
                           .bytes);
  Write("mod/scripts/maps.arena", "{\nmap mp/a\n}\n");
  const std::string base = Native(root_ / "base").ForOutput();
  const std::string mod = Native(root_ / "mod").ForOutput();

  // The folder named later wins: the file in mod hides the one of the same name in base's pack.
  const arena::Install both =
      document::ReadInstall({Native(root_ / "base"), Native(root_ / "mod")});
  // Just the two arena files are counted; the pack's map and picture are not entries here.
  ASSERT_EQ(both.files.size(), 2u);
  EXPECT_EQ(both.files[0].shown, mod + "/scripts/maps.arena");
  EXPECT_EQ(both.files[1].hiddenBy, mod + "/scripts/maps.arena");
  EXPECT_EQ(both.files[1].shown, base + "/zz.pk3:scripts/maps.arena");

  // A pack may also be given by itself, without its folder. With nothing to hide it, its arena
  // file is now read.
  const arena::Install pack = document::ReadInstall({Native(root_ / "base" / "zz.pk3")});
  ASSERT_EQ(pack.files.size(), 1u);
  EXPECT_EQ(pack.files[0].shown, base + "/zz.pk3:scripts/maps.arena");
  EXPECT_EQ(pack.files[0].fate, arena::ArenaFate::kRead);
  EXPECT_TRUE(pack.problems.empty());
}

TEST_F(InstallOnDisk, AnArenaFileFindsItsInstall) {
  // The same name lies in the pack and loose beside it, and the pack's copy is the one that wins,
  // so the loose file is found but marked as hidden.
  Write("base/zz.pk3", testing_support::WriteZip({{"scripts/mine.arena", "", true}}).bytes);
  Write("base/scripts/mine.arena", "");
  const std::optional<document::InstallOfFile> found =
      document::ReadInstallOf(Native(root_ / "base" / "scripts" / "mine.arena"));
  ASSERT_TRUE(found);
  const std::string base = Native(root_ / "base").ForOutput();
  EXPECT_EQ(found->shown, base + "/scripts/mine.arena");
  ASSERT_EQ(found->install.files.size(), 2u);
  EXPECT_EQ(found->install.files[1].shown, found->shown);
  EXPECT_EQ(found->install.files[1].hiddenBy, base + "/zz.pk3:scripts/mine.arena");

  // This file does not lie in a scripts folder, so it belongs to no install and the result is
  // empty, not an error.
  Write("loose/mine.arena", "");
  EXPECT_FALSE(document::ReadInstallOf(Native(root_ / "loose" / "mine.arena")));
}

TEST_F(InstallOnDisk, AFolderThatCannotBeListedIsAnOpenError) {
  EXPECT_THROW(document::WalkDataFolder(Native(root_ / "missing")), document::OpenFileError);
  EXPECT_TRUE(document::IsFolderOrPack(Native(root_)));
  // Neither missing file exists, so a pack is told by its extension alone, in either case; a
  // folder, which has no such mark, is recognised from the disk.
  EXPECT_TRUE(document::IsFolderOrPack(Native(root_ / "missing.PK3")));
  EXPECT_FALSE(document::IsFolderOrPack(Native(root_ / "missing.arena")));
}

}  // namespace
