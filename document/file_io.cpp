#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "document/file_io.h"
#include "document/open.h"
#include "document/save.h"
#include "text/utf8.h"

namespace document {

namespace {

// "Cannot <action> file "<path>". <description>", which the error box ends
// with a period.
std::string FileFaultMessage(std::string_view action, std::string_view shownPath,
                             std::string_view description) {
  std::string message = "Cannot ";
  message.append(action);
  message.append(" file \"");
  message.append(shownPath);
  message.append("\". ");
  message.append(TrimSystemDescription(description));
  return message;
}

}  // namespace

std::string ReadWholeFile(const text::FilePath& path, std::uint64_t maxSize) {
  if (maxSize >= std::numeric_limits<std::size_t>::max()) {
    return ReadFileStart(path, std::numeric_limits<std::size_t>::max()).bytes;
  }
  // Refused by the size the system gives, before any memory is taken for it
  // or a byte read; and a file that grows while it is read, by what was read.
  if (const std::optional<FileStamp> stamp = StampOf(path); stamp && stamp->size > maxSize) {
    ThrowOpenFileError(ShownPath(path), TooLargeToOpen(stamp->size, maxSize));
  }
  FileStart start = ReadFileStart(path, static_cast<std::size_t>(maxSize) + 1);
  if (start.size > maxSize) {
    ThrowOpenFileError(ShownPath(path), TooLargeToOpen(start.size, maxSize));
  }
  return std::move(start.bytes);
}

void ThrowCreateFileError(std::string_view shownPath, std::string_view description) {
  throw CreateFileError(FileFaultMessage("create", shownPath, description));
}

void ThrowOpenFileError(std::string_view shownPath, std::string_view description) {
  throw OpenFileError(FileFaultMessage("open", shownPath, description));
}

void ThrowStreamWriteError(std::string_view shownPath, std::string_view description) {
  // The specified words come first, as they always have, and the detail after.
  throw StreamWriteError("Stream write error. " +
                         FileFaultMessage("write", shownPath, description));
}

std::string TooLargeToOpen(std::uint64_t size, std::uint64_t maxSize) {
  constexpr std::uint64_t kMegabyte = std::uint64_t(1) << 20;
  return "It is " + text::GroupDigits(std::size_t((size + kMegabyte - 1) / kMegabyte)) +
         " MB, and this program opens files of up to " +
         text::GroupDigits(std::size_t(maxSize / kMegabyte)) + " MB";
}

}  // namespace document
