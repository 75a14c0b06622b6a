// The whole program is drawn in the windows' own font, including what the
// toolkit draws for us: menus, message boxes, tooltips and the file dialog.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QToolTip>

#include "ui/form_building.h"
#include "vcl/qt/widgets.h"

namespace {

TEST(OneFont, WhatTheToolkitDrawsUsesTheWindowFont) {
  const QFont window = vcl::qt::ToQFont(ui::kWindowFont);
  auto expectWindowFont = [&](const QFont& font, const char* what) {
    EXPECT_EQ(font.family().toStdString(), window.family().toStdString()) << what;
    EXPECT_EQ(font.pixelSize(), 11) << what;
    EXPECT_EQ(font.stretch(), window.stretch()) << what;
  };
  for (const char* kind : {"QMenu", "QMenuBar", "QMessageBox", "QFileDialog", "QLabel"}) {
    expectWindowFont(QApplication::font(kind), kind);
  }
  expectWindowFont(QToolTip::font(), "QToolTip");
}

}  // namespace
