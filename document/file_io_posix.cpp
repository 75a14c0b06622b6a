#include <fcntl.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "document/file_io.h"
#include "document/open.h"
#include "document/save.h"
#include "text/utf8.h"

namespace document {
namespace {

// Two signals end the process by default while a file is written, and the
// document the person is trying to save would go with it: SIGXFSZ when a
// write crosses the file size limit (RLIMIT_FSIZE), SIGPIPE when the file is
// a pipe whose reader has gone. Ignored, the same writes fail with EFBIG and
// EPIPE instead, which we report like any other write error. The
// dispositions are process-wide, so they are set once, before the first file
// is opened.
void IgnoreSignalsThatEndWrites() {
  [[maybe_unused]] static const bool ignored = [] {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    return sigaction(SIGXFSZ, &action, nullptr) == 0 && sigaction(SIGPIPE, &action, nullptr) == 0;
  }();
}

// The path as the person should read it in the message: absolute, with "."
// and ".." folded away by text alone, and its bytes taken as the UTF-8 they
// are as a rule (a stretch that is not shows as U+FFFD).
std::string AbsoluteForMessage(const text::FilePath& name) {
  const std::filesystem::path path(name.native());
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) {
    absolute = path;
  }
  std::string shown = absolute.lexically_normal().native();
  // what() ends at the first NUL, so one inside the name would cut the message
  // short; it is shown as a '?'.
  std::replace(shown.begin(), shown.end(), '\0', '?');
  return text::ValidUtf8(shown);
}

// The system's description in the person's language, as UTF-8 whatever the
// locale's own encoding. A locale object of its own is asked, so the
// program's global locale (and with it how numbers are written) stays as it is.
std::string SystemDescription(int error) {
  const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
  if (utf8 == locale_t(nullptr)) {
    return text::ValidUtf8(std::strerror(error));
  }
  // Without a usable language in the environment the sentence stays English.
  locale_t messages = ::newlocale(LC_MESSAGES_MASK, "", utf8);
  if (messages == locale_t(nullptr)) {
    messages = utf8;
  }
  std::string description = text::ValidUtf8(::strerror_l(error, messages));
  ::freelocale(messages);
  return description;
}

[[noreturn]] void FailToCreate(const text::FilePath& path, int error) {
  ThrowCreateFileError(AbsoluteForMessage(path), SystemDescription(error));
}

[[noreturn]] void FailToOpen(const text::FilePath& path, std::string_view description) {
  ThrowOpenFileError(AbsoluteForMessage(path), description);
}

[[noreturn]] void FailToOpen(const text::FilePath& path, int error) {
  FailToOpen(path, SystemDescription(error));
}

// Closes a descriptor however reading ends.
struct ClosedAtEnd {
  int fd;
  explicit ClosedAtEnd(int descriptor) : fd(descriptor) {}
  ClosedAtEnd(const ClosedAtEnd&) = delete;
  ClosedAtEnd& operator=(const ClosedAtEnd&) = delete;
  ~ClosedAtEnd() { ::close(fd); }
};

// Only a regular file has an end that reading reaches; a pipe or a device
// may keep the window waiting for ever, and a folder has no bytes. (A
// socket cannot be opened at all.)
void RequireRegularFile(const text::FilePath& path, int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    FailToOpen(path, errno);
  }
  if (S_ISREG(info.st_mode)) {
    return;
  }
  if (S_ISDIR(info.st_mode)) {
    FailToOpen(path, EISDIR);
  }
  if (S_ISFIFO(info.st_mode)) {
    FailToOpen(path, "It is a named pipe, not a file");
  }
  FailToOpen(path, "It is a device, not a file");
}

}  // namespace

