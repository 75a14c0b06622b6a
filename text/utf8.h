#pragma once

// UTF-8, the encoding of what a message box shows and of what the command
// line prints: messages are built from file names and the system's own
// descriptions, which may be in any script, while documents and inputs stay
// in code page 1252.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace text {

// Each stretch of bytes that is not valid UTF-8 (the longest start of a
// sequence that could still have been valid, or else a single byte) becomes
// one U+FFFD, as file names on Linux are UTF-8 as a rule but need not be.
std::u16string Utf8ToUtf16(std::string_view bytes);

// A lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// The bytes with every invalid stretch replaced by U+FFFD, so that what a
// message holds is always valid UTF-8.
std::string ValidUtf8(std::string_view bytes);

std::string Utf8FromCp1252(std::string_view bytes);

// A count with a space between each group of three digits: "8 191".
std::string GroupDigits(std::size_t n);

// A number in upper-case hexadecimal, at least `width` digits long: "3002".
// Written by hand, since the runtime's printf family would more than double
// what the Windows program carries of the runtime.
std::string HexDigits(std::uint64_t n, int width);

}  // namespace text
