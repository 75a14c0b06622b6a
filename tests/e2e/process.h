#pragma once

// Child processes for the end-to-end tests: short tools whose output we read,
// and long-lived ones (display server, window manager, the program) that we
// stop ourselves, always by the process id we started.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;

// A child gets exactly these variables and nothing else.
using Environment = std::map<std::string, std::string>;

// The variables this test process was started with.
Environment InheritedEnvironment();

// The value of a variable of this test process, or an empty string.
std::string Variable(const char* name);

// Exit status as a shell reports it: the exit code, or 128 + signal number.
using ExitStatus = int;

struct RunResult {
  ExitStatus status = -1;
  std::string out;
  std::string err;
  bool ok() const { return status == 0; }
};

// Runs a tool to its end and collects what it prints. A tool still running at
// the timeout is killed and reported with the status of that signal.
RunResult Run(const std::vector<std::string>& argv, const Environment& env,
              std::chrono::milliseconds timeout = 60s);

// The same, but throws std::runtime_error with the tool's own words when it fails.
std::string RunOrThrow(const std::vector<std::string>& argv, const Environment& env,
                       std::chrono::milliseconds timeout = 60s);

class ChildProcess {
 public:
  struct Options {
    std::vector<std::string> argv;
    Environment env;
    std::filesystem::path cwd;
    // Standard output and error go here; standard input is /dev/null.
    std::filesystem::path log;
  };

  explicit ChildProcess(const Options& options);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Id() const { return pid_; }
  // The exit status once the child has ended, without waiting.
  std::optional<ExitStatus> Poll();
  bool Running() { return !Poll().has_value(); }
  std::optional<ExitStatus> WaitForExit(std::chrono::milliseconds timeout);
  // Asks the child to end, then forces it if it does not within a few seconds.
  void Stop();
  // What the child has printed so far.
  std::string Log() const;

 private:
  pid_t pid_ = -1;
  std::optional<ExitStatus> status_;
  std::filesystem::path log_;
};

std::string ReadFile(const std::filesystem::path& path);

}  // namespace e2e
