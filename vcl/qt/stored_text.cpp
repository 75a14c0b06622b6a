// Reading a document's text where the toolkit keeps it. The public way,
// QTextDocument::toRawText, builds a copy of the whole text first: at 100 MB
// that is 200 MB of fresh memory, and most of what Save costs. The toolkit
// keeps the text as one buffer and a tree of runs into it, in document
// order; walking the runs hands the text on with no copy of it at all.

#include <private/qtextdocument_p.h>

#include <QTextDocument>
#include <QtGlobal>
#include <algorithm>
#include <cstring>

#include "text/utf16_boundary.h"
#include "vcl/qt/text.h"

// The toolkit's private storage may change in any release, with no notice.
// This reading of it was written against 6.4: check it again against the
// new headers before moving this bound.
static_assert(QT_VERSION >= QT_VERSION_CHECK(6, 4, 0) && QT_VERSION < QT_VERSION_CHECK(6, 5, 0),
              "vcl/qt/stored_text.cpp reads QTextDocument's private storage; "
              "check it against this Qt version's qtextdocument_p.h and qfragmentmap_p.h");

namespace vcl::qt {

void ToDocumentBytes(const QTextDocument& document,
                     const std::function<void(std::string_view)>& sink) {
  // Built against other headers than the library that runs (the library
  // was updated beneath the program): the storage may be laid out
  // otherwise, so take the public way.
  if (std::strcmp(qVersion(), QT_VERSION_STR) != 0) {
    ToDocumentBytes(document.toRawText(), sink);
    return;
  }
  const QTextDocumentPrivate* stored = QTextDocumentPrivate::get(&document);
  const QString buffer = stored->buffer();  // shared, not copied
  const auto* units = reinterpret_cast<const char16_t*>(buffer.utf16());
  // Every document ends in a paragraph break of its own, which is no text.
  std::size_t left = std::size_t(std::max(stored->length() - 1, 0));
  text::PieceEncoder encoder(sink, left);
  // Runs that follow one another in the buffer too (a text loaded and not
  // edited is one such stretch) go to the encoder together.
  std::size_t from = 0;
  std::size_t to = 0;
  for (auto run = stored->begin(); run != stored->end() && left > 0; ++run) {
    const std::size_t size = std::min<std::size_t>(run->size_array[0], left);
    const auto at = std::size_t(run->stringPosition);
    left -= size;
    if (at != to) {
      encoder.Write(std::u16string_view(units + from, to - from));
      from = at;
      to = at;
    }
    to += size;
  }
  encoder.Write(std::u16string_view(units + from, to - from));
  encoder.Finish();
}

}  // namespace vcl::qt
