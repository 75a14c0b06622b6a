// The bench's face of the Qt backend: offscreen by default, and a typed
// character as the key press event Qt hands a widget.

#include "bench/backend.h"

#include <QApplication>
#include <QKeyEvent>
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

}  // namespace bench
