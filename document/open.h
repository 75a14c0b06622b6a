#pragma once

// Reading a file into the document. The document holds code page 1252 text
// with CR LF line breaks and no NUL; a file's bytes become that text with
// only their line breaks changed, and the break the file used is kept
// beside it, so saving an opened file gives back its bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "document/file_io.h"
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

// Reads a file for the document a piece at a time, so the window can answer
// the person between pieces and never holds the file's bytes beside its
// text. Each piece comes out as document text (CR LF breaks, no NUL), however
// the pieces cut the file; what needs the whole file (whether it is text at
// all, its NUL bytes, its own line break) is known at the end.
class FileLoader {
 public:
  // How much of the file one Next reads: the text area takes this much in
  // some 5 ms on a quiet machine, so a turn of the window made of whole
  // pieces stays short even when other programs take most of the processor.
  static constexpr std::size_t kPiece = std::size_t(16) << 10;

  // Opens the file; throws OpenFileError as ReadWholeFile does, refusing a
  // file over kLargestOpenedFile before anything is read.
  explicit FileLoader(const text::FilePath& path);

  // The file's size when it was opened, and how much of it has been read.
  std::uint64_t Size() const { return reader_.Size(); }
  std::uint64_t Done() const { return done_; }
  // The next piece of the text into `text`, whose storage is reused; false
  // once the whole file has been read. Throws OpenFileError when the system
  // fails a read.
  bool Next(std::string& text);
  // Once Next has said false: the file as ReadFileText gives it, its text
  // left empty. Throws OpenFileError when the file is plainly not text.
  FileText Finish() const;

 private:
  // Counts what PlainlyNotText decides by, over pieces.
  struct ControlBytes {
    std::uint64_t total = 0;
    std::uint64_t stray = 0;
    std::uint64_t trailingNuls = 0;
    void Add(std::string_view bytes);
    bool PlainlyNotText() const;
  };
  friend bool PlainlyNotText(std::string_view bytes);

  text::FilePath path_;
  FileReader reader_;
  std::string buffer_;
  std::uint64_t done_ = 0;
  bool ended_ = false;
  bool carriageReturnWaiting_ = false;
  ControlBytes controls_;
  LineBreakCounts breaks_;
  std::size_t nulBytes_ = 0;
  std::size_t firstNulByte_ = 0;
  std::size_t firstNulLine_ = 0;
};

// The file's text, with any NUL left out (the caller asks the person
// first). Throws OpenFileError when it cannot be read or is plainly not text.
FileText ReadFileText(const text::FilePath& path);

}  // namespace document
