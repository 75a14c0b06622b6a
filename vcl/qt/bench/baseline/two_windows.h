#pragma once

// The program's two windows written straight on Qt Widgets: the same
// widgets, fonts, style and places, with nothing behind them. This is the
// floor that a Qt program of this shape reaches.

#include <QMainWindow>
#include <QWidget>

namespace baseline {

struct MainWindow {
  QMainWindow* window;
  // The control that has the focus once the window shows.
  QWidget* firstFocus;
};

MainWindow MakeMainWindow();
QWidget* MakeAboutWindow();

}  // namespace baseline
