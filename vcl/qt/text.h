#pragma once

// The text boundary: our code page 1252 bytes on one side, Qt's UTF-16 on
// the other. Documents use CR LF; Qt's text document uses paragraph breaks.

#include <QString>
#include <functional>
#include <string>
#include <string_view>

namespace vcl::qt {

QString FromBytes(std::string_view bytes);
std::string ToBytes(QStringView text);

// Bytes with CR LF, CR or LF breaks, as text with '\n' breaks for Qt.
QString FromDocumentBytes(std::string_view bytes);
// Qt's raw document text (paragraph and line separators) as CR LF bytes,
// handed to `sink` in pieces of bounded size.
void ToDocumentBytes(QStringView raw, const std::function<void(std::string_view)>& sink);

// Replaces what the code page cannot hold with '?'; true when anything changed.
bool SanitizeInPlace(QString& text);
// Turns every kind of line break into '\n'.
void NormalizeBreaks(QString& text);

}  // namespace vcl::qt
