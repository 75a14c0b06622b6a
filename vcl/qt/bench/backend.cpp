// The bench's face of the Qt backend: offscreen by default, a typed
// character as the key press event Qt hands a widget, and the bare plain
// text area.

#include "bench/backend.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <cstdlib>

#include "vcl/qt/widgets.h"

namespace bench {

void PrepareBackend() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

void TypeCharacter(const vcl::TControl& control, char16_t character) {
  const QChar typed(character);
  QKeyEvent press(QEvent::KeyPress, int(typed.toUpper().unicode()), Qt::NoModifier, QString(typed));
  QApplication::sendEvent(vcl::qt::WidgetOf(&control.Peer()), &press);
}

namespace {

// Sees the idle key as the widget is about to handle it.
class IdleKeyWatch : public QObject {
 public:
  IdleKeyWatch(QObject* parent, void (*arrived)()) : QObject(parent), arrived_(arrived) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F24) {
      arrived_();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void (*arrived_)();
};

}  // namespace

void WatchIdleKeys(const vcl::TControl& control, void (*arrived)()) {
  QWidget* widget = vcl::qt::WidgetOf(&control.Peer());
  widget->installEventFilter(new IdleKeyWatch(widget, arrived));
  // The first key event made makes the toolkit's keyboard device, a child
  // of the application: made here, on the window's thread, and not by the
  // thread that posts the keys.
  const QKeyEvent first(QEvent::KeyPress, Qt::Key_F24, Qt::NoModifier);
}

void PostIdleKey(const vcl::TControl& control) {
  QCoreApplication::postEvent(vcl::qt::WidgetOf(&control.Peer()),
                              new QKeyEvent(QEvent::KeyPress, Qt::Key_F24, Qt::NoModifier));
}

struct BareTextArea::Parts {
  QPlainTextEdit edit;
  QString staged;
};

BareTextArea::BareTextArea(const vcl::TFont& font) : parts_(std::make_unique<Parts>()) {
  parts_->edit.setLineWrapMode(QPlainTextEdit::NoWrap);
  parts_->edit.setFont(vcl::qt::ToQFont(font));
  parts_->edit.resize(640, 480);
  parts_->edit.show();
}

BareTextArea::~BareTextArea() = default;

void BareTextArea::Stage(std::string_view bytes) {
  parts_->staged = QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

void BareTextArea::HandOver() {
  parts_->edit.setPlainText(parts_->staged);
  parts_->staged = QString();
}

std::uint64_t BareTextArea::HeldBytes() const {
  // Each line break is one unit in the toolkit and two bytes in the file.
  const QTextDocument* document = parts_->edit.document();
  return std::uint64_t(document->characterCount() - 1 + document->blockCount() - 1);
}

}  // namespace bench
