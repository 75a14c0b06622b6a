// How the layer's controls reach the widgets behind them.

#include "vcl/qt/widgets.h"

namespace vcl::qt {

QWidget* ContainerOf(peer::Control* control) {
  auto* qt = dynamic_cast<QtPeer*>(control);
  return qt != nullptr ? qt->Container() : nullptr;
}

QWidget* WidgetOf(peer::Control* control) {
  auto* qt = dynamic_cast<QtPeer*>(control);
  return qt != nullptr ? qt->Widget() : nullptr;
}

}  // namespace vcl::qt
