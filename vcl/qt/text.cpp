#include "vcl/qt/text.h"

#include <algorithm>

#include "vcl/cp1252.h"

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

void ToDocumentBytes(QStringView raw, const std::function<void(std::string_view)>& sink) {
  // Slices keep the working buffers small however long the document is. A
  // text document holds no '\n' of its own, so '\n' can stand for a break
  // while the code page conversion runs over a whole slice at once.
  constexpr qsizetype kSlice = 1 << 18;
  std::u16string wide;
  std::string bytes;
  for (qsizetype start = 0; start < raw.size();) {
    qsizetype length = std::min(kSlice, raw.size() - start);
    if (raw[start + length - 1].isHighSurrogate() && start + length < raw.size()) {
      ++length;  // a pair stays together
    }
    const QStringView slice = raw.sliced(start, length);
    wide.assign(View(slice));
    for (char16_t& c : wide) {
      if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
        c = u'\n';
      }
    }
    const std::string lf = cp1252::Encode(wide);
    bytes.clear();
    for (std::size_t from = 0; from < lf.size();) {
      const std::size_t at = std::min(lf.find('\n', from), lf.size());
      bytes.append(lf, from, at - from);
      if (at < lf.size()) {
        bytes.append("\r\n");
      }
      from = at + 1;
    }
    sink(bytes);
    start += length;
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
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  for (QChar& c : text) {
    if (IsBreak(c)) {
      c = u'\n';
    }
  }
}

}  // namespace vcl::qt
