#include "vcl/win32/text.h"

#include <algorithm>

#include "text/cp1252.h"

namespace vcl::win32 {
namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "the Windows API speaks UTF-16");

std::u16string_view View(std::wstring_view text) {
  return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

bool IsBreak(wchar_t c) {
  return c == L'\r' || c == L'\n' || c == L'\x2028' || c == L'\x2029';
}

}  // namespace

std::wstring Wide(std::string_view bytes) {
  const std::u16string text = cp1252::Decode(bytes);
  return {reinterpret_cast<const wchar_t*>(text.data()), text.size()};
}

std::string Narrow(std::wstring_view text) {
  return cp1252::Encode(View(text));
}

std::wstring WideDocument(std::string_view bytes) {
  std::wstring text = Wide(bytes);
  NormalizeBreaks(text);
  return text;
}

void NormalizeBreaks(std::wstring& text) {
  // Only a lone CR, a lone LF or a separator needs work; CR LF stays.
  bool clean = true;
  for (std::size_t i = 0; i < text.size() && clean; ++i) {
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') {
      ++i;
    } else if (IsBreak(text[i])) {
      clean = false;
    }
  }
  if (clean) {
    return;
  }
  std::wstring out;
  out.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsBreak(text[i])) {
      out.push_back(text[i]);
      continue;
    }
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') {
      ++i;
    }
    out += L"\r\n";
  }
  text.swap(out);
}

std::size_t FirstBreak(std::wstring_view text) {
  const auto at = std::find_if(text.begin(), text.end(), IsBreak);
  return at == text.end() ? std::wstring_view::npos : std::size_t(at - text.begin());
}

bool Representable(wchar_t unit) {
  return !(unit >= 0xD800 && unit <= 0xDFFF) && cp1252::Representable(char32_t(unit));
}

bool Sanitize(std::wstring& text) {
  if (std::all_of(text.begin(), text.end(), Representable)) {
    return false;
  }
  std::u16string units(View(text));
  cp1252::Sanitize(units);
  text.assign(reinterpret_cast<const wchar_t*>(units.data()), units.size());
  return true;
}

void NarrowInPieces(std::wstring_view text, const std::function<void(std::string_view)>& sink) {
  constexpr std::size_t kPiece = std::size_t(1) << 18;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t length = std::min(kPiece, text.size() - at);
    // A surrogate pair stays in one piece, so it becomes one '?'.
    const wchar_t last = text[at + length - 1];
    if (at + length < text.size() && last >= 0xD800 && last <= 0xDBFF) {
      ++length;
    }
    sink(cp1252::Encode(View(text.substr(at, length))));
    at += length;
  }
}

}  // namespace vcl::win32
