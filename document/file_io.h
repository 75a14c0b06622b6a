#pragma once

// The one place that talks to the operating system's files. Each platform has
// its own implementation file; everything above it sees only this interface
// and the exceptions of document/save.h.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "text/file_path.h"

namespace document {

// Writes a file in pieces, so a large text never has to be held in one
// string, and so that a failure never costs the file that was there.
//
// A regular file with one name is replaced whole: the bytes go to a new file
// in the same folder, which Finish flushes to the disk and then puts in the
// old one's place in one step, with the old one's permissions (and owner,
// where the system lets us). Until then the old file is as it was, and a
// writer that fails or is dropped removes the new one. Where a new file
// would surprise the person, the file is written in place instead, as
// before: a pipe or a device, a symbolic link (its target is written), a
// file with more than one name, and a folder where no new file can be made.
//
// The constructor throws CreateFileError when the file cannot be created or
// written at all (a relative path is taken against the current directory);
// nothing has changed then. Write adds every byte once, in order; Write and
// Finish throw StreamWriteError, naming the file and the system's reason.
//
// While a writer exists, a request to end the program (SIGTERM, SIGHUP,
// SIGINT; a console's close on Windows) waits until it has finished or
// rolled back, and then ends it as it would have.
//
// A regular file is written as fast as the system takes it. Anything else (a
// pipe, a device) may take bytes as slowly as its reader likes, or never, and
// the window waits on the write; so every write to it together must be done
// within `deadline` of opening, or Write throws StreamWriteError.
class FileWriter {
 public:
  // The most one system write is given: the disk takes a megabyte at the
  // speed it takes more, and a failure or a request to end the program is
  // noticed between writes.
  static constexpr std::size_t kMostInOneWrite = std::size_t(1) << 20;

  // Long enough for a reader that is merely slow, short enough that a person
  // waiting on a frozen window would not yet give up on the program.
  static constexpr std::chrono::milliseconds kStreamDeadline{5000};

  explicit FileWriter(const text::FilePath& path,
                      std::chrono::milliseconds deadline = kStreamDeadline);
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  void Write(std::string_view bytes);
  void Finish();

  // Whether the file is being replaced whole rather than written in place.
  bool ReplacesWhole() const;

 private:
  // The system's handle of the open file; each platform's file defines it.
  struct Handle;
  std::unique_ptr<Handle> handle_;
};

// For tests of what a failing disk does: when set, it is asked before each
// system write with the number of bytes the writer has written so far, and a
// nonzero answer (an errno value on POSIX, a system error code on Windows)
// fails that write as if the system had. Empty by default.
void SetWriteFaultForTesting(std::function<int(std::uint64_t written)> fault);

// What a file on disk was at one moment, enough to tell whether another
// program has written it since: its identity, size and time of last change.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t identity = 0;
  std::uint64_t size = 0;
  std::int64_t changed = 0;  // in the system's own units
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The path as the person should read it in a message: absolute, in UTF-8.
std::string ShownPath(const text::FilePath& path);

// The file's stamp, or nothing when there is no file at path.
std::optional<FileStamp> StampOf(const text::FilePath& path);

// The largest file Open takes. The window holds a document several times
// over (a file just under 256 MB took 2 GB and minutes to open); at this
// bound it is about 1 GB, which a desktop can spare.
inline constexpr std::uint64_t kLargestOpenedFile = std::uint64_t(128) << 20;

// Reads the whole file at path (a relative path is taken against the current
// directory) and returns its bytes. Throws OpenFileError when the file cannot
// be opened or read, and at once, without waiting, when it is not a regular
// file (a folder, a named pipe, a socket or a device) or is larger than
// maxSize; nothing is read then.
std::string ReadWholeFile(const text::FilePath& path, std::uint64_t maxSize = ~std::uint64_t(0));

// The first bytes of a file, for a verdict that needs no more of it: at most
// limit bytes are read, and size is the whole file's (at least bytes.size()).
// Opens and fails as ReadWholeFile does.
struct FileStart {
  std::string bytes;
  std::uint64_t size = 0;
};
FileStart ReadFileStart(const text::FilePath& path, std::size_t limit);

// A file read a piece at a time, so a reader can hand each piece on before
// it takes the next and never holds the whole file. Opens and fails as
// ReadWholeFile does, the bound included: a file over maxSize is refused
// before anything is read, and one that grows past it while it is read
// fails then.
class FileReader {
 public:
  FileReader(const text::FilePath& path, std::uint64_t maxSize);
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  // The size the system gave when the file was opened.
  std::uint64_t Size() const { return size_; }
  // Reads up to `room` bytes into `into`; returns how many came, 0 at the
  // end. Throws OpenFileError when the system fails the read.
  std::size_t Read(char* into, std::size_t room);

 private:
  // The system's handle of the open file; each platform's file defines it.
  struct Handle;
  std::unique_ptr<Handle> handle_;
  text::FilePath path_;
  std::uint64_t size_ = 0;
  std::uint64_t read_ = 0;
  std::uint64_t maxSize_ = 0;
};

// Whether anything (a file, a folder, a device) is at path. A path the
// system cannot look at counts as free.
bool PathExists(const text::FilePath& path);

// Whether a file with contents to lose is at path (a link is followed), so
// that writing there would replace it. A folder fails the write, and a pipe
// or a device is written to, not replaced: neither counts.
bool FileExists(const text::FilePath& path);

// Whether two names lead to the same place: both made absolute against the
// current directory, "." and ".." folded away, and compared as the file
// system compares names (in any case on Windows).
bool SamePath(const text::FilePath& a, const text::FilePath& b);

// The name made absolute against the current directory, which the file
// dialogs move: a name kept for later must not depend on it.
text::FilePath AbsolutePath(const text::FilePath& path);

// The name as a message shows it: absolute, in UTF-8.
std::string PathForMessage(const text::FilePath& path);

// The system's description of an error, shortened to fit inside a sentence of
// ours: systems end theirs with a period and sometimes a line break, and the
// error box adds its own period.
inline std::string_view TrimSystemDescription(std::string_view description) {
  const std::size_t last = description.find_last_not_of(" \r\n.");
  return last == std::string_view::npos ? std::string_view{} : description.substr(0, last + 1);
}

// Throws CreateFileError with the message the error box shows: shownPath is
// the absolute path and description the system's reason, both valid UTF-8
// (a message box shows any script; only documents are in the code page).
[[noreturn]] void ThrowCreateFileError(std::string_view shownPath, std::string_view description);

// The same for OpenFileError: "Cannot open file "<path>". <description>".
[[noreturn]] void ThrowOpenFileError(std::string_view shownPath, std::string_view description);

// The same for StreamWriteError: "Stream write error. Cannot write file
// "<path>". <description>".
[[noreturn]] void ThrowStreamWriteError(std::string_view shownPath, std::string_view description);

// The reason Open gives for a file over the bound, in the program's words.
std::string TooLargeToOpen(std::uint64_t size, std::uint64_t maxSize);

}  // namespace document
