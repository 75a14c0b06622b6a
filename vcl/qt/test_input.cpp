// The input driver of the tests on the Qt backend: real Qt events sent to
// the real widgets, and the real clipboard, on the offscreen platform.

#include <unistd.h>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/input_driver.h"
#include "vcl/keyboard_layout.h"
#include "vcl/qt/session.h"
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
    case Key::Delete:
      return Qt::Key_Delete;
    case Key::F3:
      return Qt::Key_F3;
  }
  return Qt::Key_unknown;
}

}  // namespace

void PrepareBackend() {
  // The screen the Win32 tests run on, 1280x1024 at 96 dpi, rather than the
  // platform's 800x600, so that where a window opens is tested alike on
  // both. Written whole under a name of this process's, then put in place.
  namespace fs = std::filesystem;
  const fs::path screens = fs::temp_directory_path() / "trellisk-test-screen.json";
  const fs::path written = screens.string() + "." + std::to_string(getpid());
  std::ofstream(written) << R"({"screens": [{"name": "test", "x": 0, "y": 0, )"
                         << R"("width": 1280, "height": 1024, "logicalDpi": 96}]})";
  std::error_code ignored;
  fs::rename(written, screens, ignored);
  setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens.string()).c_str(), 0);
  // Without a session bus Qt would try to start one and fail slowly.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 0);
}

void Click(const vcl::TControl& control) {
  QTest::mouseClick(WidgetOf(control), Qt::LeftButton);
}

namespace {

// The click lands on whatever is on top at that spot, as a person's does.
template <typename Clicker>
void ClickOnTop(const vcl::TControl& control, int x, int y, Clicker click) {
  QWidget* widget = WidgetOf(control);
  QWidget* window = widget->window();
  const QPoint spot = widget->mapTo(window, QPoint(x, y));
  QWidget* target = window->childAt(spot);
  if (target == nullptr) {
    target = window;
  }
  click(target, target->mapFrom(window, spot));
}

}  // namespace

void ClickAt(const vcl::TControl& control, int x, int y) {
  ClickOnTop(control, x, y,
             [](QWidget* target, QPoint at) { QTest::mouseClick(target, Qt::LeftButton, {}, at); });
}

void DoubleClickAt(const vcl::TControl& control, int x, int y) {
  // A person's double click is a click, then a second press that the system
  // reports as a double click; the toolkit's test event is that second half.
  ClickOnTop(control, x, y, [](QWidget* target, QPoint at) {
    QTest::mouseClick(target, Qt::LeftButton, {}, at);
    QTest::mouseDClick(target, Qt::LeftButton, {}, at);
  });
}

void PressKey(const vcl::TControl& control, Key key, Modifiers modifiers) {
  Qt::KeyboardModifiers q = ToQ(modifiers);
  q.setFlag(Qt::KeypadModifier, key == Key::KeypadEnter);
  QTest::keyClick(WidgetOf(control), ToQ(key), q);
}

namespace {

void SendTextKey(QWidget* widget, std::u16string_view text, Modifiers modifiers) {
  // As the X11 platform plugin delivers it: the key named by the layout's
  // own letter, with that letter as text even while Ctrl is held, and the
  // code of the key that carries it.
  const QString q = ToQ(text);
  const int key = q.size() == 1 ? int(q[0].toUpper().unicode()) : int(Qt::Key_unknown);
  const quint32 code = q.size() == 1 ? vcl::keyboard::XKeyCodeOfLetter(q[0].unicode()) : 0;
  const quint32 nativeModifiers =
      (modifiers.shift ? 1 : 0) | (modifiers.control ? 4 : 0) | (modifiers.alt ? 8 : 0);
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    // A press meets the window's shortcuts first, access letters among
    // them, as one from the platform does.
    if (type == QEvent::KeyPress &&
        qt_sendShortcutOverrideEvent(widget, 0, key, ToQ(modifiers), q)) {
      continue;
    }
    QKeyEvent event(type, key, ToQ(modifiers), code, 0, nativeModifiers, q);
    QApplication::sendEvent(widget, &event);
  }
}

}  // namespace

void PressTextKey(const vcl::TControl& control, std::u16string_view text, Modifiers modifiers) {
  QWidget* widget = WidgetOf(control);
  widget->setFocus();
  SendTextKey(widget, text, modifiers);
}

void AnswerSaveDialog(std::u16string_view name) {
  auto* person = new QTimer;
  person->setInterval(10);
  QObject::connect(person, &QTimer::timeout, [person, name = ToQ(name)] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) {
      return;
    }
    person->stop();
    person->deleteLater();
    if (auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
      field->clear();
      QTest::keyClicks(field, name);
      QTest::keyClick(field, Qt::Key_Return);
    }
  });
  person->start();
}

