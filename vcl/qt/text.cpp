#include "vcl/qt/text.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/cp1252.h"

namespace vcl::qt {
namespace {

std::u16string_view View(QStringView text) {
  return {text.utf16(), std::size_t(text.size())};
}

bool IsBreak(QChar c) {
  return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

}  // namespace

QString FromBytes(std::string_view bytes) {
  const std::u16string wide = cp1252::Decode(bytes);
  return QString(reinterpret_cast<const QChar*>(wide.data()), qsizetype(wide.size()));
}

std::string ToBytes(QStringView text) {
  return cp1252::Encode(View(text));
}

QString FromDocumentBytes(std::string_view bytes) {
  QString text = FromBytes(bytes);
  NormalizeBreaks(text);
  return text;
}

namespace {

// Length of the run of ASCII units at the start of [from, end). Documents are
// mostly ASCII, so Save spends its time here: eight units at a time where the
// processor allows.
std::size_t AsciiRun(const char16_t* from, const char16_t* end) {
  const char16_t* p = from;
#if defined(__SSE2__)
  const __m128i nonAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
  while (end - p >= 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i high = _mm_and_si128(units, nonAscii);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF) {
      break;
    }
    p += 8;
  }
#endif
  while (p < end && *p < 0x80) {
    ++p;
  }
  return std::size_t(p - from);
}

}  // namespace

void ToDocumentBytes(QStringView raw, const std::function<void(std::string_view)>& sink) {
  // The bytes go out in pieces of bounded size, so no second copy of a large
  // document is ever built. A break becomes two bytes, so a piece holds at
  // most twice the units it was made from.
  constexpr std::size_t kPiece = std::size_t(1) << 18;
  std::string bytes(2 * std::min<std::size_t>(kPiece, std::size_t(raw.size())) + 2, '\0');
  const char16_t* p = raw.utf16();
  const char16_t* const end = p + raw.size();
  while (p < end) {
    const char16_t* const stop = p + std::min<std::size_t>(kPiece, std::size_t(end - p));
    char* out = bytes.data();
    while (p < stop) {
      const std::size_t run = AsciiRun(p, stop);
      for (std::size_t i = 0; i < run; ++i) {
        out[i] = static_cast<char>(p[i]);
      }
      out += run;
      p += run;
      if (p == stop) {
        break;
      }
      if (*p == QChar::ParagraphSeparator || *p == QChar::LineSeparator) {
        *out++ = '\r';
        *out++ = '\n';
        ++p;
        continue;
      }
      // A pair stays together even across the end of a piece; a lone
      // surrogate and its neighbour are encoded one by one.
      const std::size_t length = QChar::isHighSurrogate(*p) && p + 1 < end ? 2 : 1;
      const std::string encoded = cp1252::Encode(std::u16string_view(p, length));
      for (const char c : encoded) {
        *out++ = c;
      }
      p += length;
    }
    sink(std::string_view(bytes.data(), std::size_t(out - bytes.data())));
  }
}

bool SanitizeInPlace(QString& text) {
  for (const QChar c : std::as_const(text)) {
    if (!cp1252::Representable(c.unicode()) || c.isSurrogate()) {
      std::u16string wide(View(text));
      cp1252::Sanitize(wide);
      text = QString(reinterpret_cast<const QChar*>(wide.data()), qsizetype(wide.size()));
      return true;
    }
  }
  return false;
}

void NormalizeBreaks(QString& text) {
  if (std::none_of(text.cbegin(), text.cend(), IsBreak)) {
    return;
  }
  // One pass: a CR LF pair shrinks to one '\n', every other break becomes one.
  QChar* out = text.data();
  const QChar* in = text.constData();
  const QChar* const end = in + text.size();
  while (in < end) {
    if (*in == u'\r' && in + 1 < end && in[1] == u'\n') {
      ++in;
    }
    *out++ = IsBreak(*in) ? QChar(u'\n') : *in;
    ++in;
  }
  text.truncate(out - text.constData());
}

}  // namespace vcl::qt
