#pragma once

// The Windows program under Wine: a Wine prefix made once per build folder
// (by the build's test set-up) and shared by every test, one test at a time,
// each with a server of its own for the prefix that ends with the test.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fixture.h"
#include "process.h"

namespace e2e {

// The Windows program, as the build passes it in TRELLISK_WINDOWS_EXE, and
// the build folder's prefix.
std::filesystem::path WindowsProgramUnderTest();
std::filesystem::path WinePrefix();

// The variables every Wine program of a test gets: the prefix, no debugging
// output, and no offers to download .NET or a browser engine.
Environment WineEnvironment();

// The prefix's server, kept running while the test runs so each program
// starts fast. At the end it is told to end the prefix's processes and
// itself, and waited for by its process id. A server left over from making
// the prefix is waited for first.
class WineServer {
 public:
  explicit WineServer(const std::filesystem::path& log);
  ~WineServer();
  WineServer(const WineServer&) = delete;
  WineServer& operator=(const WineServer&) = delete;

 private:
  Environment env_;
  std::unique_ptr<ChildProcess> server_;
};

// Runs a Windows program under Wine to its end with the test's Wine
// variables and `display`. What it prints goes to `log` rather than to a pipe,
// which Wine's own background processes would hold open long after.
RunResult RunWine(const std::vector<std::string>& command, const std::string& display,
                  const std::filesystem::path& log, std::chrono::milliseconds timeout = 120s);

// A Windows program started through Wine; `command` follows "wine", e.g.
// {"start", "/wait", "/min", "C:\\x.exe"}.
Launch WineProgram(const std::vector<std::string>& command);

// Tests of the Windows program: a bare screen, since Wine draws the frames,
// and the program started from the work folder.
class WineTest : public TrelliskTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  WindowManager Manager() const override { return WindowManager::kNone; }
  Launch ProgramLaunch() const override;

 private:
  std::unique_ptr<WineServer> server_;
};

}  // namespace e2e
