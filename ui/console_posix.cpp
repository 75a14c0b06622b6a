#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "text/failure.h"
#include "ui/console.h"

namespace ui {
namespace {

std::string WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written < 0) {
      return std::strerror(errno);
    }
    if (written == 0) {
      return std::strerror(EIO);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

}  // namespace

std::vector<text::FilePath> ProgramArguments(int argc, char** argv, bool /*expandWildcards*/) {
  std::vector<text::FilePath> arguments;
  for (int i = 1; i < argc; ++i) {
    arguments.emplace_back(argv[i]);
  }
  return arguments;
}

// The terminal is already there. A reader that goes away (a pipe into head)
// would end the program with SIGPIPE; ignored, the write fails with EPIPE
// and is reported like any other failed write.
void ConnectToStartingConsole() {
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  sigaction(SIGPIPE, &action, nullptr);
}

std::string WriteStandardOutput(std::string_view utf8) {
  return WriteAll(STDOUT_FILENO, utf8);
}

std::string WriteStandardError(std::string_view utf8) {
  return WriteAll(STDERR_FILENO, utf8);
}

document::FileStart ReadStandardInputStart(std::size_t limit) {
  return ReadKeepingStart(limit, [](char* into, std::size_t room) {
    for (;;) {
      const ssize_t got = ::read(STDIN_FILENO, into, room);
      if (got >= 0) {
        return static_cast<std::size_t>(got);
      }
      if (errno != EINTR) {
        throw text::Failure("Cannot read standard input. " + std::string(std::strerror(errno)));
      }
    }
  });
}

}  // namespace ui
