// The input driver of the tests on the Qt backend: real Qt events sent to
// the real widgets, and the real clipboard, on the offscreen platform.

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <cstdlib>

#include "tests/support/input_driver.h"
#include "vcl/qt/widgets.h"

namespace testing_support {
namespace {

QWidget* WidgetOf(const vcl::TControl& control) {
  return vcl::qt::WidgetOf(&control.Peer());
}

QString ToQ(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

std::u16string FromQ(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())};
}

Qt::KeyboardModifiers ToQ(Modifiers modifiers) {
  Qt::KeyboardModifiers q;
  q.setFlag(Qt::ShiftModifier, modifiers.shift);
  q.setFlag(Qt::ControlModifier, modifiers.control);
  q.setFlag(Qt::AltModifier, modifiers.alt);
  return q;
}

Qt::Key ToQ(Key key) {
  switch (key) {
    case Key::Return:
      return Qt::Key_Return;
    case Key::KeypadEnter:
      return Qt::Key_Enter;
    case Key::Tab:
      return Qt::Key_Tab;
    case Key::Space:
      return Qt::Key_Space;
    case Key::Left:
      return Qt::Key_Left;
    case Key::Right:
      return Qt::Key_Right;
    case Key::Home:
      return Qt::Key_Home;
    case Key::End:
      return Qt::Key_End;
    case Key::Escape:
      return Qt::Key_Escape;
    case Key::Backspace:
      return Qt::Key_Backspace;
  }
  return Qt::Key_unknown;
}

// The X key code of the key that types a letter on a US or a Russian
// keyboard; 0 for any other character.
quint32 KeyCodeOf(QChar letter) {
  struct Row {
    quint32 firstCode;
    std::u16string_view us;
    std::u16string_view russian;
  };
  constexpr Row kRows[] = {
      {24, u"qwertyuiop", u"\u0439\u0446\u0443\u043a\u0435\u043d\u0433\u0448\u0449\u0437"},
      {38, u"asdfghjkl", u"\u0444\u044b\u0432\u0430\u043f\u0440\u043e\u043b\u0434"},
      {52, u"zxcvbnm", u"\u044f\u0447\u0441\u043c\u0438\u0442\u044c"},
  };
  const char16_t c = letter.toLower().unicode();
  for (const Row& row : kRows) {
    for (const std::u16string_view letters : {row.us, row.russian}) {
      if (const std::size_t at = letters.find(c); at != std::u16string_view::npos) {
        return row.firstCode + quint32(at);
      }
    }
  }
  return 0;
}

}  // namespace

void PrepareBackend() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Without a session bus Qt would try to start one and fail slowly.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 0);
}

void Click(const vcl::TControl& control) {
  QTest::mouseClick(WidgetOf(control), Qt::LeftButton);
}

void ClickAt(const vcl::TControl& control, int x, int y) {
  // The click lands on whatever is on top at that spot, as a person's does.
  QWidget* widget = WidgetOf(control);
  QWidget* window = widget->window();
  const QPoint spot = widget->mapTo(window, QPoint(x, y));
  QWidget* target = window->childAt(spot);
  if (target == nullptr) {
    target = window;
  }
  QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window, spot));
}

void PressKey(const vcl::TControl& control, Key key, Modifiers modifiers) {
  Qt::KeyboardModifiers q = ToQ(modifiers);
  q.setFlag(Qt::KeypadModifier, key == Key::KeypadEnter);
  QTest::keyClick(WidgetOf(control), ToQ(key), q);
}

void PressTextKey(const vcl::TControl& control, std::u16string_view text, Modifiers modifiers) {
  QWidget* widget = WidgetOf(control);
  widget->setFocus();
  // As the X11 platform plugin delivers it: the key named by the layout's
  // own letter, with that letter as text even while Ctrl is held, and the
  // code of the key that carries it.
  const QString q = ToQ(text);
  const int key = q.size() == 1 ? int(q[0].toUpper().unicode()) : int(Qt::Key_unknown);
  const quint32 code = q.size() == 1 ? KeyCodeOf(q[0]) : 0;
  const quint32 nativeModifiers =
      (modifiers.shift ? 1 : 0) | (modifiers.control ? 4 : 0) | (modifiers.alt ? 8 : 0);
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent event(type, key, ToQ(modifiers), code, 0, nativeModifiers, q);
    QApplication::sendEvent(widget, &event);
  }
}

namespace {

void SendText(QWidget* widget, std::u16string_view text) {
  const QString q = ToQ(text);
  for (qsizetype i = 0; i < q.size(); ++i) {
    const qsizetype length =
        q[i].isHighSurrogate() && i + 1 < q.size() && q[i + 1].isLowSurrogate() ? 2 : 1;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, q.mid(i, length));
    QApplication::sendEvent(widget, &press);
    i += length - 1;
  }
}

}  // namespace

void Type(const vcl::TControl& control, std::u16string_view text) {
  QWidget* widget = WidgetOf(control);
  widget->setFocus();
  SendText(widget, text);
}

void TypeIntoWindow(const vcl::TForm& form, std::u16string_view text) {
  QWidget* window = WidgetOf(form);
  window->activateWindow();
  QApplication::processEvents();
  // Keys go where the window sends them: to its focused control.
  QWidget* focus = window->focusWidget();
  SendText(focus != nullptr ? focus : window, text);
}

void Paste(const vcl::TControl& control, std::u16string_view text) {
  QGuiApplication::clipboard()->setText(ToQ(text));
  QWidget* widget = WidgetOf(control);
  widget->setFocus();
  QTest::keySequence(widget, QKeySequence::Paste);
}

std::u16string ClipboardText() {
  return FromQ(QGuiApplication::clipboard()->text());
}

std::u16string Shown(const vcl::TControl& control) {
  QWidget* widget = WidgetOf(control);
  if (auto* line = qobject_cast<QLineEdit*>(widget)) {
    return FromQ(line->text());
  }
  if (auto* area = qobject_cast<QPlainTextEdit*>(widget)) {
    // Block by block: toPlainText() would turn no-break spaces into blanks.
    QString text;
    for (QTextBlock block = area->document()->begin(); block.isValid(); block = block.next()) {
      if (block != area->document()->begin()) {
        text += QStringLiteral("\r\n");
      }
      text += block.text();
    }
    return FromQ(text);
  }
  return FromQ(widget->windowTitle());
}

void RequestClose(const vcl::TForm& form) {
  WidgetOf(form)->window()->close();
}

}  // namespace testing_support
