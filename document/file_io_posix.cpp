#include <fcntl.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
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

std::filesystem::path Absolute(const text::FilePath& name) {
  const std::filesystem::path path(name.native());
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return (error ? path : absolute).lexically_normal();
}

// The path as the person should read it in the message: absolute, with "."
// and ".." folded away by text alone, and its bytes taken as the UTF-8 they
// are as a rule (a stretch that is not shows as U+FFFD).
std::string AbsoluteForMessage(const text::FilePath& name) {
  std::string shown = Absolute(name).native();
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
  ~ClosedAtEnd() {
    if (fd >= 0) {
      ::close(fd);
    }
  }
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

namespace {

// A regular file open for reading; anything else is refused at once.
int OpenForReading(const text::FilePath& path) {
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
  ClosedAtEnd closer(fd);
  RequireRegularFile(path, fd);
  closer.fd = -1;
  return fd;
}

}  // namespace

FileStart ReadFileStart(const text::FilePath& path, std::size_t limit) {
  const int fd = OpenForReading(path);
  const ClosedAtEnd closer(fd);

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

struct FileReader::Handle {
  ClosedAtEnd fd;
};

FileReader::FileReader(const text::FilePath& path, std::uint64_t maxSize)
    : path_(path), maxSize_(maxSize) {
  handle_.reset(new Handle{ClosedAtEnd(OpenForReading(path))});
  struct stat info {};
  size_ = ::fstat(handle_->fd.fd, &info) == 0 && info.st_size > 0
              ? static_cast<std::uint64_t>(info.st_size)
              : 0;
  if (size_ > maxSize_) {
    FailToOpen(path_, TooLargeToOpen(size_, maxSize_));
  }
}

FileReader::~FileReader() = default;

std::size_t FileReader::Read(char* into, std::size_t room) {
  for (;;) {
    const ssize_t got = ::read(handle_->fd.fd, into, room);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      FailToOpen(path_, errno);
    }
    read_ += static_cast<std::uint64_t>(got);
    if (read_ > maxSize_) {
      FailToOpen(path_, TooLargeToOpen(read_, maxSize_));
    }
    return static_cast<std::size_t>(got);
  }
}

std::string ShownPath(const text::FilePath& path) {
  return AbsoluteForMessage(path);
}

std::optional<FileStamp> StampOf(const text::FilePath& path) {
  struct stat info {};
  if (path.native().find('\0') != std::string::npos || ::stat(path.c_str(), &info) != 0) {
    return std::nullopt;
  }
  return FileStamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                   static_cast<std::uint64_t>(info.st_size),
                   std::int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

namespace {

std::function<int(std::uint64_t)>& WriteFault() {
  static std::function<int(std::uint64_t)> fault;
  return fault;
}

// The requests to end the program that a person or the session sends. While
// a file is written they are held, and once the writer has finished or
// rolled back each is acted on as it would have been: the file on disk is
// then whole, old or new, never cut.
constexpr int kEndRequests[] = {SIGTERM, SIGHUP, SIGINT};

class EndRequestsHeld {
 public:
  EndRequestsHeld() {
    if (depth_++ > 0) {
      return;
    }
    struct sigaction hold {};
    hold.sa_handler = Hold;
    hold.sa_flags = SA_RESTART;
    sigemptyset(&hold.sa_mask);
    for (std::size_t i = 0; i < std::size(kEndRequests); ++i) {
      ::sigaction(kEndRequests[i], &hold, &previous_[i]);
    }
  }
  ~EndRequestsHeld() {
    if (--depth_ > 0) {
      return;
    }
    for (std::size_t i = 0; i < std::size(kEndRequests); ++i) {
      ::sigaction(kEndRequests[i], &previous_[i], nullptr);
    }
    if (const int held = held_.exchange(0); held != 0) {
      ::raise(held);
    }
  }
  EndRequestsHeld(const EndRequestsHeld&) = delete;
  EndRequestsHeld& operator=(const EndRequestsHeld&) = delete;

 private:
  static void Hold(int signal) {
    int none = 0;
    held_.compare_exchange_strong(none, signal);
  }
  // Writers live on the window's thread alone; a second one inside the
  // first leaves the handlers to the outer one.
  static inline int depth_ = 0;
  static inline std::atomic<int> held_{0};
  static inline struct sigaction previous_[std::size(kEndRequests)]{};
};

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A name no other save picks, in the folder of the file it will replace;
// hidden, so a file manager does not show it for the moment it exists.
std::string TemporaryName(const std::string& folder) {
  static std::atomic<unsigned> counter{0};
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  const unsigned long long mixed = (static_cast<unsigned long long>(::getpid()) << 32) ^
                                   static_cast<unsigned long long>(now) ^ (++counter * 0x9E3779B9u);
  char suffix[17];
  std::snprintf(suffix, sizeof suffix, "%016llx", mixed);
  return folder + ".trellisk-" + suffix + ".tmp";
}

// The names of a file's extended attributes, each ending in a NUL as the
// system lists them; empty when it has none or the file system keeps none.
std::string AttributeNames(const char* path, int fd) {
  std::string names;
  for (;;) {
    const ssize_t size = fd >= 0 ? ::flistxattr(fd, nullptr, 0) : ::llistxattr(path, nullptr, 0);
    if (size <= 0) {
      return {};
    }
    names.resize(std::size_t(size));
    const ssize_t got = fd >= 0 ? ::flistxattr(fd, names.data(), names.size())
                                : ::llistxattr(path, names.data(), names.size());
    // Another program may add one between the two calls; then ask again.
    if (got >= 0) {
      names.resize(std::size_t(got));
      return names;
    }
    if (errno != ERANGE) {
      return {};
    }
  }
}

template <typename Each>
void ForEachName(const std::string& names, Each each) {
  for (std::size_t at = 0; at < names.size();) {
    const std::size_t end = names.find('\0', at);
    each(names.c_str() + at);
    at = end == std::string::npos ? names.size() : end + 1;
  }
}

// Gives the new file the old one's extended attributes, its access list
// (system.posix_acl_access) among them, and takes away any it inherited from
// the folder that the old one did not have, so the person who could read the
// old file can read the new one and nobody else gains. Best effort: a file
// system without them (ENOTSUP), or an attribute only the system may set
// (EPERM), leaves the new file with the old one's mode, which grants no more.
void CopyAttributes(const char* from, int to) {
  const std::string kept = AttributeNames(from, -1);
  std::string value;
  ForEachName(kept, [&](const char* name) {
    for (;;) {
      const ssize_t size = ::lgetxattr(from, name, nullptr, 0);
      if (size < 0) {
        return;
      }
      value.resize(std::size_t(size));
      const ssize_t got = ::lgetxattr(from, name, value.data(), value.size());
      if (got >= 0) {
        [[maybe_unused]] const int ignored =
            ::fsetxattr(to, name, value.data(), std::size_t(got), 0);
        return;
      }
      if (errno != ERANGE) {
        return;
      }
    }
  });
  ForEachName(AttributeNames(nullptr, to), [&](const char* name) {
    bool inherited = true;
    ForEachName(kept,
                [&](const char* old) { inherited = inherited && std::strcmp(old, name) != 0; });
    if (inherited) {
      [[maybe_unused]] const int ignored = ::fremovexattr(to, name);
    }
  });
}

// Makes the new file for a whole replacement of path, with the old file's
// permissions, extended attributes and, where allowed, owner; -1 when it
// cannot be made, and the file is then written in place.
int CreateReplacement(const std::string& path, const struct stat* old, std::string& name) {
  const std::string folder = FolderOf(path);
  for (int attempt = 0; attempt < 16; ++attempt) {
    name = TemporaryName(folder);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0 && (errno == EEXIST || errno == EINTR)) {
      continue;
    }
    if (fd < 0) {
      return -1;
    }
    if (old == nullptr) {
      return fd;
    }
    // The owner first, since changing it may clear set-id bits. Only root
    // may give a file away, so a failure keeps the saver as its owner.
    struct stat made {};
    if (::fstat(fd, &made) == 0 && (made.st_uid != old->st_uid || made.st_gid != old->st_gid)) {
      [[maybe_unused]] const int ignored = ::fchown(fd, old->st_uid, old->st_gid);
    }
    // The access list after the mode: changing the mode rewrites the list's
    // owner, group and others entries.
    if (::fchmod(fd, old->st_mode & 07777) == 0) {
      CopyAttributes(path.c_str(), fd);
      return fd;
    }
    ::close(fd);
    ::unlink(name.c_str());
    return -1;
  }
  return -1;
}

// Makes the new name last through a power cut: best effort, as not every
// file system can flush a folder.
void FlushFolder(const std::string& path) {
  const std::string folder = FolderOf(path);
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

void SetWriteFaultForTesting(std::function<int(std::uint64_t)> fault) {
  WriteFault() = std::move(fault);
}

// Declared first, the held requests are acted on last, once the descriptor
// is closed and a new file that never took the old one's place is gone.
struct FileWriter::Handle {
  EndRequestsHeld held;
  int fd = -1;
  // Set for anything that is not a regular file: its writes do not wait,
  // and all of them together must be done by then.
  std::optional<std::chrono::steady_clock::time_point> deadline;
  std::string target;
  // The new file while it is not yet in place; empty when writing in place.
  std::string replacement;
  std::uint64_t written = 0;
  Handle() = default;
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (fd >= 0) {
      ::close(fd);
    }
    if (!replacement.empty()) {
      ::unlink(replacement.c_str());
    }
  }
  [[noreturn]] void Fail(std::string_view description) const {
    ThrowStreamWriteError(AbsoluteForMessage(text::FilePath(target)), description);
  }
  [[noreturn]] void Fail(int error) const { Fail(SystemDescription(error)); }
};

FileWriter::FileWriter(const text::FilePath& path, std::chrono::milliseconds deadline)
    : handle_(std::make_unique<Handle>()) {
  IgnoreSignalsThatEndWrites();

  // open() would stop at an embedded NUL and write to a different file than
  // the one named, so such a name is refused as invalid.
  if (path.native().find('\0') != std::string::npos) {
    FailToCreate(path, EINVAL);
  }
  handle_->target = path.native();

  // Only a regular file with this one name (not a link to it) is replaced
  // whole, and a name where nothing is yet is made whole too. An existing
  // file is opened for writing first, without emptying it, so one the
  // person may not write is refused exactly as before.
  struct stat old {};
  if (::lstat(path.c_str(), &old) == 0) {
    if (S_ISREG(old.st_mode) && old.st_nlink == 1) {
      int probe = -1;
      do {
        probe = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
      } while (probe < 0 && errno == EINTR);
      if (probe < 0 && errno != ENOENT) {
        FailToCreate(path, errno);
      }
      if (probe >= 0) {
        ::close(probe);
        handle_->fd = CreateReplacement(handle_->target, &old, handle_->replacement);
      }
    }
  } else if (errno == ENOENT) {
    handle_->fd = CreateReplacement(handle_->target, nullptr, handle_->replacement);
  }
  if (handle_->fd >= 0) {
    return;
  }
  handle_->replacement.clear();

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

bool FileWriter::ReplacesWhole() const {
  return !handle_->replacement.empty();
}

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
    if (WriteFault()) {
      if (const int injected = WriteFault()(handle_->written); injected != 0) {
        handle_->Fail(injected);
      }
    }
    const ssize_t written = ::write(handle_->fd, next, std::min(left, kMostInOneWrite));
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && handle_->deadline) {
      if (!WaitUntilWritable(handle_->fd, *handle_->deadline)) {
        handle_->Fail("Nothing took the rest of the text in time");
      }
      continue;
    }
    if (written < 0) {
      handle_->Fail(errno);
    }
    // Taking nothing from a non-empty buffer would never end, so it counts
    // as a failure; a disk that does so is full.
    if (written == 0) {
      handle_->Fail(ENOSPC);
    }
    next += written;
    left -= static_cast<std::size_t>(written);
    handle_->written += static_cast<std::uint64_t>(written);
  }
  // A new file is flushed before it takes the old one's place, and the
  // person waits for that flush. Starting each piece on its way to the disk
  // now, without waiting, lets the disk work while the rest is converted and
  // written, and leaves Finish little to wait for. Only a hint: a failure
  // shows in the flush.
  if (!handle_->replacement.empty() && !bytes.empty()) {
    ::sync_file_range(handle_->fd, off_t(handle_->written - bytes.size()), off_t(bytes.size()),
                      SYNC_FILE_RANGE_WRITE);
  }
}

