#pragma once

// The text boundary of the Qt backend: the conversions of text/cp1252.h and
// text/utf16_boundary.h on QString. Qt's text document breaks lines with
// paragraph breaks, which it takes in as '\n'.

#include <QString>
#include <QTextDocument>
#include <functional>
#include <string>
#include <string_view>

namespace vcl::qt {

QString FromBytes(std::string_view bytes);
std::string ToBytes(QStringView text);

// Document bytes as text with '\n' breaks for Qt.
QString FromDocumentBytes(std::string_view bytes);
// Qt's raw document text (paragraph and line separators) as CR LF bytes,
// handed to `sink` in pieces of bounded size.
void ToDocumentBytes(QStringView raw, const std::function<void(std::string_view)>& sink);
// The same for the whole text of a document, read where the toolkit keeps it
// (stored_text.cpp).
void ToDocumentBytes(const QTextDocument& document,
                     const std::function<void(std::string_view)>& sink);

// What an input or the document lets in of `text`, made in place; true when
// anything changed.
bool CleanForInput(QString& text);
bool CleanForDocument(QString& text);

}  // namespace vcl::qt
