// Key presses read by the US letter of their key, whatever the layout.

#include "vcl/qt/keys.h"

#include "vcl/keyboard_layout.h"

namespace vcl::qt {

// Rewrites a key press that carries a non-Latin letter as its US counterpart, finding the letter
// by scan code and copying the rest of the event.
char UsLetterOf(const QKeyEvent& event) {
  const int key = event.key();
  // Latin-1 keys lie below 0x100 and named keys start at Key_Escape; Cyrillic 0x424 falls between,
  // so it is looked up.
  const bool latinOrNamed = key < 0x100 || key >= Qt::Key_Escape;
  return latinOrNamed ? 0 : keyboard::UsLetterOfXKeyCode(event.nativeScanCode());
}

bool IsCommand(const QKeyEvent& event) {
  return (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0;
}

QKeyEvent AsUsKey(const QKeyEvent& event, const QString& text) {
  const char letter = UsLetterOf(event);
  return QKeyEvent(event.type(), letter != 0 ? int(letter) : event.key(), event.modifiers(),
                   event.nativeScanCode(), event.nativeVirtualKey(), event.nativeModifiers(), text,
                   event.isAutoRepeat(), event.count());
}

QKeyEvent AsCommand(const QKeyEvent& event) {
  return AsUsKey(event, QString());
}

}  // namespace vcl::qt
