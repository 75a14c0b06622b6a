// The top-level window: its menu bar and client area, Alt with a letter and
// menu keys on any layout, and where its frame will be before the window manager draws it.

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "vcl/forms.h"
#include "vcl/qt/control.h"
#include "vcl/qt/drop.h"
#include "vcl/qt/frame_extents.h"
#include "vcl/qt/keys.h"
#include "vcl/qt/peers.h"

namespace vcl::qt {
namespace {

// The client area, which tells when the window's new size has reached it.
class ClientArea final : public QWidget {
 public:
  using QWidget::QWidget;
  std::function<void(QSize)> resized;

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (resized) {
      resized(event->size());
    }
  }
};

// A top-level window: a menu bar above a client area of fixed size, or of
// a least size when the person may resize it.
class Window final : public QMainWindow {
 public:
  std::function<bool()> closeRequested;
  bool closesOnEscape = false;
  ClientArea* client = new ClientArea(this);

  Window() {
    setCentralWidget(client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
  }

 protected:
  // Alt with a letter reaches the window only when no menu took it: on a
  // layout without Latin letters the toolkit's own shortcuts miss, so the
  // menu whose access letter is the key's US letter is opened here.
  void keyPressEvent(QKeyEvent* event) override {
    if (closesOnEscape && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
      if (closeRequested) {
        closeRequested();
      }
      return;
    }
    if (!OpenMenuOfLetter(*event) && !ChooseItemOfKey(*event)) {
      QMainWindow::keyPressEvent(event);
    }
  }
  // Likewise Ctrl with a letter that no control took: the item whose key is
  // Ctrl with the key's US letter is chosen, as the toolkit's shortcut would
  // be on a Latin layout.
  bool ChooseItemOfKey(const QKeyEvent& event) {
    const char letter = UsLetterOf(event);
    auto* bar = qobject_cast<QMenuBar*>(menuWidget());
    if (event.modifiers() != Qt::ControlModifier || letter == 0 || bar == nullptr) {
      return false;
    }
    const QKeySequence wanted(QKeyCombination(Qt::ControlModifier, Qt::Key(letter)));
    for (QAction* title : bar->actions()) {
      const QMenu* menu = title->menu();
      for (QAction* item : menu != nullptr ? menu->actions() : QList<QAction*>()) {
        if (item->isVisible() && item->isEnabled() && item->shortcut() == wanted) {
          item->trigger();
          return true;
        }
      }
    }
    return false;
  }
  bool OpenMenuOfLetter(const QKeyEvent& event) {
    const char letter = UsLetterOf(event);
    auto* bar = qobject_cast<QMenuBar*>(menuWidget());
    if ((event.modifiers() & ~Qt::ShiftModifier) != Qt::AltModifier || letter == 0 ||
        bar == nullptr) {
      return false;
    }
    const QKeySequence wanted(QKeyCombination(Qt::AltModifier, Qt::Key(letter)));
    for (QAction* action : bar->actions()) {
      if (action->isVisible() && action->isEnabled() &&
          QKeySequence::mnemonic(action->text()) == wanted) {
        bar->setActiveAction(action);
        return true;
      }
    }
    return false;
  }

  void closeEvent(QCloseEvent* event) override {
    // The form decides, and hides the window itself when it may close.
    event->ignore();
    if (closeRequested) {
      closeRequested();
    }
  }
};

class QtForm final : public QtControl<peer::Form, Window> {
 public:
  QtForm() {
    Q()->closeRequested = [this] { return Events().PeerCloseRequested(); };
    Q()->client->resized = [this](QSize size) {
      if (style_.sizeable && size != clientSize_ && !Q()->isMinimized()) {
        Events().PeerResized(size.width(), size.height());
      }
    };
  }
  QWidget* Container() const override { return Q()->client; }

