#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "document/console.h"

namespace document {
namespace {

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

std::vector<text::FilePath> ProgramArguments(int argc, char** argv) {
  std::vector<text::FilePath> arguments;
  for (int i = 1; i < argc; ++i) {
    arguments.emplace_back(argv[i]);
  }
  return arguments;
}

// The terminal is already there; only a reader that goes away (a pipe into
// head) would otherwise end the program with SIGPIPE before it has checked
// the rest.
void ConnectToStartingConsole() {
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  sigaction(SIGPIPE, &action, nullptr);
}

void WriteStandardOutput(std::string_view utf8) {
  WriteAll(STDOUT_FILENO, utf8);
}

void WriteStandardError(std::string_view utf8) {
  WriteAll(STDERR_FILENO, utf8);
}

}  // namespace document
