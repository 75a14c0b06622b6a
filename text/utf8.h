#pragma once

// UTF-8, which a terminal, a pipe or a build script reads, made from the
// program's own texts: code page 1252 for what it keeps, and UTF-16 for file
// names on Windows.

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// A lone surrogate, which names no character, becomes U+FFFD.
std::string Utf8FromUtf16(std::u16string_view text);

std::string Utf8FromCp1252(std::string_view bytes);

// A count with a space between each group of three digits: "8 191".
std::string GroupDigits(std::size_t n);

}  // namespace text
