// The real save dialog, answered as a person answers it: a name without a
// folder typed into its file name field. Where the file then lands, and
// that the dialog keeps nothing between runs.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "tests/qt_only/planted_settings.h"
#include "vcl/dialogs.h"

namespace {

namespace fs = std::filesystem;

struct Seen {
  QString directory;
  QStringList history;
};

// Shows the real save dialog and types `name` into it, then Enter.
std::optional<fs::path> SaveAs(const std::string& name, Seen& seen) {
  QTimer person;
  person.setInterval(10);
  QObject::connect(&person, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) {
      return;
    }
    person.stop();
    seen.directory = dialog->directory().absolutePath();
    seen.history = dialog->history();
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(field, nullptr);
    field->clear();
    QTest::keyClicks(field, QString::fromStdString(name));
    QTest::keyClick(field, Qt::Key_Return);
  });
  person.start();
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
    if (GetParam().leave) {
      GetParam().leave();
    }
    fs::current_path(start_);
    fs::remove_all(scratch_);
  }

  fs::path start_;
  fs::path scratch_;
};

TEST_P(SaveDialogFolder, ABareNameLandsInTheCurrentFolderOrNowhere) {
  GetParam().enter(scratch_);
  const std::string name = "bare-" + std::to_string(::getpid()) + ".arena";
  Seen seen;
  const std::optional<fs::path> chosen = SaveAs(name, seen);
  ASSERT_TRUE(chosen.has_value());
  // Written as the program writes: the path as the dialog returned it.
  std::ofstream(*chosen) << "x";

  std::error_code ignored;
  EXPECT_EQ(fs::exists(name, ignored), GetParam().writable) << "returned " << *chosen;
  EXPECT_FALSE(fs::exists(fs::path("/") / name)) << "returned " << *chosen;
  EXPECT_FALSE(fs::exists(testing_support::PlantedFolder() / name));
  fs::remove(fs::path("/") / name, ignored);
}

constexpr int kBeyondPathMax = 25;  // folders of 200 characters

INSTANTIATE_TEST_SUITE_P(
    Folders, SaveDialogFolder,
    ::testing::Values(FolderCase{"Ordinary", [](const fs::path& s) { fs::current_path(s); },
                                 nullptr, true},
                      FolderCase{"Deleted",
                                 [](const fs::path& s) {
                                   fs::create_directory(s / "gone");
                                   fs::current_path(s / "gone");
                                   fs::remove(s / "gone");
                                 },
                                 nullptr, false},
                      FolderCase{"NameNotInTheFileSystemEncoding",
                                 [](const fs::path& s) {
                                   fs::create_directory(s / "caf\xFF");
                                   fs::current_path(s / "caf\xFF");
                                 },
                                 nullptr, true},
                      FolderCase{"DeeperThanThePathLimit",
                                 [](const fs::path& s) {
                                   fs::current_path(s);
                                   EnterNestedFolders(kBeyondPathMax);
                                 },
                                 [] { LeaveNestedFolders(kBeyondPathMax); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Every file below a folder, by its path relative to it, with its bytes.
std::set<std::pair<std::string, std::string>> Contents(const fs::path& folder) {
  std::set<std::pair<std::string, std::string>> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::string bytes;
    if (entry.is_regular_file()) {
      std::ifstream in(entry.path(), std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    found.emplace(fs::relative(entry.path(), folder).string(), bytes);
  }
  return found;
}

TEST(SaveDialogSettings, NothingIsReadFromOrWrittenToThePersonsSettings) {
  const fs::path home = testing_support::PlantedHome();
  const auto before = Contents(home);
  const fs::path start = fs::current_path();
  const fs::path folder =
      fs::temp_directory_path() / ("trellisk-settings-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  fs::current_path(folder);

  for (int run = 0; run < 2; ++run) {
    Seen seen;
    ASSERT_TRUE(SaveAs("kept", seen).has_value());
    EXPECT_FALSE(seen.history.join(' ').contains(
        QString::fromStdString(testing_support::PlantedFolder().string())))
        << seen.history.join(' ').toStdString();
  }
  EXPECT_EQ(Contents(home), before);
  fs::current_path(start);
  fs::remove_all(folder);
}

}  // namespace