  void SetCaption(std::string_view caption) override { Q()->setWindowTitle(FromBytes(caption)); }
  std::string Caption() const override { return ToBytes(Q()->windowTitle()); }
  void SetBounds(int, int, int, int) override {}
  bool Visible() const override { return Q()->isVisible(); }
  // A window is focused when it is the active one, whichever of its
  // controls has the keyboard.
  bool Focused() const override { return Q()->isActiveWindow(); }
  void SetClientSize(int width, int height) override {
    clientSize_ = QSize(width, height);
    ApplySize();
  }
  // Kept on the work area of the screen it lands on, as the other backends
  // keep it; again when first shown, as the size may be set after the place.
  void SetPosition(int left, int top) override {
    placeAsked_ = QPoint(left, top);
    framePosition_ = KeptOnScreen(placeAsked_);
    if (Q()->isVisible()) {
      // On the screen the toolkit knows the frame and places by it.
      Q()->move(framePosition_);
    } else {
      placePending_ = true;
    }
  }
  peer::FrameRect SettleFrame() override {
    if (Q()->isVisible()) {
      const QRect frame = Q()->frameGeometry();
      return {frame.x(), frame.y(), frame.width(), frame.height()};
    }
    const QSize client = Q()->client->size();
    peer::FrameRect frame = FrameOf(client.width(), client.height());
    frame.left = framePosition_.x();
    frame.top = framePosition_.y();
    return frame;
  }
  peer::FrameRect FrameOf(int clientWidth, int clientHeight) const override {
    const QMargins margins = Margins();
    const QWidget* menu = Q()->menuWidget();
    const int menuHeight = menu != nullptr ? menu->sizeHint().height() : 0;
    return {0, 0, clientWidth + margins.left() + margins.right(),
            clientHeight + menuHeight + margins.top() + margins.bottom()};
  }
  peer::FrameRect WorkArea() const override {
    const QScreen* screen = Q()->screen();
    if (screen == nullptr) {
      screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
      return {0, 0, 0, 0};
    }
    const QRect area = screen->availableGeometry();
    return {area.x(), area.y(), area.width(), area.height()};
  }
  void SetStyle(const peer::FormStyle& style) override {
    style_ = style;
    Q()->closesOnEscape = style.closesOnEscape;
    ApplyFlags();
    ApplySize();
  }
  // The toolkit keeps a tool window with a parent above that parent (the
  // window manager is told whose it is) and leaves it off the task bar.
  void SetOwner(peer::Form* owner) override {
    QWidget* parent = owner != nullptr ? WidgetOf(owner) : nullptr;
    const bool shown = Q()->isVisible();
    Q()->setParent(parent, Q()->windowFlags());
    ApplyFlags();
    if (shown) {
      Q()->show();
    }
  }
  void SetIconPng(std::span<const unsigned char> png) override {
    Q()->setWindowIcon(QIcon(PixmapFromPng(png)));
  }
  void SetMenu(peer::MenuBar& menu) override { Q()->setMenuBar(BarOf(menu)); }
  // The toolkit mis-orders a chain that passes through widgets Tab never
  // stops at (group boxes, panels), so they are left out of it.
  void SetTabChain(const std::vector<peer::Control*>& chain) override {
    QWidget* previous = nullptr;
    for (peer::Control* control : chain) {
      QWidget* widget = WidgetOf(control);
      if (widget == nullptr || (widget->focusPolicy() & Qt::TabFocus) == 0) {
        continue;
      }
      if (previous != nullptr) {
        QWidget::setTabOrder(previous, widget);
      }
      previous = widget;
    }
  }
  void SetAcceptFiles(bool accept) override {
    AcceptFileDrops(*Q(), accept, [this](const auto& files) { Events().PeerFilesDropped(files); });
  }
  void Show() override {
    PlaceBeforeShowing();
    // A minimised window still counts as shown; the person gets it back in
    // front, with the keyboard, whatever state it was left in.
    Q()->setWindowState(Q()->windowState() & ~Qt::WindowMinimized);
    Q()->show();
    Q()->raise();
    Q()->activateWindow();
  }
  void ShowInactive() override {
    Q()->setAttribute(Qt::WA_ShowWithoutActivating, true);
    PlaceBeforeShowing();
    Q()->setWindowState(Q()->windowState() & ~Qt::WindowMinimized);
    Q()->show();
    Q()->raise();
    Q()->setAttribute(Qt::WA_ShowWithoutActivating, false);
  }
  void Hide() override { Q()->hide(); }

