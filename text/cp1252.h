#pragma once

// Windows code page 1252, the single-byte encoding every text of the program
// is kept in. The widgets work in UTF-16, so text crosses between the two here.

#include <string>
#include <string_view>

namespace cp1252 {

// The five bytes the code page leaves undefined decode to the C1 control with
// the same number, as the Windows converter does, so every byte round-trips.
char16_t DecodeByte(unsigned char b);

// One UTF-16 unit per byte: the result has the length of the input.
std::u16string Decode(std::string_view bytes);

// One byte per character. A character outside the code page becomes '?'; a
// surrogate pair is one character and so gives a single '?', and so does a
// lone surrogate.
std::string Encode(std::u16string_view text);

bool Representable(char32_t c);

// Replaces in place every character that Encode would turn into '?' by '?'
// (a surrogate pair shrinks to one unit), so that what a widget shows is what
// will be saved. Returns whether anything changed; allocates nothing when not.
bool Sanitize(std::u16string& text);

// Letters are the characters the code page has as letters; the upper-case form
// stays inside the code page, so a letter without an upper-case partner there
// (such as the sharp s) is its own upper-case form.
bool IsLetter(unsigned char b);
bool IsDigit(unsigned char b);
unsigned char ToUpper(unsigned char b);

}  // namespace cp1252
