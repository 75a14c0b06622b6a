#include <cstdint>
#include <string>
#include <string_view>

#include "document/file_io.h"
#include "document/open.h"
#include "document/save.h"
#include "text/cp1252.h"

namespace document {
namespace {

// How many continuation bytes follow a lead byte, and the range the first of
// them must lie in so that the sequence is neither overlong, a surrogate nor
// above U+10FFFF. A length of -1 marks a byte that cannot start a sequence.
struct Lead {
  int continuations;
  unsigned char low;
  unsigned char high;
};

Lead LeadOf(unsigned char b) {
  if (b < 0x80)
    return {0, 0, 0};
  if (b >= 0xC2 && b <= 0xDF)
    return {1, 0x80, 0xBF};
  if (b == 0xE0)
    return {2, 0xA0, 0xBF};
  if (b == 0xED)
    return {2, 0x80, 0x9F};
  if (b >= 0xE1 && b <= 0xEF)
    return {2, 0x80, 0xBF};
  if (b == 0xF0)
    return {3, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3)
    return {3, 0x80, 0xBF};
  if (b == 0xF4)
    return {3, 0x80, 0x8F};
  return {-1, 0, 0};
}

}  // namespace

std::string Utf8ToCp1252(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const Lead shape = LeadOf(lead);
    ++i;
    if (shape.continuations < 0) {
      text.push_back(u'?');
      continue;
    }
    char32_t c = shape.continuations == 0 ? lead : lead & (0x3F >> shape.continuations);
    bool complete = true;
    for (int n = 0; n < shape.continuations; ++n) {
      const unsigned char low = n == 0 ? shape.low : 0x80;
      const unsigned char high = n == 0 ? shape.high : 0xBF;
      if (i >= bytes.size() || static_cast<unsigned char>(bytes[i]) < low ||
          static_cast<unsigned char>(bytes[i]) > high) {
        complete = false;
        break;
      }
      c = (c << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
      ++i;
    }
    if (!complete) {
      text.push_back(u'?');
    } else if (c >= 0x10000) {
      // Beyond the code page in any case; Encode turns the pair into one '?'.
      c -= 0x10000;
      text.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      text.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      text.push_back(static_cast<char16_t>(c));
    }
  }
  return cp1252::Encode(text);
}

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

void ThrowCreateFileError(std::string_view shownPath, std::string_view description) {
  throw CreateFileError(FileFaultMessage("create", shownPath, description));
}

void ThrowOpenFileError(std::string_view shownPath, std::string_view description) {
  throw OpenFileError(FileFaultMessage("open", shownPath, description));
}

}  // namespace document
