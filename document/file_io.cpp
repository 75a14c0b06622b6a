#include <limits>
#include <string>
#include <string_view>

#include "document/file_io.h"
#include "document/open.h"
#include "document/save.h"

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

std::string ReadWholeFile(const text::FilePath& path) {
  return ReadFileStart(path, std::numeric_limits<std::size_t>::max()).bytes;
}

void ThrowCreateFileError(std::string_view shownPath, std::string_view description) {
  throw CreateFileError(FileFaultMessage("create", shownPath, description));
}

void ThrowOpenFileError(std::string_view shownPath, std::string_view description) {
  throw OpenFileError(FileFaultMessage("open", shownPath, description));
}

}  // namespace document
