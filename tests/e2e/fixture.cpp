/*
 * Builds a test's private world, drives the program in it and takes it down again. SetUp creates a
 * scratch folder, then a display, a desktop on that display and the program on both; TearDown
 * releases them in the reverse order. Waits are done by polling the screen, the process or the
 * disk, since the program runs separately and answers in its own time. Helpers that cannot go on
 * throw, while the Expect helpers record a failure and let the test continue.
 */
#include "fixture.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "polling.h"

namespace e2e {

namespace fs = std::filesystem;

fs::path ProgramUnderTest() {
  const std::string binary = Variable("TRELLISK_BINARY");
  if (binary.empty()) {
    throw std::runtime_error("TRELLISK_BINARY names no program; run the tests through CTest");
  }
  return binary;
}

fs::path ScreenshotFolder() {
  return TRELLISK_E2E_SCREENSHOTS;
}

fs::path MakeScratchFolder(const std::string& purpose) {
  // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable string
  // and afterwards holds the real folder name.
  std::string pattern = (fs::temp_directory_path() / ("trellisk-" + purpose + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a scratch folder from " + pattern);
  }
  return pattern;
}

void TrelliskTest::SetUp() {
  scratch_ = MakeScratchFolder("e2e");
  session_ = std::make_unique<XSession>(scratch_ / "display", Manager());
  desktop_ = std::make_unique<Desktop>(session_->ToolEnvironment());
  app_ = std::make_unique<Trellisk>(*session_, *desktop_, ProgramLaunch(), Folders());
}

void TrelliskTest::RestartInReadOnlyWork() {
  Restart(ProgramLaunch(), true);
}

void TrelliskTest::RestartWith(const std::vector<std::string>& arguments) {
  Launch launch = ProgramLaunch();
  launch.argv.insert(launch.argv.end(), arguments.begin(), arguments.end());
  Restart(launch, false);
}

void TrelliskTest::Restart(const Launch& launch, bool readOnlyWork) {
  // Nothing may be unsaved here: a question on Exit would keep the program running, the status
  // would not be 0, and the restart would throw.
  App().Close(CloseBy::kExitCommand);
  if (App().WaitForExit() != std::optional<ExitStatus>(0)) {
    throw std::runtime_error("the program did not end on File > Exit");
  }
  // The old object goes before the new one is built, because both use the same "program" home. The
  // log TearDown prints therefore covers only the latest start.
  app_.reset();
  app_ = std::make_unique<Trellisk>(*session_, *desktop_, launch, Folders(readOnlyWork));
}

std::unique_ptr<Trellisk> TrelliskTest::StartAnotherCopy() {
  return std::make_unique<Trellisk>(*session_, *desktop_, ProgramLaunch(),
                                    Trellisk::Folders{Work(), scratch_ / "another"});
}

void TrelliskTest::TearDown() {
  if (HasFailure() && desktop_) {
    // An exception leaving this block would skip the releases below, so a failed screenshot is
    // only reported.
    try {
      desktop_->Screenshot({0, 0, 1280, 1024}, scratch_ / "failure.png");
    } catch (const std::exception& error) {
      std::cerr << "no screenshot of the failure: " << error.what() << '\n';
    }
  }
  // The log is read through the program object, so it is copied before that object goes; app_ is
  // null if SetUp threw early.
  const std::string log = app_ ? app_->Log() : "";
  app_.reset();
  desktop_.reset();
  session_.reset();
  if (HasFailure()) {
    // Kept for a look at the screen, the logs and the files the program wrote.
    std::cerr << "scratch folder kept, with failure.png of the screen: " << scratch_
              << "\nprogram output:\n"
              << log << '\n';
  } else {
    fs::remove_all(scratch_);
  }
}

std::set<fs::path> TrelliskTest::DocumentsOnDisk() const {
  std::set<fs::path> found;
  for (const auto& entry : fs::recursive_directory_iterator(scratch_)) {
    const fs::path extension = entry.path().extension();
    // Extensions are compared exactly, so "A.ARENA" is not counted, and neither is a folder called
    // "folder.arena".
    if (entry.is_regular_file() && (extension == ".arena" || extension == ".txt")) {
      found.insert(entry.path());
    }
  }
  return found;
}

std::string TrelliskTest::WrittenFile(const fs::path& path, const std::string& expected) const {
  // Reaching the expected length only ends the wait. Shorter, longer or different contents are
  // still returned as they are, for the caller's comparison to show.
  PollFor([&] { return fs::exists(path) && fs::file_size(path) >= expected.size(); });
  if (!fs::exists(path)) {
    return "(no file " + path.string() + ")";
  }
  return ReadFile(path);
}

std::vector<std::string> TrelliskTest::TextIn(const Rect& area, const std::string& line) {
  std::vector<std::string> lines;
  PollFor([&] {
    lines = Screen().ReadText(area, Scratch());
    // A line must match whole; text that merely contains it keeps the polling going.
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  });
  return lines;
}

void TrelliskTest::ExpectStillOpen(const std::string& after) {
  EXPECT_TRUE(App().Running()) << "the program ended after " << after;
  EXPECT_TRUE(Screen().IsVisible(App().MainWindow())) << "main window gone after " << after;
}

void TrelliskTest::ExpectExitWithoutQuestion(const std::string& after) {
  const Ending ending = WaitForEndWatchingForQuestions();
  EXPECT_FALSE(ending.asked) << "a Confirm box came up after " << after;
  EXPECT_EQ(ending.status, std::optional<ExitStatus>(0))
      << "exit status after " << after << " (nullopt: still running)";
}

TrelliskTest::Ending TrelliskTest::WaitForEndWatchingForQuestions() {
  Ending ending;
  PollFor(
      [&] {
        // Once seen, a question stays recorded, even if a later look no longer finds the box.
        ending.asked = ending.asked || !Screen().FindVisible("^Confirm$").empty();
        return ending.asked || !App().Running();
      },
      Trellisk::kExitPatience);
  // After a question the status stays nullopt without waiting for an exit, so
  // ExpectExitWithoutQuestion reports both expectations as failed.
  if (!ending.asked) {
    ending.status = App().WaitForExit();
  }
  return ending;
}

std::string TrelliskTest::ReplaceAndFindByKeyboard() {
  const WindowId main = App().MainWindow();
  // Each dialog is waited for before the next key, and the main window
  // after it: a key sent meanwhile would land in the other window.
  const auto open = [&](const std::string& keys, const std::string& title) {
    Screen().Key(keys);
    // Passing the main window as the one to leave out means it can never be taken for the dialog,
    // whatever its title.
    return Screen().WaitForWindow("^" + title + "$", main);
  };
  const auto leave = [&](WindowId dialog, const std::string& what) {
    Screen().Key("Escape");
    Screen().WaitUntilGone(dialog, what + " after Escape");
    Screen().WaitUntilActive(main, "the main window after " + what);
  };
  // The text goes from "map one map two" to "level one level two", then "level one level 2", and
  // finally gains "// " at its start. Enter is never pressed in the document, so the result has no
  // line break.
  App().TypeAtEndOfDocument("map one map two");
  const WindowId replace = open("ctrl+h", "Replace");
  Screen().Type("map");
  Screen().Key("Tab");
  Screen().Type("level");
  Screen().Key("alt+a");
  leave(replace, "the Replace dialog");

  const WindowId find = open("ctrl+f", "Find");
  Screen().Type("two");
  Screen().Key("Return");
  leave(find, "the Find dialog");
  // The found "two" is chosen: typing replaces it.
  Screen().Type("2");
  leave(open("ctrl+g", "Go To Line"), "Go To Line");
  Screen().Key("ctrl+Home");
  Screen().Type("// ");
  return "// level one level 2";
}

void TrelliskTest::MenuKeysOnARussianLayout() {
  // The destructor puts the US layout back even when a wait below throws, so keys sent afterwards
  // are not typed in Russian.
  struct UsLayoutAfterwards {
    const Desktop& screen;
    ~UsLayoutAfterwards() { screen.SetKeyboardLayout("us"); }
  } restore{Screen()};
  const WindowId main = App().MainWindow();
  Screen().SetKeyboardLayout("ru");
  App().Click(layout::kDocument);
  const struct {
    const char* keys;
    const char* title;
  } dialogs[] = {{"ctrl+Cyrillic_a", "Find"},
                 {"ctrl+Cyrillic_er", "Replace"},
                 {"ctrl+Cyrillic_pe", "Go To Line"}};
  for (const auto& dialog : dialogs) {
    Screen().Key(dialog.keys);
    const WindowId shown = Screen().WaitForWindow("^" + std::string(dialog.title) + "$", main);
    Screen().Key("Escape");
    Screen().WaitUntilGone(shown, std::string(dialog.title) + " after Escape");
    Screen().WaitUntilActive(main, std::string("the main window after ") + dialog.title);
  }
}

}  // namespace e2e
