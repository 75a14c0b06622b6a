#pragma once

// One test's world: a scratch folder, a private display with a window
// manager, and the program started in a work folder of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "desktop.h"
#include "trellisk_app.h"
#include "x_session.h"

namespace e2e {

// The program under test, as the build passes it in TRELLISK_BINARY.
std::filesystem::path ProgramUnderTest();
// Where screenshots are kept after the run: in the build folder, beside the tests.
std::filesystem::path ScreenshotFolder();
// A new empty folder under the system's temporary folder.
std::filesystem::path MakeScratchFolder(const std::string& purpose);

class TrelliskTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The screen and the program this test runs: by default the Linux program
  // on a desktop with a window manager.
  virtual WindowManager Manager() const { return WindowManager::kOpenbox; }
  virtual Launch ProgramLaunch() const { return LinuxProgram(ProgramUnderTest()); }

  std::filesystem::path Work() const { return scratch_ / "work"; }
  Trellisk& App() { return *app_; }
  const Desktop& Screen() const { return *desktop_; }
  std::filesystem::path Scratch() const { return scratch_; }

  // Ends the program started for the test and starts it again in a work
  // folder it cannot write.
  void RestartInReadOnlyWork();
  // Ends the program started for the test and starts it again with these
  // arguments after its name.
  void RestartWith(const std::vector<std::string>& arguments);
  std::filesystem::path ProgramHome() const { return Trellisk::Home(Folders()); }
  // Starts another copy of the program on the same screen, from the same
  // work folder, with a home of its own. It ends with the returned object.
  std::unique_ptr<Trellisk> StartAnotherCopy();

  // Every .arena and .txt file anywhere in the test's folders.
  std::set<std::filesystem::path> DocumentsOnDisk() const;

  // The bytes of a file the program writes, once it is there with all of
  // them: the program writes right after its dialog closes. A missing file
  // comes back as a sentence saying so, which then shows in the failure.
  std::string WrittenFile(const std::filesystem::path& path, const std::string& expected) const;

  // Waits for the program to end and reports whether a "Confirm" box came up
  // on the way.
  struct Ending {
    bool asked = false;
    std::optional<ExitStatus> status;
  };
  Ending WaitForEndWatchingForQuestions();

  // What a person does and sees, the same on every screen the tests run.
  void AddMap() { App().Click(layout::kAddMap); }
  // The lines of text read off a part of the screen once one of them is
  // `line`, or the last reading when none ever is.
  std::vector<std::string> TextIn(const Rect& area, const std::string& line);
  void ExpectStillOpen(const std::string& after);
  void ExpectExitWithoutQuestion(const std::string& after);
  // Types a line, replaces in it with the Replace dialog and finds in it
  // with the Find dialog, by keyboard alone, and opens and leaves Go To Line:
  // every key after each dialog must reach the main window. Returns what
  // Save must write.
  std::string ReplaceAndFindByKeyboard();
  // On a Russian layout, Ctrl with the letters on the keys of F, H and G
  // opens Find, Replace and Go To Line, and Escape leaves each; the layout
  // is US again afterwards, whatever fails.
  void MenuKeysOnARussianLayout();

 private:
  void Restart(const Launch& launch, bool readOnlyWork);
  Trellisk::Folders Folders(bool readOnlyWork = false) const {
    return {Work(), scratch_ / "program", readOnlyWork};
  }

  std::filesystem::path scratch_;
  std::unique_ptr<XSession> session_;
  std::unique_ptr<Desktop> desktop_;
  std::unique_ptr<Trellisk> app_;
};

}  // namespace e2e
