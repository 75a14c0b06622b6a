// A message box with a short text is still wide enough for its caption: a
// box as narrow as "Cannot find "x"." showed "Qu...isk" under a window
// manager.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMessageBox>
#include <QStyle>
#include <QTimer>
#include <ostream>
#include <string>

#include "vcl/dialogs.h"

namespace {

struct CaptionCase {
  const char* name;
  const char* text;
  const char* caption;
};

// Names the row in the test's name instead of its bytes.
void PrintTo(const CaptionCase& row, std::ostream* out) {
  *out << row.name;
}

class MessageBoxCaption : public testing::TestWithParam<CaptionCase> {};

TEST_P(MessageBoxCaption, LeavesRoomForTheWholeCaption) {
  const CaptionCase& row = GetParam();
  int boxWidth = -1;
  int captionWidth = -1;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    // The desktop draws the caption in its title font, mostly bold, and its
    // close, maximise and minimise buttons and icon stand beside it, each
    // about a title bar high.
    QFont title = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    title.setBold(true);
    captionWidth = QFontMetrics(title).horizontalAdvance(box->windowTitle()) +
                   4 * box->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    boxWidth = box->width();
    box->done(0);
  });
  vcl::ShowMessageBox(
      {row.text, row.caption, vcl::TMsgDlgType::mtInformation, vcl::TMsgDlgButtons::mbOK, nullptr});
  ASSERT_GT(captionWidth, 0);
  EXPECT_GT(boxWidth, captionWidth) << row.text;
}

INSTANTIATE_TEST_SUITE_P(
    ShortTexts, MessageBoxCaption,
    testing::Values(CaptionCase{"NotFound", "Cannot find \"x\".", "Quorlin's Trellisk"},
                    CaptionCase{"Question", "OK?", "Quorlin's Trellisk"},
                    CaptionCase{"OneLetter", "A", "A caption far longer than its text"}),
    [](const testing::TestParamInfo<CaptionCase>& info) { return std::string(info.param.name); });

}  // namespace
