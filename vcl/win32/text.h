#pragma once

// The text boundary of the Win32 backend: the conversions of text/cp1252.h
// and text/utf16_boundary.h on the controls' UTF-16. Documents break lines
// with CR LF, as a multi-line EDIT does.

#include <functional>
#include <string>
#include <string_view>

namespace vcl::win32 {

std::wstring Wide(std::string_view bytes);
std::string Narrow(std::wstring_view text);
// A message's UTF-8, for a message box.
std::wstring WideFromUtf8(std::string_view utf8);

// Document bytes as text whose every break is CR LF.
std::wstring WideDocument(std::string_view bytes);
// What an input or the document lets in of `text`, made in place; true when
// anything changed.
bool CleanForInput(std::wstring& text);
bool CleanForDocument(std::wstring& text);
// The text as bytes, handed to `sink` in pieces of bounded size.
void NarrowInPieces(std::wstring_view text, const std::function<void(std::string_view)>& sink);

}  // namespace vcl::win32
