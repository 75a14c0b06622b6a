#pragma once

// Writing the document to the file the person chose. Save and Export differ
// only in the extension they append and in what they do to Modified.

#include <optional>
#include <string>

#include "document/arena_document.h"
#include "document/file_io.h"
#include "text/failure.h"
#include "text/file_path.h"

namespace document {

// A file could not be written. what() is the program's own message in UTF-8,
// ready to be shown to the person (the error box adds the final period).
class FileError : public text::Failure {
 public:
  using Failure::Failure;
};

// The file could not be created or opened for writing; nothing was written.
class CreateFileError : public FileError {
 public:
  using FileError::FileError;
};

// The system took fewer bytes than the text holds, or could not put the new
// file in place. A file replaced whole is as it was; one written in place
// may be partly written. what() names the file and the system's reason.
class StreamWriteError : public FileError {
 public:
  using FileError::FileError;
};

// Writes the document's bytes, with its own line break (ReadSavedBytes), to
// chosenName + ".arena" (always appended, whatever the name ends in) and clears Modified once the
// write has succeeded. The name is the system's own: bytes on Linux, UTF-16 on Windows, taken as
// they are.
void SaveDocument(ArenaDocument& doc, const text::FilePath& chosenName);

// Writes the same bytes to chosenName + ".txt"; Modified is left alone.
void ExportDocument(const ArenaDocument& doc, const text::FilePath& chosenName);

// The file the document was opened from or last saved to, as it was on disk
// then, so that Save can tell when another program has written it since and
// ask before replacing that program's work.
class DiskFile {
 public:
  // After the document was read from or written to path.
  void Remember(const text::FilePath& path);
  // The document belongs to no file any more.
  void Forget();
  // Whether path names the remembered file (by name, or as the same file on
  // disk) and that file is no longer as it was: written, replaced or gone.
  bool ChangedOnDisk(const text::FilePath& path) const;
  // The question to ask before replacing it, or before saving there again
  // when it is gone.
  static std::string ChangedQuestion(const text::FilePath& path);

 private:
  text::FilePath path_;
  std::optional<FileStamp> stamp_;
};

}  // namespace document
