#pragma once

// Key presses read as the desktop the windows were made for reads them.
//
// A key pressed with Ctrl or Alt held is a command (copy, paste, select
// all, a menu's letter), never text, and so is a letter pressed in an open
// menu. On a layout whose letters are not Latin, the toolkit names the key by
// that layout's letter, which no command matches; the desktop the windows
// were made for takes the letter a US keyboard has on the same key, and so do
// we, from the key's code.

#include <QKeyEvent>
#include <QString>

namespace vcl::qt {

// The US letter of the key; nothing when the key is Latin or named already.
char UsLetterOf(const QKeyEvent& event);

bool IsCommand(const QKeyEvent& event);

// The key press as a US keyboard gives it, with `text` to insert.
QKeyEvent AsUsKey(const QKeyEvent& event, const QString& text);

// The command a key press with Ctrl or Alt gives, with no text to insert.
QKeyEvent AsCommand(const QKeyEvent& event);

// Hands a command to the widget's own key handling; true when it was one.
template <typename Handle>
bool HandleCommand(QKeyEvent* event, Handle handle) {
  if (!IsCommand(*event)) {
    return false;
  }
  QKeyEvent command = AsCommand(*event);
  handle(&command);
  event->setAccepted(command.isAccepted());
  return true;
}

}  // namespace vcl::qt
