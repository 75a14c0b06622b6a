// A large document goes into the text area a piece at a time: the toolkit
// takes some 170 ms a megabyte to make a block of each line, and in between
// the window paints and runs its timers, while it runs none of its commands
// and keeps the person's input for when the text is all in.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <string>

#include "tests/ui/window_fixture.h"

namespace {

using testing_support::WindowTest;

TEST_F(WindowTest, ALargeDocumentGoesInWhileTheWindowRunsAndWaits) {
  Form1->Show();
  std::string text;
  for (int entry = 0; text.size() <= vcl::peer::Memo::kSetTextInPieces; ++entry) {
    text += "{\r\nmap           \"arena" + std::to_string(entry) + "\"\r\n}\r\n";
  }
  int ticksWhileSetting = 0;
  bool halfSeen = false, waitingSeen = true;
  bool setting = false;
  QTimer ticks;
  ticks.setInterval(1);
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    if (!setting) {
      return;
    }
    ++ticksWhileSetting;
    halfSeen = halfSeen || Form1->Memo1->Text().size() < text.size();
    waitingSeen = waitingSeen && Form1->Waiting();
  });
  ticks.start();
  Form1->Memo1->SetModified(false);
  setting = true;
  Form1->Memo1->SetText(text);
  setting = false;

  EXPECT_GT(ticksWhileSetting, 0) << "the window stood still for the whole text";
  EXPECT_TRUE(halfSeen);
  EXPECT_TRUE(waitingSeen) << "a command could have run on a text half set";
  EXPECT_FALSE(Form1->Waiting());
  EXPECT_EQ(Form1->Memo1->Text(), text);
  EXPECT_EQ(Form1->Memo1->CaretLine(), 0);
  EXPECT_TRUE(Form1->Memo1->Modified()) << "the change was not reported";
}

}  // namespace
