#include "text/file_path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

namespace text {

// Failures show the name rather than the object's bytes.
void PrintTo(const FilePath& path, std::ostream* out) {
  *out << testing::PrintToString(path.native());
}

}  // namespace text

namespace {

using text::FilePath;

// The rows are written in ASCII; each becomes the system's own form of it.
FilePath Native(std::string_view ascii) {
  return FilePath(FilePath::string_type(ascii.begin(), ascii.end()));
}

struct FolderCase {
  std::string_view name;
  std::string_view folder;
};

// Names as a save dialog returns them, and some it could.
constexpr FolderCase kFolders[] = {
    {"/maps/q3/a", "/maps/q3"},
    {"/a", "/"},
    {"//a", "/"},
    {"/maps//a", "/maps"},
    {"/maps/", "/maps"},
    {"maps/a", "maps"},
    {"a", ""},
    {"", ""},
    {"./a", "."},
    {"../a", ".."},
#ifdef _WIN32
    {"C:\\maps\\a", "C:\\maps"},
    {"C:\\a", "C:\\"},
    {"C:/a", "C:/"},
    {"C:\\maps/q3\\a", "C:\\maps/q3"},
    {"C:a", "C:"},
    {"\\\\server\\share\\a", "\\\\server\\share"},
    {"\\\\?\\C:\\a", "\\\\?\\C:\\"},
    {"\\a", "\\"},
#else
    // A backslash is an ordinary character of a name here.
    {"maps\\a", ""},
    {"/maps\\x/a", "/maps\\x"},
    {"C:a", ""},
#endif
};

TEST(FilePath, FolderIsWhatTheSystemWouldEnter) {
  for (const FolderCase& c : kFolders) {
    EXPECT_EQ(Native(c.name).Folder(), Native(c.folder)) << c.name;
  }
}

// Save adds ".arena" to the name it is offered; taken off first, the name
// of an opened file leads Save back to that very file.
TEST(FilePath, ExtensionIsTakenOffOnlyWhereAddingItBackGivesTheSameFile) {
  const struct {
    std::string_view name;
    std::string_view expected;
  } cases[] = {
      {"/maps/pack.arena", "/maps/pack"},
      {"pack.arena.arena", "pack.arena"},
      {"pack.txt", "pack.txt"},
      {"pack.arena.txt", "pack.arena.txt"},
      {"packarena", "packarena"},
      {".arena", ".arena"},
      {"/maps/.arena", "/maps/.arena"},
      {"", ""},
#ifdef _WIN32
      {"C:\\maps\\PACK.ARENA", "C:\\maps\\PACK"},
      {"C:\\maps\\.arena", "C:\\maps\\.arena"},
#else
      // Another file on this system.
      {"/maps/pack.ARENA", "/maps/pack.ARENA"},
#endif
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Native(c.name).WithoutExtension(".arena"), Native(c.expected)) << c.name;
  }
}

TEST(FilePath, ExtensionIsAddedToTheNameAsItIs) {
#ifdef _WIN32
  const FilePath::string_type unshowable = L"caf\u00E9 \U0001F600";
#else
  // Not even UTF-8: the bytes are kept whatever they are.
  const FilePath::string_type unshowable = "caf\xC3\xA9 \xFF";
#endif
  const struct {
    FilePath name;
    std::string_view extension;
    FilePath expected;
  } cases[] = {
      {Native("maps"), ".arena", Native("maps.arena")},
      {Native("maps.arena"), ".arena", Native("maps.arena.arena")},
      {Native("maps.arena"), ".txt", Native("maps.arena.txt")},
      {Native("dir.d/maps"), ".txt", Native("dir.d/maps.txt")},
      {Native("maps/"), ".txt", Native("maps/.txt")},
      {FilePath(unshowable), ".txt", FilePath(unshowable + Native(".txt").native())},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.name.WithAddedExtension(c.extension), c.expected) << c.extension;
  }
}

// Entering a folder, and refusing the names that would enter none or another.
class EnterFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    start_ = std::filesystem::current_path();
    folder_ =
        std::filesystem::temp_directory_path() / ("trellisk-enter-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_ / "a");
    std::filesystem::current_path(folder_);
  }
  void TearDown() override {
    std::filesystem::current_path(start_);
    std::filesystem::remove_all(folder_);
  }

  std::filesystem::path start_;
  std::filesystem::path folder_;
};

TEST_F(EnterFolderTest, EntersAnExistingFolderAndRefusesOthers) {
  EXPECT_FALSE(text::EnterFolder(Native("missing")));
  EXPECT_FALSE(text::EnterFolder(FilePath()));
  // The system would read only "a" and enter it, which is not the folder named.
  FilePath::string_type cut = Native("a").native();
  cut.push_back(FilePath::value_type{});
  cut += Native("b").native();
  EXPECT_FALSE(text::EnterFolder(FilePath(cut)));
  EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), folder_));

  EXPECT_TRUE(text::EnterFolder(FilePath((folder_ / "a").native())));
  EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), folder_ / "a"));
}

}  // namespace
