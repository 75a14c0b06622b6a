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

std::string ToDocumentBytes(QStringView raw) {
  // A text document holds no '\n' of its own, so it can stand for a break
  // while the code page conversion runs over the whole text in one pass.
  QString text = raw.toString();
  NormalizeBreaks(text);
  const std::string lf = ToBytes(text);
  std::string bytes;
  bytes.reserve(lf.size() + std::size_t(std::count(lf.begin(), lf.end(), '\n')));
  for (const char c : lf) {
    if (c == '\n') {
      bytes.push_back('\r');
    }
    bytes.push_back(c);
  }
  return bytes;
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
