#pragma once

// Reading a file into the document. The document holds code page 1252 text
// with CR LF line breaks and no NUL; a file's bytes become that text with
// only their line breaks changed, and the break the file used is kept
// beside it, so saving an opened file gives back its bytes.

#include <cstddef>
#include <string>
#include <string_view>

#include "document/line_break.h"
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

// A file's bytes as the document takes them: its text without any NUL byte,
// the break it is to be written with, and the NUL bytes left out.
struct FileText {
  std::string text;
  LineBreakStyle lineBreaks;
  std::size_t nulBytes = 0;
  // Where the game stops reading the file: the first NUL's byte, counted
  // from 1, and its line as the document shows the lines.
  std::size_t firstNulByte = 0;
  std::size_t firstNulLine = 0;
};

// Whether bytes are plainly not text: NUL and control bytes all through
// them, as in a picture, a program or UTF-16 text, rather than a stray one
// or a run of NULs at the end where a write was cut short.
bool PlainlyNotText(std::string_view bytes);

// The file's text, with any NUL left out (the caller asks the person
// first). Throws OpenFileError when it cannot be read or is plainly not text.
FileText ReadFileText(const text::FilePath& path);

}  // namespace document
