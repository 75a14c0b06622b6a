#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "document/file_io.h"
#include "document/open.h"
#include "document/save.h"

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
// and ".." folded away by text alone, and turned from the file system's bytes
// (UTF-8 as a rule) into the code page the error box shows.
std::string AbsoluteForMessage(const text::FilePath& name) {
  const std::filesystem::path path(name.native());
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) {
    absolute = path;
  }
  std::string shown = absolute.lexically_normal().native();
  // what() ends at the first NUL, so one inside the name would cut the message
  // short; it is shown the way other unshowable characters are.
  std::replace(shown.begin(), shown.end(), '\0', '?');
  return Utf8ToCp1252(shown);
}

[[noreturn]] void FailToCreate(const text::FilePath& path, int error) {
  ThrowCreateFileError(AbsoluteForMessage(path), Utf8ToCp1252(std::strerror(error)));
}

[[noreturn]] void FailToOpen(const text::FilePath& path, std::string_view description) {
  ThrowOpenFileError(AbsoluteForMessage(path), description);
}

[[noreturn]] void FailToOpen(const text::FilePath& path, int error) {
  FailToOpen(path, Utf8ToCp1252(std::strerror(error)));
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

std::string ReadWholeFile(const text::FilePath& path) {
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
  const std::size_t expected =
      ::fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
  std::string bytes(expected + 1, '\0');
  std::size_t used = 0;
  for (;;) {
    if (used == bytes.size()) {
      bytes.resize(bytes.size() * 2);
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
  return bytes;
}

// Closing here as well covers a writer dropped before Finish.
struct FileWriter::Handle {
  int fd = -1;
  Handle() = default;
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (fd >= 0) {
      ::close(fd);
    }
  }
};

FileWriter::FileWriter(const text::FilePath& path) : handle_(std::make_unique<Handle>()) {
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
  // The writes themselves wait as usual, so that each takes all it can.
  const int flags = ::fcntl(handle_->fd, F_GETFL);
  if (flags < 0 || ::fcntl(handle_->fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
    FailToCreate(path, errno);
  }
}

FileWriter::~FileWriter() = default;

void FileWriter::Write(std::string_view bytes) {
  // A single write() may take fewer bytes than asked (signals, large buffers),
  // so the rest is offered again until everything is taken or one fails.
  const char* next = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(handle_->fd, next, left);
    if (written < 0 && errno == EINTR) {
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