void PressTextKeys(const vcl::TControl& control, std::initializer_list<TextKey> keys) {
  QWidget* widget = WidgetOf(control);
  widget->setFocus();
  for (const TextKey& key : keys) {
    // An open menu takes the keyboard while it is up.
    QWidget* target = QApplication::activePopupWidget();
    if (target == nullptr) {
      target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : widget;
    }
    SendTextKey(target, key.text, key.modifiers);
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

void SetClipboardText(std::u16string_view text) {
  QGuiApplication::clipboard()->setText(ToQ(text));
}

void OpenMenu(const vcl::TForm& form, int index) {
  auto* window = qobject_cast<QMainWindow*>(WidgetOf(form)->window());
  QMenuBar* bar = window != nullptr ? window->menuBar() : nullptr;
  QAction* title = bar != nullptr ? bar->actions().value(index) : nullptr;
  if (title == nullptr) {
    return;
  }
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
  QApplication::processEvents();
  if (QWidget* popup = QApplication::activePopupWidget()) {
    popup->close();
  }
  QApplication::processEvents();
}

void Paste(const vcl::TControl& control, std::u16string_view text) {
  SetClipboardText(text);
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

void DragBorderTo(const vcl::TForm& form, int clientWidth, int clientHeight) {
  QWidget* window = WidgetOf(form)->window();
  const auto* main = qobject_cast<QMainWindow*>(window);
  const QSize client = main != nullptr ? main->centralWidget()->size() : window->size();
  window->resize(window->width() + clientWidth - client.width(),
                 window->height() + clientHeight - client.height());
  QApplication::processEvents();
}

namespace {

bool DropUrls(const vcl::TControl& control, const QList<QUrl>& urls) {
  QWidget* widget = WidgetOf(control);
  const QPoint middle(widget->width() / 2, widget->height() / 2);
  // As the toolkit picks the target: the innermost widget under the spot,
  // or the nearest one around it that takes drops.
  QWidget* target = widget->childAt(middle) != nullptr ? widget->childAt(middle) : widget;
  while (!target->acceptDrops() && !target->isWindow()) {
    target = target->parentWidget();
  }
  if (!target->acceptDrops()) {
    return false;
  }
  QMimeData data;
  data.setUrls(urls);
  const QPointF at = target->mapFromGlobal(widget->mapToGlobal(middle));
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) {
    return false;
  }
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

}  // namespace

bool DropFiles(const vcl::TControl& control, const std::vector<std::filesystem::path>& files) {
  QList<QUrl> urls;
  for (const std::filesystem::path& file : files) {
    urls.append(QUrl::fromLocalFile(QFile::decodeName(file.c_str())));
  }
  return DropUrls(control, urls);
}

bool DropAddresses(const vcl::TControl& control, const std::vector<std::string>& addresses) {
  QList<QUrl> urls;
  for (const std::string& address : addresses) {
    urls.append(QUrl(QString::fromStdString(address)));
  }
  return DropUrls(control, urls);
}

// The window manager's part: the toolkit's own calls for what its buttons
// and the task bar ask, with the events they post delivered.
void Minimize(const vcl::TForm& form) {
  WidgetOf(form)->window()->showMinimized();
  QApplication::processEvents();
}

void Restore(const vcl::TForm& form) {
  QWidget* window = WidgetOf(form)->window();
  window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->show();
  window->activateWindow();
  QApplication::processEvents();
}

void ActivateAnotherProgram() {
  // A window outside the form layer stands for another program's.
  static QWidget* other = [] {
    auto* window = new QWidget;
    window->setWindowTitle(QStringLiteral("Another program"));
    window->setGeometry(600, 600, 200, 100);
    return window;
  }();
  other->show();
  other->activateWindow();
  QApplication::processEvents();
}

void Activate(const vcl::TForm& form) {
  WidgetOf(form)->window()->activateWindow();
  QApplication::processEvents();
}

bool RequestEndSession(bool mayAsk) {
  // What a session manager answers; the toolkit's own object cannot be made
  // outside it, and the program answers both through AnswerSessionEnd.
  struct Request final : vcl::qt::SessionEnd {
    bool mayAsk = false;
    bool refused = false;
    bool MayAsk() override { return mayAsk; }
    bool MayAskAboutAProblem() override { return mayAsk; }
    void Release() override {}
    void Refuse() override { refused = true; }
  } request;
  request.mayAsk = mayAsk;
  vcl::qt::AnswerSessionEnd(request);
  return !request.refused;
}

}  // namespace testing_support
