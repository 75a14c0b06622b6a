#pragma once

// The one place that talks to the operating system's files. Each platform has
// its own implementation file; everything above it sees only this interface
// and the exceptions of document/save.h.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "text/file_path.h"

namespace document {

// Writes a file in pieces, so a large text never has to be held in one
// string. The constructor creates the file at path, or empties it when it
// exists (a relative path is taken against the current directory), and throws
// CreateFileError when it cannot; nothing is written then. Write adds every
// byte once, in order, and Finish closes the file; both throw
// StreamWriteError when the system does not take all bytes or fails to close
// the file. A writer dropped before Finish closes the file without reporting.
//
// A regular file is written as fast as the system takes it. Anything else (a
// pipe, a device) may take bytes as slowly as its reader likes, or never, and
// the window waits on the write; so every write to it together must be done
// within `deadline` of opening, or Write throws StreamWriteError.
class FileWriter {
 public:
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

 private:
  // The system's handle of the open file; each platform's file defines it.
  struct Handle;
  std::unique_ptr<Handle> handle_;
};

// Reads the whole file at path (a relative path is taken against the current
// directory) and returns its bytes. Throws OpenFileError when the file cannot
// be opened or read, and at once, without waiting, when it is not a regular
// file: a folder, a named pipe, a socket or a device.
std::string ReadWholeFile(const text::FilePath& path);

// The first bytes of a file, for a verdict that needs no more of it: at most
// limit bytes are read, and size is the whole file's (at least bytes.size()).
// Opens and fails as ReadWholeFile does.
struct FileStart {
  std::string bytes;
  std::uint64_t size = 0;
};
FileStart ReadFileStart(const text::FilePath& path, std::size_t limit);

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

}  // namespace document
