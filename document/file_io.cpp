#include <string>
#include <string_view>

#include "document/file_io.h"
#include "document/save.h"

namespace document {

void ThrowCreateFileError(std::string_view shownPath, std::string_view description) {
  std::string message = "Cannot create file \"";
  message.append(shownPath);
  message.append("\". ");
  message.append(TrimSystemDescription(description));
  throw CreateFileError(message);
}

}  // namespace document
