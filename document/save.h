#pragma once

// Writing the document to the file the person chose. Save and Export differ
// only in the extension they append and in what they do to Modified.

#include <stdexcept>
#include <string>

#include "document/arena_document.h"
#include "text/file_path.h"

namespace document {

// A file could not be written. what() is the program's own message in UTF-8,
// ready to be shown to the person (the error box adds the final period).
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file could not be created or opened for writing; nothing was written.
class CreateFileError : public FileError {
 public:
  using FileError::FileError;
};

// The system took fewer bytes than the text holds; the file may be partly written.
class StreamWriteError : public FileError {
 public:
  StreamWriteError() : FileError("Stream write error") {}
};

// Writes the document's bytes, with its own line break (ReadSavedBytes), to
// chosenName + ".arena" (always appended, whatever the name ends in) and clears Modified once the
// write has succeeded. The name is the system's own: bytes on Linux, UTF-16 on Windows, taken as
// they are.
void SaveDocument(ArenaDocument& doc, const text::FilePath& chosenName);

// Writes the same bytes to chosenName + ".txt"; Modified is left alone.
void ExportDocument(const ArenaDocument& doc, const text::FilePath& chosenName);

}  // namespace document
