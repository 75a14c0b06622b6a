#pragma once

// The text boundary of the Win32 backend: code page 1252 bytes on the layer's
// side, the controls' UTF-16 on the other. Documents break lines with CR LF,
// as a multi-line EDIT does.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vcl::win32 {

std::wstring Wide(std::string_view bytes);
std::string Narrow(std::wstring_view text);

// Bytes with CR LF, CR or LF breaks, as text whose every break is CR LF.
std::wstring WideDocument(std::string_view bytes);
// Every line break (CR, LF, CR LF, U+2028, U+2029) made CR LF.
void NormalizeBreaks(std::wstring& text);
// Where the first line break of any kind stands, or npos.
std::size_t FirstBreak(std::wstring_view text);
// Replaces what the code page cannot hold with '?', a surrogate pair with
// one; true when anything changed.
bool Sanitize(std::wstring& text);
bool Representable(wchar_t unit);
// The text as bytes, handed to `sink` in pieces of bounded size.
void NarrowInPieces(std::wstring_view text, const std::function<void(std::string_view)>& sink);

}  // namespace vcl::win32
