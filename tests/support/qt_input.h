#pragma once

// Input as the person gives it, for tests on the Qt backend: key presses one
// character at a time and pastes through the clipboard.

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>

#include "vcl/controls.h"
#include "vcl/qt/widgets.h"

namespace testing_support {

inline QWidget* WidgetOf(const vcl::TControl& control) {
  return vcl::qt::WidgetOf(&control.Peer());
}

// One key press per character, a surrogate pair included, as a keyboard or
// an input method sends them.
inline void Type(const vcl::TControl& control, const QString& text) {
  QWidget* widget = WidgetOf(control);
  widget->setFocus();
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype length =
        text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text.mid(i, length));
    QApplication::sendEvent(widget, &press);
    i += length - 1;
  }
}

inline void Paste(const vcl::TControl& control, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  QWidget* widget = WidgetOf(control);
  widget->setFocus();
  QTest::keySequence(widget, QKeySequence::Paste);
}

}  // namespace testing_support
