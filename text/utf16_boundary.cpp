#include "text/utf16_boundary.h"

#include <algorithm>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/cp1252.h"

namespace text {
namespace {

constexpr char16_t kNextLine = 0x0085;
constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kParagraphSeparator = 0x2029;

bool IsHighSurrogate(char16_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}

// Copies the run of ASCII units at the start of [p, end) to `out`, one byte
// each, and moves both past it. Documents are mostly ASCII, so Save spends
// its time here: sixteen units at a time where the processor allows, which
// keeps reading the text out of the window cheaper than writing it.
void CopyAsciiRun(const char16_t*& p, const char16_t* end, char*& out) {
#if defined(__SSE2__)
  const __m128i nonAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
  while (end - p >= 16) {
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
    const __m128i high = _mm_and_si128(_mm_or_si128(first, second), nonAscii);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF) {
      break;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(first, second));
    p += 16;
    out += 16;
  }
#endif
  while (p < end && *p < 0x80) {
    *out++ = static_cast<char>(*p++);
  }
}

}  // namespace

bool IsLineBreak(char16_t unit) {
  return unit == u'\r' || unit == u'\n' || unit == kNextLine || unit == kLineSeparator ||
         unit == kParagraphSeparator;
}

bool IsRepresentable(char16_t unit) {
  return !(unit >= 0xD800 && unit <= 0xDFFF) && cp1252::Representable(unit);
}

bool IsControl(char16_t unit) {
  return unit < 0x20 || unit == 0x7F;
}

std::optional<std::u16string> CleanedForInput(std::u16string_view text) {
  const bool clean = std::none_of(text.begin(), text.end(), [](char16_t u) {
    return IsLineBreak(u) || IsControl(u) || !IsRepresentable(u);
  });
  if (clean) {
    return std::nullopt;
  }
  std::u16string out(text.substr(
      0, std::size_t(std::find_if(text.begin(), text.end(), IsLineBreak) - text.begin())));
  out.erase(std::remove_if(out.begin(), out.end(), IsControl), out.end());
  cp1252::Sanitize(out);
  return out;
}

std::optional<std::u16string> CleanedForDocument(std::u16string_view text,
                                                 std::u16string_view lineBreak) {
  bool clean = true;
  for (std::size_t i = 0; i < text.size() && clean; ++i) {
    const char16_t u = text[i];
    if (IsLineBreak(u)) {
      const std::size_t length = u == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
      clean = text.substr(i, length) == lineBreak;
      i += length - 1;
    } else {
      clean = u != u'\0' && IsRepresentable(u);
    }
  }
  if (clean) {
    return std::nullopt;
  }
  std::u16string out;
  out.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\0') {
      continue;
    }
    if (!IsLineBreak(text[i])) {
      out.push_back(text[i]);
      continue;
    }
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      ++i;
    }
    out += lineBreak;
  }
  cp1252::Sanitize(out);
  return out;
}

std::u16string DecodeDocument(std::string_view bytes, std::u16string_view lineBreak) {
  std::u16string text = cp1252::Decode(bytes);
  if (std::optional<std::u16string> cleaned = CleanedForDocument(text, lineBreak)) {
    return std::move(*cleaned);
  }
  return text;
}

PieceEncoder::PieceEncoder(const std::function<void(std::string_view)>& sink,
                           std::size_t expectedUnits)
    // A separator becomes two bytes, so a piece holds at most twice the
    // units it was made from.
    : sink_(sink),
      bytes_(2 * std::min(kPiece, std::max<std::size_t>(expectedUnits, 1)) + 2, '\0') {}

void PieceEncoder::Write(std::u16string_view text) {
  const char16_t* p = text.data();
  const char16_t* const end = p + text.size();
  if (pendingHigh_ != 0 && p < end) {
    // The other half of a pair that the last run ended in, or not.
    const bool pair = *p >= 0xDC00 && *p <= 0xDFFF;
    const char16_t units[2] = {pendingHigh_, *p};
    pendingHigh_ = 0;
    EncodeOne(std::u16string_view(units, pair ? 2 : 1));
    p += pair ? 1 : 0;
  }
  while (p < end) {
    if (bytes_.size() - used_ < 4) {
      Flush();
    }
    const char16_t* const stop = p + std::min((bytes_.size() - used_) / 2, std::size_t(end - p));
    char* out = bytes_.data() + used_;
    while (p < stop) {
      CopyAsciiRun(p, stop, out);
      if (p == stop) {
        break;
      }
      if (*p == kParagraphSeparator || *p == kLineSeparator) {
        *out++ = '\r';
        *out++ = '\n';
        ++p;
        continue;
      }
      if (IsHighSurrogate(*p) && p + 1 == end) {
        // Its pair may open the next run.
        pendingHigh_ = *p++;
        break;
      }
      // A pair stays together even across the end of a piece; a lone
      // surrogate and its neighbour are encoded one by one.
      const std::size_t length = IsHighSurrogate(*p) ? 2 : 1;
      used_ = std::size_t(out - bytes_.data());
      EncodeOne(std::u16string_view(p, length));
      out = bytes_.data() + used_;
      p += length;
    }
    used_ = std::size_t(out - bytes_.data());
  }
}

void PieceEncoder::Finish() {
  if (pendingHigh_ != 0) {
    const char16_t lone = pendingHigh_;
    pendingHigh_ = 0;
    EncodeOne(std::u16string_view(&lone, 1));
  }
  Flush();
}

void PieceEncoder::EncodeOne(std::u16string_view character) {
  for (const char c : cp1252::Encode(character)) {
    bytes_[used_++] = c;
  }
}

void PieceEncoder::Flush() {
  if (used_ > 0) {
    sink_(std::string_view(bytes_.data(), used_));
    used_ = 0;
  }
}

void EncodeInPieces(std::u16string_view text, const std::function<void(std::string_view)>& sink) {
  PieceEncoder encoder(sink, text.size());
  encoder.Write(text);
  encoder.Finish();
}

}  // namespace text
