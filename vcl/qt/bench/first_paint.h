#pragma once

// Ends the event loop once a window has had its first paint, so that a probe
// run covers start-up and the first picture on screen and nothing after it.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace bench {

class QuitOnFirstPaint final : public QObject {
 public:
  explicit QuitOnFirstPaint(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !quitting_) {
      quitting_ = true;
      // The window is painted before its children in one pass; the loop only
      // ends after that pass, children and flush included, has returned.
      // exit() rather than quit(): quit() would first close the windows, in
      // the middle of their paint.
      QCoreApplication::exit(0);
    }
    return false;
  }

 private:
  bool quitting_ = false;
};

}  // namespace bench
