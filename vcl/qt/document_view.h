#pragma once

// The document's text area paints a long line by the part of it that shows.
//
// The toolkit's plain text area draws a line glyph by glyph from its start,
// whatever part of it is in view, and the blinking caret repaints its line
// twice a second: one line of a megabyte kept a core busy while nobody typed.
// Lines of ordinary length are painted by the toolkit itself.

#include <QList>
#include <QPlainTextEdit>
#include <QTextLayout>

namespace vcl::qt {

class DocumentView : public QPlainTextEdit {
 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Lines longer than this many characters, their break included, are
  // painted here.
  static constexpr int kLongLine = 4096;

  void KeepCaretLineGlyphs();
  bool LongLineInView(const QRect& area) const;
  void PaintBlocks(const QRect& area);
  void PaintLongLine(QPainter& painter, const QTextLayout& layout, const QPointF& offset,
                     const QRect& area, const QList<QTextLayout::FormatRange>& selections);

  int keptLine_ = -1;
};

}  // namespace vcl::qt