FileStart ReadFileStart(const text::FilePath& path, std::size_t limit) {
  if (path.native().find('\0') != std::string::npos) {
    FailToOpen(path, EINVAL);
  }
  // Without O_NONBLOCK, opening a named pipe would wait for a writer; this
  // way it opens at once and is refused below, before anything is read.
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    FailToOpen(path, errno);
  }
  const ClosedAtEnd closer(fd);
  RequireRegularFile(path, fd);

  // The size is only a first guess, since the file may change while it is
  // read; the buffer grows by doubling, so growth costs linear time.
  struct stat info {};
  const std::uint64_t sizeSeen =
      ::fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
  std::string bytes(static_cast<std::size_t>(std::min<std::uint64_t>(sizeSeen + 1, limit)), '\0');
  std::size_t used = 0;
  while (used < limit) {
    if (used == bytes.size()) {
      bytes.resize(std::min(bytes.size() * 2, limit));
    }
    const ssize_t got = ::read(fd, bytes.data() + used, bytes.size() - used);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      FailToOpen(path, errno);
    }
    if (got == 0) {
      break;
    }
    used += static_cast<std::size_t>(got);
  }
  bytes.resize(used);
  const std::uint64_t size = used < limit ? used : std::max<std::uint64_t>(sizeSeen, used);
  return {std::move(bytes), size};
}

// Closing here as well covers a writer dropped before Finish.
struct FileWriter::Handle {
  int fd = -1;
  // Set for anything that is not a regular file: its writes do not wait,
  // and all of them together must be done by then.
  std::optional<std::chrono::steady_clock::time_point> deadline;
  Handle() = default;
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (fd >= 0) {
      ::close(fd);
    }
  }
};

FileWriter::FileWriter(const text::FilePath& path, std::chrono::milliseconds deadline)
    : handle_(std::make_unique<Handle>()) {
  IgnoreSignalsThatEndWrites();

  // open() would stop at an embedded NUL and write to a different file than
  // the one named, so such a name is refused as invalid.
  if (path.native().find('\0') != std::string::npos) {
    FailToCreate(path, EINVAL);
  }
  // Opening a named pipe waits until someone reads it, for ever if nobody
  // does, and the window would freeze. Without waiting, a pipe with no
  // reader fails with ENXIO instead; every other file opens as it would.
  do {
    handle_->fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
  } while (handle_->fd < 0 && errno == EINTR);
  if (handle_->fd < 0) {
    FailToCreate(path, errno);
  }
  struct stat info {};
  if (::fstat(handle_->fd, &info) != 0) {
    FailToCreate(path, errno);
  }
  if (!S_ISREG(info.st_mode)) {
    // A pipe or a device keeps not waiting; Write waits on it itself, up to
    // the deadline.
    handle_->deadline = std::chrono::steady_clock::now() + deadline;
    return;
  }
  // A regular file's writes wait as usual, so that each takes all it can.
  const int flags = ::fcntl(handle_->fd, F_GETFL);
  if (flags < 0 || ::fcntl(handle_->fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
    FailToCreate(path, errno);
  }
}

FileWriter::~FileWriter() = default;

namespace {

// Waits until the descriptor takes bytes again, or the deadline passes.
bool WaitUntilWritable(int fd, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      return false;
    }
    pollfd wanted{fd, POLLOUT, 0};
    const int ready = ::poll(&wanted, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (ready > 0) {
      // An error or a hang-up is reported by the write that follows.
      return true;
    }
    if (ready < 0 && errno != EINTR) {
      return false;
    }
  }
}

}  // namespace

void FileWriter::Write(std::string_view bytes) {
  // A single write() may take fewer bytes than asked (signals, large buffers,
  // a pipe that is full), so the rest is offered again until everything is
  // taken, one fails, or a pipe's deadline passes.
  const char* next = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(handle_->fd, next, left);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && handle_->deadline) {
      if (!WaitUntilWritable(handle_->fd, *handle_->deadline)) {
        throw StreamWriteError();
      }
      continue;
    }
    // Taking nothing from a non-empty buffer would never end, so it counts as a failure.
    if (written <= 0) {
      throw StreamWriteError();
    }
    next += written;
    left -= static_cast<std::size_t>(written);
  }
}

void FileWriter::Finish() {
  // Network and quota-limited file systems may report a lost write only here.
  // The descriptor is released even when close() fails, so it is not retried.
  const int fd = handle_->fd;
  handle_->fd = -1;
  if (::close(fd) != 0) {
    throw StreamWriteError();
  }
}

}  // namespace document