 private:
  // A sizeable window grows from the size set; the layout keeps every
  // other at exactly that size.
  void ApplySize() {
    ClientArea* client = Q()->client;
    if (!clientSize_.isValid()) {
      return;  // no size set yet
    }
    if (style_.sizeable) {
      client->setMinimumSize(clientSize_);
      client->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
      Q()->layout()->setSizeConstraint(QLayout::SetMinimumSize);
      Q()->layout()->activate();
      Q()->resize(Q()->minimumSize());
      // After the layout, which lays the client out in the window's size
      // before this one: a window made smaller tells its new size at once.
      client->resize(clientSize_);
    } else {
      client->setFixedSize(clientSize_);
      Q()->layout()->setSizeConstraint(QLayout::SetFixedSize);
    }
  }
  void ApplyFlags() {
    Qt::WindowFlags flags = (Q()->parentWidget() != nullptr ? Qt::Tool : Qt::Window) |
                            Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    flags.setFlag(Qt::WindowMinimizeButtonHint, style_.minimizeButton);
    flags.setFlag(Qt::WindowStaysOnTopHint, style_.stayOnTop);
    flags.setFlag(Qt::WindowMaximizeButtonHint, style_.sizeable);
    Q()->setWindowFlags(flags);
  }
  // Where the frame's corner goes for a place asked at `corner`: moved the
  // least way onto the work area of the screen it lands on, at its size now.
  QPoint KeptOnScreen(QPoint corner) const {
    const QSize client = Q()->client->size();
    peer::FrameRect frame = FrameOf(client.width(), client.height());
    frame.left = corner.x();
    frame.top = corner.y();
    const QScreen* screen = QGuiApplication::screenAt(
        QPoint(frame.left + frame.width / 2, frame.top + frame.height / 2));
    if (screen == nullptr) {
      screen = QGuiApplication::primaryScreen();
    }
    if (screen != nullptr) {
      const QRect area = screen->availableGeometry();
      frame = KeptOnArea(frame, {area.x(), area.y(), area.width(), area.height()});
    }
    return {frame.left, frame.top};
  }
  void PlaceBeforeShowing() {
    if (placePending_ && !Q()->isVisible()) {
      placePending_ = false;
      framePosition_ = KeptOnScreen(placeAsked_);
      // Before its first showing the toolkit would take the position for
      // the client area's, so the client area goes inside the frame the
      // window manager is about to draw.
      Q()->layout()->activate();
      const QMargins margins = Margins();
      StepOffOtherCopies(margins.top());
      Q()->setGeometry(QRect(framePosition_ + QPoint(margins.left(), margins.top()), Q()->size()));
    }
  }

  // A second copy of the program would open exactly over the first and
  // hide it: as a desktop cascades the windows it places itself, this one
  // steps down and right by a title bar's height until its corner is free.
  void StepOffOtherCopies(int step) {
    constexpr int kMostSteps = 16;
    if (step <= 0) {
      return;
    }
    const std::vector<QPoint> taken = FrameCornersOfOtherCopies(*Q());
    for (int steps = 0;
         steps < kMostSteps && std::find(taken.begin(), taken.end(), framePosition_) != taken.end();
         ++steps) {
      framePosition_ += QPoint(step, step);
    }
  }

  // The frame around the client area (menu bar excluded): as drawn when the
  // window is on the screen, else as the window manager says it will be,
  // else as it is around another of our windows, else none.
  QMargins Margins() const {
    if (Q()->isVisible()) {
      return FrameAround(*Q());
    }
    if (!asked_) {
      asked_ = true;
      // The window manager frames a window the person cannot resize without
      // a grip; it sees the fixed size only once the layout has set it.
      Q()->layout()->activate();
      margins_ = AskFrameExtents(*Q());
    }
    if (margins_) {
      return *margins_;
    }
    for (QWidget* other : QApplication::topLevelWidgets()) {
      if (other != Q() && other->isVisible() && qobject_cast<QMainWindow*>(other) != nullptr) {
        return FrameAround(*other);
      }
    }
    return {};
  }
  static QMargins FrameAround(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
  }

  peer::FormStyle style_;
  QSize clientSize_;
  QPoint framePosition_;
  QPoint placeAsked_;
  bool placePending_ = false;
  mutable bool asked_ = false;
  mutable std::optional<QMargins> margins_;
};

}  // namespace

std::unique_ptr<peer::Form> NewForm() {
  return std::make_unique<QtForm>();
}

}  // namespace vcl::qt
