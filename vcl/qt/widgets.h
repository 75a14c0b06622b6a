#pragma once

// The Qt peers of our controls. Each wraps one widget; the widget may be
// deleted by Qt together with its parent window, so peers hold it weakly.
//
// What this backend implements of vcl/peer.h, and how:
// - every control, over what every peer does alike (control.h): buttons and
//   check boxes (buttons.cpp), labels, group boxes and panels (statics.cpp),
//   the picture (images.cpp), the input and the document area
//   (text_controls.cpp), the list (list_box.cpp);
// - the form (window.cpp), menus (menus.cpp), the timer (timer.cpp), the
//   application, the save dialog, message boxes and the shell
//   (application.cpp), all made through factories.cpp;
// - commands and menu letters by the US letter of the key on any layout
//   (keys.cpp);
// - fonts are mapped to faces the system has (fonts.cpp) and handed on by
//   the toolkit's own font propagation; a label's colour is its palette's
//   window-text colour;
// - accessible names go to the widgets, and panels are announced as groups;
// - the frame of a window not yet shown is asked of the X window manager
//   (frame_extents.cpp) and is otherwise that of another of our windows;
// - the input driver and the widget probe of the tests (test_input.cpp,
//   test_probe.cpp) send real Qt events and read the widgets back.
// What it does not do:
// - the image shows the PNG it is given, decoded once per address: only the
//   program's icon, whose bytes live as long as the program, is supported;
// - on platforms other than X11 the frame of a window not yet shown is a
//   guess until it is.

#include <QFont>
#include <QPointer>
#include <QWidget>
#include <span>

#include "vcl/peer.h"

namespace vcl::qt {

class QtPeer {
 public:
  virtual ~QtPeer() = default;
  virtual QWidget* Widget() const = 0;
  // Where children go: the window's client area for a window.
  virtual QWidget* Container() const { return Widget(); }
};

QWidget* ContainerOf(peer::Control* control);
QWidget* WidgetOf(peer::Control* control);

// The toolkit's font for one of ours, with the fonts the windows were drawn
// with mapped to ones the system has.
QFont ToQFont(const peer::Font& font);

// The decoded application icon, shared by every window and picture.
const QPixmap& PixmapFromPng(std::span<const unsigned char> png);

}  // namespace vcl::qt
