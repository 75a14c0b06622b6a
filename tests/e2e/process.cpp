/*
 * Starts child processes by fork and execve and reports how they ended. Whatever can allocate or
 * throw (program lookup, argument and environment arrays) is done before fork, so the child only
 * makes system calls until its program takes over. Run reads both output pipes to their end and
 * then reaps the child. ChildProcess sends output to a log file instead and reaps through Poll,
 * which its waiting and stopping both go through.
 */
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// execve wants a resolved path; looking it up before fork keeps the child
// down to system calls.
std::string ResolveProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) {
    return name;
  }
  // The search uses this process's own PATH, even when the child is given an environment with a
  // different one.
  std::stringstream path(Variable("PATH"));
  std::string folder;
  while (std::getline(path, folder, ':')) {
    const std::filesystem::path candidate = std::filesystem::path(folder) / name;
    if (::access(candidate.c_str(), X_OK) == 0) {
      return candidate.string();
    }
  }
  throw std::runtime_error("program not found on PATH: " + name);
}

std::string Describe(const std::vector<std::string>& argv) {
  std::string text;
  for (const std::string& arg : argv) {
    text += (text.empty() ? "" : " ") + arg;
  }
  return text;
}

// Turns waitpid's raw status into one number: exit code 3 stays 3, death by SIGKILL (9) becomes
// 137.
ExitStatus StatusOf(int raw) {
  if (WIFEXITED(raw)) {
    return WEXITSTATUS(raw);
  }
  return WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : -1;
}

// The arrays execve takes, built before fork.
struct ExecArgs {
  std::string program;
  std::vector<std::string> envStrings;
  std::vector<char*> argv;
  std::vector<char*> envp;

  // The argv pointers lead into the caller's `args`, which must outlive this object. The envp
  // pointers are taken only once envStrings is full, because growing that vector would move its
  // strings.
  ExecArgs(const std::vector<std::string>& args, const Environment& env)
      : program(ResolveProgram(args.at(0))) {
    for (const auto& [name, value] : env) {
      envStrings.push_back(name + "=" + value);
    }
    for (const std::string& arg : args) {
      argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    for (std::string& entry : envStrings) {
      envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
  }
};

// Runs in the child between fork and exec. A child must not outlive a test
// that crashed or was killed on a timeout, so it dies with its parent.
[[noreturn]] void ExecChild(const ExecArgs& exec, pid_t parent, const char* cwd, int out, int err) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // If the parent died before prctl took effect, no death signal will come, so a changed parent id
  // ends the child here.
  if (::getppid() != parent) {
    ::_exit(127);
  }
  const int devNull = ::open("/dev/null", O_RDONLY);
  // dup2 copies lack the close-on-exec flag, so these three stay open in the new program while the
  // pipe or log originals close.
  if (devNull < 0 || ::dup2(devNull, STDIN_FILENO) < 0 || ::dup2(out, STDOUT_FILENO) < 0 ||
      ::dup2(err, STDERR_FILENO) < 0) {
    ::_exit(127);
  }
  if (cwd != nullptr && ::chdir(cwd) != 0) {
    ::_exit(127);
  }
  ::execve(exec.program.c_str(), exec.argv.data(), exec.envp.data());
  ::_exit(127);
}

}  // namespace

Environment InheritedEnvironment() {
  Environment env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::size_t equals = text.find('=');
    if (equals != std::string::npos) {
      env[text.substr(0, equals)] = text.substr(equals + 1);
    }
  }
  return env;
}

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

RunResult Run(const std::vector<std::string>& argv, const Environment& env,
              std::chrono::milliseconds timeout) {
  const ExecArgs exec(argv, env);
  int outPipe[2];
  int errPipe[2];
  // Close-on-exec keeps other children from inheriting a write end, which would hold back the end
  // of file Run waits for.
  if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed: " + std::string(std::strerror(errno)));
  }
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    throw std::runtime_error("fork failed: " + std::string(std::strerror(errno)));
  }
  if (pid == 0) {
    ExecChild(exec, parent, nullptr, outPipe[1], errPipe[1]);
  }
  ::close(outPipe[1]);
  ::close(errPipe[1]);

  RunResult result;
  // Both pipes are watched together, since a tool blocked on a full error pipe would never finish
  // its standard output.
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  const auto deadline = Clock::now() + timeout;
  bool killed = false;
  int open = 2;
  while (open > 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left <= 0ms && !killed) {
      ::kill(pid, SIGKILL);
      killed = true;
    }
    // The extra millisecond makes up for rounding down: 5.7 ms left counts as 5 and waits 6, past
    // the deadline. After the kill, the loop goes on to collect what is still in the pipes.
    if (::poll(fds, 2, killed ? 1000 : int(left.count()) + 1) < 0 && errno != EINTR) {
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) {
        continue;
      }
      char buffer[4096];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, std::size_t(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        // poll ignores negative descriptors, so a finished pipe no longer wakes the loop.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (const pollfd& fd : fds) {
    if (fd.fd >= 0) {
      ::close(fd.fd);
    }
  }
  int raw = 0;
  while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
  }
  result.status = StatusOf(raw);
  return result;
}

std::string RunOrThrow(const std::vector<std::string>& argv, const Environment& env,
                       std::chrono::milliseconds timeout) {
  RunResult result = Run(argv, env, timeout);
  if (!result.ok()) {
    throw std::runtime_error("`" + Describe(argv) + "` ended with status " +
                             std::to_string(result.status) + ": " + result.err + result.out);
  }
  return std::move(result.out);
}

ChildProcess::ChildProcess(const Options& options) : log_(options.log) {
  const ExecArgs exec(options.argv, options.env);
  const int logFd = ::open(options.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (logFd < 0) {
    throw std::runtime_error("cannot open " + options.log.string() + ": " + std::strerror(errno));
  }
  // An empty cwd leaves the child in this process's folder.
  const std::string cwd = options.cwd.string();
  const pid_t parent = ::getpid();
  pid_ = ::fork();
  if (pid_ < 0) {
    ::close(logFd);
    throw std::runtime_error("fork failed: " + std::string(std::strerror(errno)));
  }
  if (pid_ == 0) {
    ExecChild(exec, parent, cwd.empty() ? nullptr : cwd.c_str(), logFd, logFd);
  }
  ::close(logFd);
}

ChildProcess::~ChildProcess() {
  Stop();
}

std::optional<ExitStatus> ChildProcess::Poll() {
  if (!status_ && pid_ > 0) {
    int raw = 0;
    if (::waitpid(pid_, &raw, WNOHANG) == pid_) {
      // A child can be reaped only once, so its status is kept for later calls.
      status_ = StatusOf(raw);
    }
  }
  return status_;
}

std::optional<ExitStatus> ChildProcess::WaitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!Poll() && Clock::now() < deadline) {
    std::this_thread::sleep_for(20ms);
  }
  // One last look catches a child that ended during the final sleep.
  return Poll();
}

void ChildProcess::Stop() {
  // Once reaped, the process id may belong to another process, so Poll comes before any signal.
  if (pid_ <= 0 || Poll()) {
    return;
  }
  ::kill(pid_, SIGTERM);
  if (!WaitForExit(5s)) {
    ::kill(pid_, SIGKILL);
    WaitForExit(5s);
  }
}

std::string ChildProcess::Log() const {
  return ReadFile(log_);
}

}  // namespace e2e
