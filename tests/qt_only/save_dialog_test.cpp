// The toolkit's file dialog keeps a history and a last folder in the
// person's settings; ours reads none of it and writes none back, so a name
// typed into it never lands in a folder of an earlier run.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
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
