#pragma once

// What every control peer does the same way, over the widget it wraps.

#include <QPointer>
#include <QWidget>
#include <string_view>

#include "vcl/peer.h"
#include "vcl/qt/text.h"
#include "vcl/qt/widgets.h"

namespace vcl::qt {

template <typename Base, typename W>
class QtControl : public Base, public QtPeer {
 public:
  QtControl() : widget_(new W) {}
  ~QtControl() override { delete widget_.data(); }

  QWidget* Widget() const override { return widget_; }
  W* Q() const { return widget_; }

  void SetEvents(peer::ControlEvents& events) override { events_ = &events; }

  void SetParent(peer::Control* parent) override {
    QWidget* container = parent != nullptr ? ContainerOf(parent) : nullptr;
    widget_->setParent(container);
    if (visible_ && container != nullptr && container->isVisible()) {
      widget_->show();
    }
  }
  void SetBounds(int left, int top, int width, int height) override {
    widget_->setGeometry(left, top, width, height);
  }
  void SetVisible(bool visible) override {
    visible_ = visible;
    widget_->setVisible(visible);
  }
  bool Visible() const override { return visible_; }
  // The toolkit passes a font on to the children that have none of their own.
  void SetFont(const peer::Font& font) override { widget_->setFont(ToQFont(font)); }
  void SetHint(std::string_view hint, bool show) override {
    widget_->setToolTip(show ? FromBytes(hint) : QString());
  }
  void SetAccessibleName(std::string_view name) override {
    widget_->setAccessibleName(FromBytes(name));
  }
  void SetFocus() override { widget_->setFocus(Qt::OtherFocusReason); }
  // The control that has, or will have when its window is active, the focus.
  bool Focused() const override { return widget_->window()->focusWidget() == widget_; }

 protected:
  peer::ControlEvents& Events() const { return *events_; }

 private:
  QPointer<W> widget_;
  peer::ControlEvents* events_ = nullptr;
  bool visible_ = true;
};

}  // namespace vcl::qt
