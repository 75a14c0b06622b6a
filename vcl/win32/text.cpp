/*
 * Carries text between the program's byte strings and the UTF-16 wide strings of the Windows API.
 * The conversions themselves belong to the cp1252 and text functions; the code here only changes
 * the character type on the way in and out. Input is viewed in place, results are copied into a
 * new wide string.
 */
#include "vcl/win32/text.h"

#include <optional>

#include "text/cp1252.h"
#include "text/utf16_boundary.h"
#include "text/utf8.h"

namespace vcl::win32 {
namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "the Windows API speaks UTF-16");

// Borrows the characters, so the view must not outlive `text`.
std::u16string_view View(std::wstring_view text) {
  return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

std::wstring ToWide(std::u16string_view text) {
  return {reinterpret_cast<const wchar_t*>(text.data()), text.size()};
}

// An empty optional means nothing needed cleaning: `text` stays untouched and the caller gets
// false.
bool Replace(std::wstring& text, const std::optional<std::u16string>& cleaned) {
  if (!cleaned) {
    return false;
  }
  text = ToWide(*cleaned);
  return true;
}

}  // namespace

std::wstring Wide(std::string_view bytes) {
  return ToWide(cp1252::Decode(bytes));
}

std::string Narrow(std::wstring_view text) {
  return cp1252::Encode(View(text));
}

std::wstring WideFromUtf8(std::string_view utf8) {
  return ToWide(text::Utf8ToUtf16(utf8));
}

std::wstring WideDocument(std::string_view bytes) {
  return ToWide(text::DecodeDocument(bytes, u"\r\n"));
}

bool CleanForInput(std::wstring& text) {
  return Replace(text, text::CleanedForInput(View(text)));
}

bool CleanForDocument(std::wstring& text) {
  return Replace(text, text::CleanedForDocument(View(text), u"\r\n"));
}

void NarrowInPieces(std::wstring_view text, const std::function<void(std::string_view)>& sink) {
  text::EncodeInPieces(View(text), sink);
}

}  // namespace vcl::win32
