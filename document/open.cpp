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
  std::size_t i = 0;
  while (i < bytes.size()) {
    // Copies the run up to the next line break in one piece.
    const std::size_t br = bytes.find_first_of("\r\n", i);
    const std::size_t end = br == std::string_view::npos ? bytes.size() : br;
    text.append(bytes.substr(i, end - i));
    if (br == std::string_view::npos) {
      break;
    }
    text.append("\r\n");
    i = br + (bytes[br] == '\r' && br + 1 < bytes.size() && bytes[br + 1] == '\n' ? 2 : 1);
  }
  return text;
}

std::string OpenDocumentText(const text::FilePath& path) {
  return FileBytesToText(ReadWholeFile(path, kLargestOpenedFile));
}

bool PlainlyNotText(std::string_view bytes) {
  const std::size_t end = bytes.find_last_not_of('\0');
  if (end == std::string_view::npos) {
    return !bytes.empty();  // NUL bytes and nothing else
  }
  const std::string_view body = bytes.substr(0, end + 1);
  // Tab, the breaks, form feed and the old end-of-file mark turn up in text
  // files; any other control byte, NUL among them, does not.
  const auto stray = std::count_if(body.begin(), body.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != '\v' && b != 0x1A;
  });
  // A few dozen are mistakes to mend, even every control byte once; one in
  // sixteen is another kind of file (random bytes have one in ten).
  return stray > 32 && std::size_t(stray) * 16 > body.size();
}

FileText ReadFileText(const text::FilePath& path) {
  std::string bytes = ReadWholeFile(path, kLargestOpenedFile);
  if (PlainlyNotText(bytes)) {
    ThrowOpenFileError(PathForMessage(path),
                       "It is not a text file: NUL and control bytes run all through it, as "
                       "in a picture or a program");
  }
  FileText file;
  const std::size_t nul = bytes.find('\0');
  if (nul != std::string::npos) {
    file.firstNulByte = nul + 1;
    file.firstNulLine = CountLineBreaks(std::string_view(bytes).substr(0, nul)).Total() + 1;
    const auto kept = std::remove(bytes.begin(), bytes.end(), '\0');
    file.nulBytes = std::size_t(bytes.end() - kept);
    bytes.erase(kept, bytes.end());
  }
  file.lineBreaks = FindLineBreaks(bytes);
  // A file saved here is CR LF throughout: its bytes are the text, and are
  // not copied.
  file.text = AllBreaksAreCrLf(bytes) ? std::move(bytes) : FileBytesToText(bytes);
  return file;
}

}  // namespace document
