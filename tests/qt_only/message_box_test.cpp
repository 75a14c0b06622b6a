// A message box with a short text is still wide enough for its caption: a
// box as narrow as "Cannot find "x"." showed "Qu...isk" under a window
// manager. And it stands in the middle of the screen, wherever the window it
// belongs to stands.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "vcl/dialogs.h"
#include "vcl/forms.h"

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

// The owner stands in a corner of the screen, so a box centred on it is
// nowhere near the middle; the box is looked at before and after the person
// could have moved it, as it first shows.
TEST(MessageBoxPlace, StandsInTheMiddleOfTheScreenNotOverItsOwner) {
  std::unique_ptr<vcl::TForm> owner(new vcl::TForm(vcl::Application));
  owner->SetClientSize(200, 100);
  owner->SetPosition(0, 0);
  owner->Show();
  QRect frame;
  QRect area;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    frame = box->frameGeometry();
    area = box->screen()->availableGeometry();
    box->done(0);
  });
  vcl::ShowMessageBox({"Save Changes?", "Confirm", vcl::TMsgDlgType::mtConfirmation,
                       vcl::TMsgDlgButtons::mbYesNoCancel, owner.get()});
  ASSERT_TRUE(frame.isValid());
  EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 1)
      << "the box stands at " << frame.x() << "," << frame.y() << " on a screen of " << area.width()
      << " x " << area.height();
  EXPECT_LE(std::abs(frame.center().y() - area.center().y()), 1)
      << "the box stands at " << frame.x() << "," << frame.y() << " on a screen of " << area.width()
      << " x " << area.height();
}

// A path longer than the box is wide has no blank to break at: it is broken
// after a "/" that keeps each line within the box, so the whole of it shows.
TEST(MessageBoxText, ALongPathIsBrokenOverLinesNotCutOff) {
  const std::string path =
      "/nowhere/" + std::string(250, 'a') + "/" + std::string(250, 'b') + std::string(300, 'c');
  const std::string text = "Cannot create file \"" + path + "\". No such file or directory.";
  QString shown;
  int widest = 0;
  int room = 0;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    for (const QLabel* label : box->findChildren<QLabel*>()) {
      if (label->text().contains(u'/')) {
        shown = label->text();
        room = label->contentsRect().width();
        for (const QString& line : shown.split(u'\n')) {
          widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
        }
      }
    }
    box->done(0);
  });
  vcl::ShowMessageBox(
      {text, "Quorlin's Trellisk", vcl::TMsgDlgType::mtError, vcl::TMsgDlgButtons::mbOK, nullptr});
  EXPECT_EQ(QString(shown).remove(u'\n').toStdString(), text);
  EXPECT_LE(widest, room) << "the widest line is cut off";
}

}  // namespace
