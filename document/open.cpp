#include "document/open.h"

#include <algorithm>
#include <utility>

#include "document/file_io.h"
#include "text/utf8.h"

namespace document {

NulByteError::NulByteError(std::size_t byte)
    : FileError("The file holds a NUL byte at byte " + text::GroupDigits(byte) +
                " (counting from 1), which the document cannot hold"),
      byte_(byte) {}

namespace {

// Whether every line break is CR LF already, as in a file this program
// saved: then the bytes are the text as they are. Counting and finding a
// byte are the library's fast loops, so this costs little next to copying.
bool AllBreaksAreCrLf(std::string_view bytes) {
  const auto carriageReturns = std::count(bytes.begin(), bytes.end(), '\r');
  std::ptrdiff_t pairs = 0;
  for (std::size_t lf = bytes.find('\n'); lf != std::string_view::npos;
       lf = bytes.find('\n', lf + 1)) {
    if (lf == 0 || bytes[lf - 1] != '\r') {
      return false;
    }
    ++pairs;
  }
  return pairs == carriageReturns;
}

// Appends bytes without NUL to out with every break made CR LF, counting
// each kind. A CR that ends the bytes waits in crWaiting for the next ones,
// whose first LF makes one break with it.
void AppendWithCrLf(std::string_view bytes, std::string& out, LineBreakCounts& breaks,
                    bool& crWaiting) {
  std::size_t i = 0;
  if (crWaiting && !bytes.empty()) {
    crWaiting = false;
    out += "\r\n";
    if (bytes.front() == '\n') {
      ++breaks.crLf;
      i = 1;
    } else {
      ++breaks.cr;
    }
  }
  while (i < bytes.size()) {
    // Copies the run up to the next line break in one piece.
    const std::size_t br = bytes.find_first_of("\r\n", i);
    const std::size_t end = br == std::string_view::npos ? bytes.size() : br;
    out.append(bytes.substr(i, end - i));
    if (br == std::string_view::npos) {
      break;
    }
    if (bytes[br] == '\r' && br + 1 == bytes.size()) {
      crWaiting = true;
      break;
    }
    out += "\r\n";
    if (bytes[br] == '\n') {
      ++breaks.lf;
      i = br + 1;
    } else if (bytes[br + 1] == '\n') {
      ++breaks.crLf;
      i = br + 2;
    } else {
      ++breaks.cr;
      i = br + 1;
    }
  }
}

}  // namespace

std::string FileBytesToText(std::string_view bytes) {
  const std::size_t nul = bytes.find('\0');
  if (nul != std::string_view::npos) {
    throw NulByteError(nul + 1);
  }
  if (AllBreaksAreCrLf(bytes)) {
    return std::string(bytes);
  }
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 16);
  LineBreakCounts breaks;
  bool crWaiting = false;
  AppendWithCrLf(bytes, text, breaks, crWaiting);
  if (crWaiting) {
    text += "\r\n";
  }
  return text;
}

std::string OpenDocumentText(const text::FilePath& path) {
  return FileBytesToText(ReadWholeFile(path, kLargestOpenedFile));
}

namespace {

// Tab, the breaks, form feed and the old end-of-file mark turn up in text
// files; any other control byte, NUL among them, does not.
bool StrayControl(unsigned char b) {
  return b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != '\v' && b != 0x1A;
}

constexpr std::string_view kNotText =
    "It is not a text file: NUL and control bytes run all through it, as in a picture or a "
    "program";

}  // namespace

void FileLoader::ControlBytes::Add(std::string_view bytes) {
  total += bytes.size();
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    stray += StrayControl(b);
    trailingNuls = b == 0 ? trailingNuls + 1 : 0;
  }
}

// A run of NULs at the end is where a write was cut short, not part of what
// the file holds.
bool FileLoader::ControlBytes::PlainlyNotText() const {
  const std::uint64_t body = total - trailingNuls;
  if (body == 0) {
    return total != 0;  // NUL bytes and nothing else
  }
  const std::uint64_t inBody = stray - trailingNuls;
  // A few dozen are mistakes to mend, even every control byte once; one in
  // sixteen is another kind of file (random bytes have one in ten).
  return inBody > 32 && inBody * 16 > body;
}

bool PlainlyNotText(std::string_view bytes) {
  FileLoader::ControlBytes controls;
  controls.Add(bytes);
  return controls.PlainlyNotText();
}

FileLoader::FileLoader(const text::FilePath& path)
    : path_(path), reader_(path, kLargestOpenedFile), buffer_(kPiece, '\0') {}

bool FileLoader::Next(std::string& text) {
  text.clear();
  if (ended_) {
    return false;
  }
  std::size_t got = reader_.Read(buffer_.data(), buffer_.size());
  if (got == 0) {
    ended_ = true;
    if (!carriageReturnWaiting_) {
      return false;
    }
    carriageReturnWaiting_ = false;
    ++breaks_.cr;
    text = "\r\n";
    return true;
  }
  const std::string_view bytes(buffer_.data(), got);
  controls_.Add(bytes);
  const std::size_t nul = bytes.find('\0');
  if (nul == std::string_view::npos) {
    AppendWithCrLf(bytes, text, breaks_, carriageReturnWaiting_);
  } else {
    const auto kept = std::remove(buffer_.begin() + std::ptrdiff_t(nul),
                                  buffer_.begin() + std::ptrdiff_t(got), '\0');
    const std::size_t removed = got - std::size_t(kept - buffer_.begin());
    AppendWithCrLf(bytes.substr(0, nul), text, breaks_, carriageReturnWaiting_);
    if (nulBytes_ == 0) {
      firstNulByte_ = std::size_t(done_) + nul + 1;
      // A CR just before the NUL ends a line, whatever follows it.
      firstNulLine_ = breaks_.Total() + (carriageReturnWaiting_ ? 1 : 0) + 1;
    }
    nulBytes_ += removed;
    AppendWithCrLf(std::string_view(buffer_.data() + nul, got - removed - nul), text, breaks_,
                   carriageReturnWaiting_);
  }
  done_ += got;
  return true;
}

FileText FileLoader::Finish() const {
  if (controls_.PlainlyNotText()) {
    ThrowOpenFileError(PathForMessage(path_), kNotText);
  }
  FileText file;
  file.lineBreaks = LineBreakStyleOf(breaks_);
  file.nulBytes = nulBytes_;
  file.firstNulByte = firstNulByte_;
  file.firstNulLine = firstNulLine_;
  return file;
}

FileText ReadFileText(const text::FilePath& path) {
  FileLoader loader(path);
  std::string text;
  text.reserve(std::size_t(loader.Size() + loader.Size() / 16));
  std::string piece;
  while (loader.Next(piece)) {
    text += piece;
  }
  FileText file = loader.Finish();
  file.text = std::move(text);
  return file;
}

}  // namespace document