void FileWriter::Finish() {
  // The descriptor is released even when closing fails, so it is not
  // retried. A new file is flushed to the disk before it takes the old one's
  // place, so a power cut leaves one or the other whole.
  const int fd = handle_->fd;
  handle_->fd = -1;
  // The data and what reading it back needs (its size, its blocks) are
  // flushed here; on a journaling file system the mode, owner and attributes
  // given to the new file reach the disk with the rename, which the folder's
  // flush below makes last.
  const bool whole = !handle_->replacement.empty();
  if (whole && ::fdatasync(fd) != 0) {
    const int error = errno;
    ::close(fd);
    handle_->Fail(error);
  }
  // Network and quota-limited file systems may report a lost write only here.
  if (::close(fd) != 0) {
    handle_->Fail(errno);
  }
  if (!whole) {
    return;
  }
  if (::rename(handle_->replacement.c_str(), handle_->target.c_str()) != 0) {
    handle_->Fail(errno);
  }
  handle_->replacement.clear();
  FlushFolder(handle_->target);
}

bool PathExists(const text::FilePath& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

bool FileExists(const text::FilePath& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool SamePath(const text::FilePath& a, const text::FilePath& b) {
  return Absolute(a) == Absolute(b);
}

text::FilePath AbsolutePath(const text::FilePath& path) {
  return text::FilePath(Absolute(path).native());
}

std::string PathForMessage(const text::FilePath& path) {
  return AbsoluteForMessage(path);
}

}  // namespace document
