/*
 * Lists folders and opens files for reads at any offset through POSIX calls. A folder or file that
 * cannot be opened gives a false or null result with a sentence in error, while a folder entry
 * that cannot be examined is left out silently. An opened file becomes an object that owns its
 * descriptor and closes it when destroyed.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "document/file_io.h"
#include "document/folder_walk.h"

namespace document {
namespace {

std::string Reason(int error) {
  return std::string(TrimSystemDescription(std::generic_category().message(error)));
}

class PosixFile : public arena::RandomAccess {
 public:
  PosixFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  ~PosixFile() override { close(fd_); }
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  std::uint64_t Size() const override { return size_; }

  // pread takes its position as an argument, so calls share no offset and may come in any order.
  // End of file and a read error both end the loop, so a result shorter than length is the only
  // sign of either.
  std::string Read(std::uint64_t offset, std::size_t length) override {
    std::string bytes(length, '\0');
    std::size_t got = 0;
    while (got < length) {
      const ssize_t n =
          pread(fd_, bytes.data() + got, length - got, static_cast<off_t>(offset + got));
      if (n < 0 && errno == EINTR) {
        continue;
      }
      if (n <= 0) {
        break;
      }
      got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
  }

 private:
  int fd_;
  std::uint64_t size_;
};

}  // namespace

bool ListFolder(const text::FilePath& folder, std::vector<FolderEntry>& entries,
                std::string& error) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) {
    error = Reason(errno);
    return false;
  }
  const int dirFd = dirfd(dir);
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") {
      continue;
    }
    struct stat status {};
    // Looked up relative to the open folder, with links followed: a link counts as its target, and
    // a dangling one is skipped.
    if (fstatat(dirFd, entry->d_name, &status, 0) != 0) {
      continue;
    }
    if (S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)) {
      entries.push_back({name, S_ISDIR(status.st_mode)});
    }
  }
  closedir(dir);
  return true;
}

bool IsFolder(const text::FilePath& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::unique_ptr<arena::RandomAccess> OpenRandomAccess(const text::FilePath& path,
                                                      std::string& error) {
  // Without O_NONBLOCK, opening a FIFO would wait for a writer. The type is then checked on the
  // descriptor, so it is that of the file actually opened.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = Reason(errno);
    return nullptr;
  }
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    error = "it is not a regular file";
    close(fd);
    return nullptr;
  }
  return std::make_unique<PosixFile>(fd, static_cast<std::uint64_t>(status.st_size));
}

}  // namespace document
