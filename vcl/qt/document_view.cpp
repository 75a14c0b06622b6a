#include "vcl/qt/document_view.h"

#include <QAbstractTextDocumentLayout>
#include <QGlyphRun>
#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <vector>

namespace vcl::qt {
namespace {

using Ranges = QList<QTextLayout::FormatRange>;

// The parts of the chosen text that fall in a line, in the line's own
// character positions.
Ranges SelectionsIn(const QTextBlock& block,
                    const QAbstractTextDocumentLayout::PaintContext& context) {
  Ranges ranges;
  const int start = block.position();
  for (const QAbstractTextDocumentLayout::Selection& chosen : context.selections) {
    const int from = std::max(chosen.cursor.selectionStart() - start, 0);
    const int to = std::min(chosen.cursor.selectionEnd() - start, block.length());
    if (from < to) {
      ranges.append({from, to - from, chosen.format});
    }
  }
  return ranges;
}

// Where in the line the caret is drawn, or -1. While a word is being
// composed, the caret stands inside the composed text.
int CaretIn(const QTextBlock& block, const QAbstractTextDocumentLayout::PaintContext& context) {
  const int position = context.cursorPosition;
  if (position >= block.position() && position < block.position() + block.length()) {
    return position - block.position();
  }
  const QTextLayout* layout = block.layout();
  if (position < -1 && !layout->preeditAreaText().isEmpty()) {
    return layout->preeditAreaPosition() - (position + 2);
  }
  return -1;
}

}  // namespace

void DocumentView::paintEvent(QPaintEvent* event) {
  KeepCaretLineGlyphs();
  if (LongLineInView(event->rect())) {
    PaintBlocks(event->rect());
  } else {
    QPlainTextEdit::paintEvent(event);
  }
}

// Qt shapes a line's whole text again at every paint unless the line's
// layout keeps its glyphs. The line the caret is in keeps them; the line it
// left lets them go.
void DocumentView::KeepCaretLineGlyphs() {
  const QTextBlock line = textCursor().block();
  if (line.blockNumber() != keptLine_) {
    const QTextBlock left = document()->findBlockByNumber(keptLine_);
    if (left.isValid() && left.layout() != nullptr) {
      left.layout()->setCacheEnabled(false);
    }
    keptLine_ = line.blockNumber();
  }
  if (line.layout() != nullptr) {
    line.layout()->setCacheEnabled(true);
  }
}

bool DocumentView::LongLineInView(const QRect& area) const {
  QPointF offset = contentOffset();
  for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
    const QRectF bounds = blockBoundingRect(block).translated(offset);
    if (bounds.top() > area.bottom()) {
      break;
    }
    if (block.isVisible() && bounds.bottom() >= area.top() && block.length() > kLongLine) {
      return true;
    }
    offset.ry() += bounds.height();
  }
  return false;
}

// The toolkit's own painting, line by line, except that a long line is
// painted by its visible part.
void DocumentView::PaintBlocks(const QRect& eventArea) {
  QPainter painter(viewport());
  QPointF offset = contentOffset();
  const QRect view = viewport()->rect();
  // Nothing is painted right of the longest line's end, so a chosen line's
  // background stops where the text area's margin begins.
  const qreal textWidth = document()->documentLayout()->documentSize().width();
  QRect area = eventArea;
  area.setRight(std::min(area.right(), int(offset.x() + std::max(qreal(view.width()), textWidth) -
                                           document()->documentMargin())));
  painter.setBrushOrigin(offset);
  painter.setClipRect(area);

  const QAbstractTextDocumentLayout::PaintContext context = getPaintContext();
  painter.setPen(context.palette.text().color());
  for (QTextBlock block = firstVisibleBlock(); block.isValid() && offset.y() <= view.height();
       block = block.next()) {
    const QRectF bounds = blockBoundingRect(block).translated(offset);
    if (block.isVisible() && bounds.bottom() >= area.top() && bounds.top() <= area.bottom()) {
      QTextLayout* layout = block.layout();
      const Ranges selections = SelectionsIn(block, context);
      const int caret = CaretIn(block, context);
      if (block.length() > kLongLine && layout->lineCount() == 1 &&
          layout->preeditAreaText().isEmpty()) {
        PaintLongLine(painter, *layout, offset, area, selections);
      } else {
        layout->draw(&painter, offset, selections, area);
      }
      if (caret >= 0) {
        layout->drawCursor(&painter, offset, caret, cursorWidth());
      }
    }
    offset.ry() += bounds.height();
  }
}

void DocumentView::PaintLongLine(QPainter& painter, const QTextLayout& layout,
                                 const QPointF& offset, const QRect& area,
                                 const Ranges& selections) {
  const QTextLine line = layout.lineAt(0);
  const QPointF origin = offset + layout.position();
  // The characters in view, and one more on each side for a glyph that
  // reaches past its cell.
  const int lineEnd = line.textStart() + line.textLength();
  const int first = std::max(line.xToCursor(area.left() - origin.x()) - 1, line.textStart());
  const int last = std::min(line.xToCursor(area.right() + 1 - origin.x()) + 1, lineEnd);
  if (first >= last) {
    return;
  }

  std::vector<int> cuts{first, last};
  for (const QTextLayout::FormatRange& range : selections) {
    const int from = std::clamp(range.start, first, last);
    const int to = std::clamp(range.start + range.length, first, last);
    if (from < to && range.format.background().style() != Qt::NoBrush) {
      const qreal left = line.cursorToX(from);
      // A choice that runs on past the line's end shows the line break as a
      // quarter of the line's height more, as the toolkit draws it.
      const bool overTheBreak = range.start + range.length > lineEnd && to == lineEnd;
      const qreal right = line.cursorToX(to) + (overTheBreak ? line.height() / 4 : 0);
      // Whole pixels, every one the range touches, as the toolkit fills them.
      const QRectF band(origin.x() + left, origin.y() + line.y(), right - left, line.height());
      painter.fillRect(band.toAlignedRect(), range.format.background());
    }
    cuts.push_back(from);
    cuts.push_back(to);
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

  // The text in pieces cut where a selection begins or ends, each in its
  // own colour.
  const QPen plain = painter.pen();
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    const int from = cuts[i];
    const int to = cuts[i + 1];
    QPen pen = plain;
    for (const QTextLayout::FormatRange& range : selections) {
      if (range.start <= from && to <= range.start + range.length &&
          range.format.hasProperty(QTextFormat::ForegroundBrush)) {
        pen = QPen(range.format.foreground(), 0);
      }
    }
    painter.setPen(pen);
    for (const QGlyphRun& run : line.glyphRuns(from, to - from)) {
      painter.drawGlyphRun(origin, run);
    }
  }
  painter.setPen(plain);
}

}  // namespace vcl::qt
