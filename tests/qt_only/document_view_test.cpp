// The document paints a long line by the part of it that shows. What shows
// must be what the toolkit's own text area paints for the same text, chosen
// text and scroll position, pixel for pixel.

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>

#include "ui/form_building.h"
#include "vcl/qt/document_view.h"
#include "vcl/qt/widgets.h"

namespace {

struct Painting {
  const char* name;
  int lineLength;  // of the middle line, between two short ones
  int scrollTo;    // in pixels from the left
  int chooseFrom;  // -1 for no chosen text; positions count from the text's start
  int chooseTo;
  // 0: the last line is short. Otherwise it is this long, and the view is
  // scrolled to show the middle line's end well inside it, not at its edge.
  int lastLineLength = 0;
};

void PrintTo(const Painting& painting, std::ostream* out) {
  *out << painting.name;
}

class LongLinePainting : public testing::TestWithParam<Painting> {
 protected:
  // Words of varied length, so a misplaced glyph shows.
  static QString Line(int length) {
    QString line;
    for (int i = 0; line.size() < length; ++i) {
      line += QString(1 + i % 7, QChar(u'a' + i % 26)) + QLatin1Char(i % 5 == 0 ? ',' : ' ');
    }
    line.truncate(length);
    return line;
  }

  static QImage Painted(QPlainTextEdit& area, const Painting& painting) {
    area.setFont(vcl::qt::ToQFont(ui::kInputFont));
    area.setLineWrapMode(QPlainTextEdit::NoWrap);
    area.resize(260, 120);
    // Neither area takes the focus, so no caret blinks in one of them.
    area.setFocusPolicy(Qt::NoFocus);
    area.show();
    const QString last =
        painting.lastLineLength > 0 ? Line(painting.lastLineLength) : QStringLiteral("last line");
    area.setPlainText(QStringLiteral("first line\n") + Line(painting.lineLength) +
                      QStringLiteral("\n") + last);
    if (painting.chooseFrom >= 0) {
      QTextCursor chosen(area.document());
      chosen.setPosition(painting.chooseFrom);
      chosen.setPosition(painting.chooseTo, QTextCursor::KeepAnchor);
      area.setTextCursor(chosen);
    }
    QCoreApplication::processEvents();
    int scrollTo = painting.scrollTo;
    if (painting.lastLineLength > 0) {
      const QTextBlock middle = area.document()->firstBlock().next();
      scrollTo = int(middle.layout()->lineAt(0).naturalTextWidth()) - area.viewport()->width() / 2;
    }
    area.horizontalScrollBar()->setValue(scrollTo);
    // The toolkit learns a line's width as it lays the line out, and a
    // paint cuts the text at the widest line it knew before.
    for (QTextBlock line = area.document()->begin(); line.isValid(); line = line.next()) {
      area.document()->documentLayout()->blockBoundingRect(line);
    }
    return area.viewport()->grab().toImage();
  }
};

TEST_P(LongLinePainting, LooksAsTheToolkitPaintsIt) {
  vcl::qt::DocumentView document;
  QPlainTextEdit toolkit;
  const QImage ours = Painted(document, GetParam());
  const QImage theirs = Painted(toolkit, GetParam());
  ASSERT_EQ(ours.size(), theirs.size());
  EXPECT_TRUE(ours == theirs);
}

constexpr int kLong = 50000;
constexpr int kStart = 11;  // where the long line begins

INSTANTIATE_TEST_SUITE_P(
    Cases, LongLinePainting,
    testing::Values(Painting{"ShortLinesOnly", 100, 0, -1, -1},
                    Painting{"AtTheStart", kLong, 0, -1, -1},
                    Painting{"InTheMiddle", kLong, 200000, -1, -1},
                    Painting{"AtTheEnd", kLong, 1 << 30, -1, -1},
                    Painting{"ChosenInView", kLong, 0, kStart + 5, kStart + 20},
                    Painting{"ChosenFromBeforeTheView", kLong, 200000, kStart + 100,
                             kStart + 25010},
                    Painting{"ChosenPastTheView", kLong, 200000, kStart + 25000, kStart + 40000},
                    Painting{"ChosenAcrossAllLines", kLong, 0, 2, kStart + kLong + 4},
                    Painting{"ChosenOutOfView", kLong, 0, kStart + 30000, kStart + 30010},
                    Painting{"ChosenOverTheLinesEnd", kLong, 0, kStart + kLong - 10,
                             kStart + kLong + 4, kLong + 2000}),
    [](const testing::TestParamInfo<Painting>& info) { return info.param.name; });

}  // namespace
