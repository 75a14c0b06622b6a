#pragma once

// The Qt peers of our controls. Each wraps one widget; the widget may be
// deleted by Qt together with its parent window, so peers hold it weakly.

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
