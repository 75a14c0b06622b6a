// The real save dialog, answered as a person answers it: a name without a
// folder typed into its file name field. The file lands in the current
// folder, or where it cannot, nowhere that was not asked for.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "tests/support/capabilities.h"
#include "tests/support/input_driver.h"
#include "vcl/dialogs.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Capability;

std::optional<fs::path> SaveAs(const std::string& name) {
  testing_support::AnswerSaveDialog(std::u16string(name.begin(), name.end()));
  vcl::TSaveDialog dialog(nullptr);
  if (!dialog.Execute()) {
    return std::nullopt;
  }
  return fs::path(dialog.FileName().native());
}

// Makes `depth` nested folders below the current one and enters the last,
// one step at a time, so the path may grow beyond what the system can name.
void EnterNestedFolders(int depth) {
  const std::string step(200, 'd');
  for (int i = 0; i < depth; ++i) {
    fs::create_directory(step);
    fs::current_path(step);
  }
}

// Leaves and removes them again the same way, emptying each on the way up.
void LeaveNestedFolders(int depth) {
  for (int i = 0; i < depth; ++i) {
    for (const auto& entry : fs::directory_iterator(".")) {
      if (entry.is_regular_file()) {
        fs::remove(entry.path());
      }
    }
    fs::current_path("..");
    fs::remove(std::string(200, 'd'));
  }
}

struct FolderCase {
  const char* name;
  // What the backend must be able to do for the case to be made at all.
  std::optional<Capability> needs;
  // Makes the current folder what the case is about, below `scratch`.
  std::function<void(const fs::path& scratch)> enter;
  std::function<void()> leave;
  // Whether the file can land there at all.
  bool writable;
};

void PrintTo(const FolderCase& c, std::ostream* os) {
  *os << c.name;
}

class SaveDialogFolder : public ::testing::TestWithParam<FolderCase> {
 protected:
  void SetUp() override {
    start_ = fs::current_path();
    scratch_ = fs::temp_directory_path() /
               ("trellisk-dialog-" + std::to_string(::getpid()) + "-" + GetParam().name);
    fs::remove_all(scratch_);
    fs::create_directories(scratch_);
  }
  void TearDown() override {
    if (entered_ && GetParam().leave) {
      GetParam().leave();
    }
    fs::current_path(start_);
    fs::remove_all(scratch_);
  }

  fs::path start_;
  fs::path scratch_;
  bool entered_ = false;
};

TEST_P(SaveDialogFolder, ABareNameLandsInTheCurrentFolderOrNowhere) {
  if (GetParam().needs) {
    if (const char* why = testing_support::Lacks(*GetParam().needs)) {
      GTEST_SKIP() << why;
    }
  }
  GetParam().enter(scratch_);
  entered_ = true;
  const std::string name = "bare-" + std::to_string(::getpid()) + ".arena";
  const std::optional<fs::path> chosen = SaveAs(name);
  ASSERT_TRUE(chosen.has_value());
  // Written as the program writes: the path as the dialog returned it.
  std::ofstream(*chosen) << "x";

  std::error_code ignored;
  EXPECT_EQ(fs::exists(name, ignored), GetParam().writable) << "returned " << *chosen;
  EXPECT_FALSE(fs::exists(fs::path("/") / name)) << "returned " << *chosen;
  fs::remove(fs::path("/") / name, ignored);
  if (!GetParam().writable) {
    fs::remove(*chosen, ignored);
  }
}

constexpr int kBeyondPathMax = 25;  // folders of 200 characters

INSTANTIATE_TEST_SUITE_P(
    Folders, SaveDialogFolder,
    ::testing::Values(FolderCase{"Ordinary", std::nullopt,
                                 [](const fs::path& s) { fs::current_path(s); }, nullptr, true},
                      FolderCase{"Deleted", Capability::RemovableCurrentFolder,
                                 [](const fs::path& s) {
                                   fs::create_directory(s / "gone");
                                   fs::current_path(s / "gone");
                                   fs::remove(s / "gone");
                                 },
                                 nullptr, false},
                      FolderCase{"NameNotInTheFileSystemEncoding", Capability::ByteFileNames,
                                 [](const fs::path& s) {
                                   fs::create_directory(s / "caf\xFF");
                                   fs::current_path(s / "caf\xFF");
                                 },
                                 nullptr, true},
                      FolderCase{"DeeperThanThePathLimit",
                                 Capability::CurrentFolderPastThePathLimit,
                                 [](const fs::path& s) {
                                   fs::current_path(s);
                                   EnterNestedFolders(kBeyondPathMax);
                                 },
                                 [] { LeaveNestedFolders(kBeyondPathMax); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
