#pragma once

// Reading a file into the document. The document holds code page 1252 text
// with CR LF line breaks and no NUL; a file's bytes become that text with
// only their line breaks changed, so saving an opened file gives back its
// bytes whenever its line breaks were CR LF already.

#include <cstddef>
#include <string>
#include <string_view>

#include "document/save.h"
#include "text/file_path.h"

namespace document {

// The file could not be opened or read; the document stays as it was.
class OpenFileError : public FileError {
 public:
  using FileError::FileError;
};

// The file holds a NUL byte, which the text area cannot hold. byte is its
// 1-based place in the file, which the message names too.
class NulByteError : public FileError {
 public:
  explicit NulByteError(std::size_t byte);
  std::size_t byte() const { return byte_; }

 private:
  std::size_t byte_;
};

// The document text for a file's bytes: LF, CR and CR LF each become CR LF,
// and every other byte stays. Throws NulByteError at the first NUL.
std::string FileBytesToText(std::string_view bytes);

// ReadWholeFile, refusing a file larger than the window can hold
// (kLargestOpenedFile), then FileBytesToText.
std::string OpenDocumentText(const text::FilePath& path);

}  // namespace document
