#include "vcl/keyboard_layout.h"

#include <string_view>

namespace vcl::keyboard {
namespace {

// The three letter rows: the X key code of each row's first key, the US
// letters on it and the Russian letters on the same keys, left to right.
struct Row {
  std::uint32_t firstCode;
  std::string_view us;
  std::u16string_view russian;
};
constexpr Row kRows[] = {
    {24, "QWERTYUIOP", u"\u0439\u0446\u0443\u043a\u0435\u043d\u0433\u0448\u0449\u0437"},
    {38, "ASDFGHJKL", u"\u0444\u044b\u0432\u0430\u043f\u0440\u043e\u043b\u0434"},
    {52, "ZXCVBNM", u"\u044f\u0447\u0441\u043c\u0438\u0442\u044c"},
};

char16_t Lower(char16_t c) {
  if (c >= u'A' && c <= u'Z') {
    return char16_t(c + 0x20);
  }
  if (c >= 0x0410 && c <= 0x042F) {  // the Russian capitals
    return char16_t(c + 0x20);
  }
  return c;
}

char16_t Upper(char16_t c) {
  return c >= u'a' && c <= u'z' ? char16_t(c - 0x20) : c;
}

}  // namespace

char UsLetterOfXKeyCode(std::uint32_t code) {
  for (const Row& row : kRows) {
    if (code >= row.firstCode && code < row.firstCode + row.us.size()) {
      return row.us[code - row.firstCode];
    }
  }
  return 0;
}

std::uint32_t XKeyCodeOfLetter(char16_t letter) {
  const char16_t upper = Upper(Lower(letter));
  const char16_t lower = Lower(letter);
  for (const Row& row : kRows) {
    for (std::size_t at = 0; at < row.us.size(); ++at) {
      if (char16_t(row.us[at]) == upper || row.russian[at] == lower) {
        return row.firstCode + std::uint32_t(at);
      }
    }
  }
  return 0;
}

char UsLetterOfRussianLetter(char16_t letter) {
  const char16_t lower = Lower(letter);
  for (const Row& row : kRows) {
    if (const std::size_t at = row.russian.find(lower); at != std::u16string_view::npos) {
      return row.us[at];
    }
  }
  return 0;
}

}  // namespace vcl::keyboard
