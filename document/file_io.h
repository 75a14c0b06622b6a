#pragma once

// The one place that talks to the operating system's files. Each platform has
// its own implementation file; everything above it sees only this interface
// and the exceptions of document/save.h.

#include <string>
#include <string_view>

namespace document {

// Writes a file in pieces, so a large text never has to be held in one
// string. The constructor creates the file at path, or empties it when it
// exists (a relative path is taken against the current directory), and throws
// CreateFileError when it cannot; nothing is written then. Write adds every
// byte once, in order, and Finish closes the file; both throw
// StreamWriteError when the system does not take all bytes or fails to close
// the file. A writer dropped before Finish closes the file without reporting.
class FileWriter {
 public:
  explicit FileWriter(const std::string& path);
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  void Write(std::string_view bytes);
  void Finish();

 private:
  int fd_ = -1;
};

// The system's description of an error, shortened to fit inside a sentence of
// ours: systems end theirs with a period and sometimes a line break, and the
// error box adds its own period.
inline std::string_view TrimSystemDescription(std::string_view description) {
  const std::size_t last = description.find_last_not_of(" \r\n.");
  return last == std::string_view::npos ? std::string_view{} : description.substr(0, last + 1);
}

}  // namespace document
