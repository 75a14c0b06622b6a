// The controls that show and hold but take no input: labels, group boxes
// and bevelled panels.

#include <QtWidgets/qdrawutil.h>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <functional>

#include "vcl/qt/control.h"
#include "vcl/qt/peers.h"

namespace vcl::qt {
namespace {

// Puts labels, group boxes and panels behind their peers. Captions are converted on the way in and
// out, with the widget holding the only copy. A label passes a finished click through its callback
// to the peer's events, while a panel's bevels are plain fields read at each paint.
class ClickableLabel final : public QLabel {
 public:
  std::function<void()> clicked;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    // The toolkit sends the release to the widget that took the press, even when the pointer has
    // left it, so letting go outside cancels the click.
    if (clicked && rect().contains(event->position().toPoint())) {
      clicked();
    }
  }
};

class QtLabel final : public QtControl<peer::Label, ClickableLabel> {
 public:
  QtLabel() {
    // Without this the label would guess the format and could render a caption that looks like
    // markup.
    Q()->setTextFormat(Qt::PlainText);
    Q()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Q()->clicked = [this] { Events().PeerClicked(); };
  }
  // Only a label draws its own font's colour; it keeps it from its children.
  void SetFont(const peer::Font& font) override {
    QtControl::SetFont(font);
    QPalette palette = Q()->palette();
    // A colour of 0 means the application's own text colour, not black; 0xFF0000 gives red.
    palette.setColor(QPalette::WindowText,
                     font.color != 0 ? QColor::fromRgb(font.color)
                                     : QApplication::palette(Q()).color(QPalette::WindowText));
    Q()->setPalette(palette);
  }
  void SetCaption(std::string_view caption) override { Q()->setText(FromBytes(caption)); }
  std::string Caption() const override { return ToBytes(Q()->text()); }
  void SetHandCursor(bool hand) override {
    Q()->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
  }
};

class QtGroupBox final : public QtControl<peer::Captioned, QGroupBox> {
 public:
  void SetCaption(std::string_view caption) override { Q()->setTitle(FromBytes(caption)); }
  std::string Caption() const override { return ToBytes(Q()->title()); }
};

// A panel with an outer and an inner bevel, one pixel each.
class BevelFrame final : public QFrame {
 public:
  peer::Bevel outer = peer::Bevel::Raised;
  peer::Bevel inner = peer::Bevel::None;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QRect area = rect();
    for (const peer::Bevel bevel : {outer, inner}) {
      if (bevel != peer::Bevel::None) {
        // Whatever is neither None nor Lowered is drawn raised.
        qDrawShadePanel(&painter, area, palette(), bevel == peer::Bevel::Lowered, 1);
        // Only a drawn bevel shrinks the area: in a 100x40 panel the inner one gets 98x38 after an
        // outer one, but the full area when the outer is None.
        area.adjust(1, 1, -1, -1);
      }
    }
  }
};

// Screen readers announce a panel as a group of the controls inside it.
QAccessibleInterface* PanelAccessibility(const QString&, QObject* object) {
  // The toolkit offers objects of other classes here too; null leaves them to other factories.
  auto* panel = dynamic_cast<BevelFrame*>(object);
  return panel != nullptr ? new QAccessibleWidget(panel, QAccessible::Grouping) : nullptr;
}

class QtPanel final : public QtControl<peer::Panel, BevelFrame> {
 public:
  QtPanel() {
    // The first panel installs the factory for the whole process.
    static const bool installed = [] {
      QAccessible::installFactory(PanelAccessibility);
      return true;
    }();
    (void)installed;
  }
  void SetBevels(peer::Bevel outer, peer::Bevel inner) override {
    Q()->outer = outer;
    Q()->inner = inner;
    // Changing the fields repaints nothing by itself.
    Q()->update();
  }
};

}  // namespace

std::unique_ptr<peer::Label> NewLabel() {
  return std::make_unique<QtLabel>();
}

std::unique_ptr<peer::Captioned> NewGroupBox() {
  return std::make_unique<QtGroupBox>();
}

std::unique_ptr<peer::Panel> NewPanel() {
  return std::make_unique<QtPanel>();
}

}  // namespace vcl::qt
