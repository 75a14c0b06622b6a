/*
 * Converts between QString and code page bytes, lending Qt's text as a view to the cp1252 and text
 * functions and copying their results back into a QString. The cleaning functions change their
 * argument in place.
 */
#include "vcl/qt/text.h"

#include <optional>

#include "text/cp1252.h"
#include "text/utf16_boundary.h"

namespace vcl::qt {
namespace {

std::u16string_view View(QStringView text) {
  return {text.utf16(), std::size_t(text.size())};
}

QString ToQ(std::u16string_view text) {
  // The characters are copied, so the argument may view a temporary.
  return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

bool Replace(QString& text, const std::optional<std::u16string>& cleaned) {
  // An empty optional means there was nothing to clean, so the text is left untouched.
  if (!cleaned) {
    return false;
  }
  text = ToQ(*cleaned);
  return true;
}

}  // namespace

QString FromBytes(std::string_view bytes) {
  return ToQ(cp1252::Decode(bytes));
}

std::string ToBytes(QStringView text) {
  return cp1252::Encode(View(text));
}

QString FromDocumentBytes(std::string_view bytes) {
  return ToQ(text::DecodeDocument(bytes, u"\n"));
}

void ToDocumentBytes(QStringView raw, const std::function<void(std::string_view)>& sink) {
  text::EncodeInPieces(View(raw), sink);
}

bool CleanForInput(QString& text) {
  return Replace(text, text::CleanedForInput(View(text)));
}

bool CleanForDocument(QString& text) {
  return Replace(text, text::CleanedForDocument(View(text), u"\n"));
}

}  // namespace vcl::qt
