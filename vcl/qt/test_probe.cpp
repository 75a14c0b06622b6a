// The widget probe of the tests on the Qt backend: what the widgets
// themselves hold.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QWidget>

#include "tests/support/widget_probe.h"
#include "vcl/qt/text.h"
#include "vcl/qt/widgets.h"

namespace testing_support {
namespace {

// Null comes back for a peer that is no QtPeer, so the probes need a control with a Qt peer.
QWidget* WidgetOf(const vcl::TControl& control) {
  return vcl::qt::WidgetOf(&control.Peer());
}

}  // namespace

NativeRect NativeBounds(const vcl::TControl& control) {
  // For a child these are its parent's coordinates; for a window they leave out the frame.
  const QRect rect = WidgetOf(control)->geometry();
  return {rect.x(), rect.y(), rect.width(), rect.height()};
}

NativeFont NativeFontOf(const vcl::TControl& control) {
  const QFont font = WidgetOf(control)->font();
  const QFontMetrics metrics(font);
  // Equal advances of a narrow and a wide letter mean a fixed pitch in the font really in use.
  return {
      font.pixelSize(), font.bold(),
      metrics.horizontalAdvance(QLatin1Char('i')) == metrics.horizontalAdvance(QLatin1Char('W'))};
}

std::string NativeCaption(const vcl::TControl& control) {
  const QWidget* widget = WidgetOf(control);
  // A window matches none of the casts and gives its title.
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
    return vcl::qt::ToBytes(button->text());
  }
  if (const auto* label = qobject_cast<const QLabel*>(widget)) {
    return vcl::qt::ToBytes(label->text());
  }
  if (const auto* box = qobject_cast<const QGroupBox*>(widget)) {
    return vcl::qt::ToBytes(box->title());
  }
  return vcl::qt::ToBytes(widget->windowTitle());
}

NativeSelection NativeSelectionOf(const vcl::TControl& control) {
  const QWidget* widget = WidgetOf(control);
  if (const auto* memo = qobject_cast<const QPlainTextEdit*>(widget)) {
    // A line break counts as one position here but two bytes in QtMemo::Selection: the c of "ab",
    // break, "cd" starts at 3, not 4.
    const QTextCursor caret = memo->textCursor();
    return {caret.selectionStart(), caret.selectionEnd()};
  }
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
    // Without a selection selectionStart is -1, so the caret stands for both ends.
    return edit->hasSelectedText()
               ? NativeSelection{edit->selectionStart(), edit->selectionEnd()}
               : NativeSelection{edit->cursorPosition(), edit->cursorPosition()};
  }
  return {};
}

std::uint32_t NativeTextColor(const vcl::TControl& control) {
  const QWidget* widget = WidgetOf(control);
  // The mask drops the alpha byte: opaque red 0xFFFF0000 becomes 0xFF0000.
  return widget->palette().color(widget->foregroundRole()).rgb() & 0xFFFFFF;
}

int NativeScrollWidth(const vcl::TControl& control) {
  const auto* area = qobject_cast<const QAbstractScrollArea*>(WidgetOf(control));
  // A viewport 300 wide that scrolls by up to 120 shows content 420 wide.
  return area->viewport()->width() + area->horizontalScrollBar()->maximum();
}

std::string HeardName(const vcl::TControl& control) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(WidgetOf(control));
  // The accessibility cache owns the interface, so it is not deleted here.
  return accessible != nullptr ? accessible->text(QAccessible::Name).toStdString() : std::string();
}

}  // namespace testing_support
