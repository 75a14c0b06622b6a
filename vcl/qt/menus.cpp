// The menu bar and its menus, whose letters follow the US keyboard on any
// layout.

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include "vcl/access_keys.h"
#include "vcl/qt/keys.h"
#include "vcl/qt/peers.h"
#include "vcl/qt/text.h"

namespace vcl::qt {
namespace {

// A menu or the menu bar, whose letters pick items by the US letter of the
// key, on every layout, as Alt with a letter does on the window (window.cpp).
template <typename Menu>
class UsLetterMenu final : public Menu {
 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const char letter = UsLetterOf(*event);
    if (letter == 0 || (event->modifiers() & Qt::ControlModifier) != 0) {
      Menu::keyPressEvent(event);
      return;
    }
    QKeyEvent us = AsUsKey(*event, QString(QChar(letter)));
    Menu::keyPressEvent(&us);
    event->setAccepted(us.isAccepted());
  }
};

class QtMenuItem final : public peer::MenuItem {
 public:
  QtMenuItem() : action_(new QAction) {
    QObject::connect(action_, &QAction::triggered, [this] { events_->PeerClicked(); });
  }
  ~QtMenuItem() override {
    delete menu_.data();
    delete action_.data();
  }
  void SetEvents(peer::ControlEvents& events) override { events_ = &events; }
  void SetCaption(std::string_view caption) override {
    caption_ = FromBytes(caption);
    Show();
  }
  void SetSeparator(bool separator) override { action_->setSeparator(separator); }
  void SetVisible(bool visible) override { action_->setVisible(visible); }
  void SetEnabled(bool enabled) override { action_->setEnabled(enabled); }
  void Add(peer::MenuItem& child) override {
    if (!menu_) {
      menu_ = new UsLetterMenu<QMenu>;
      action_->setMenu(menu_);
      QObject::connect(menu_, &QMenu::aboutToShow, [this] { events_->PeerMenuOpening(); });
    }
    menu_->addAction(static_cast<QtMenuItem&>(child).action_);
  }
  // The menu shows what follows a tab in the text as the item's key; the
  // action's own shortcut is only what chooses it.
  void SetShortcut(const peer::Shortcut& shortcut) override {
    shortcutText_ = FromBytes(ShortcutText(shortcut));
    Show();
    action_->setShortcutContext(Qt::WindowShortcut);
    action_->setShortcut(shortcut.shownOnly ? QKeySequence() : KeysOf(shortcut));
  }
  QAction* Action() const { return action_; }

 private:
  static QKeySequence KeysOf(const peer::Shortcut& shortcut) {
    switch (shortcut.key) {
      case peer::Shortcut::Key::None:
        return {};
      case peer::Shortcut::Key::CtrlLetter:
        return QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_A + (shortcut.letter - 'A')));
      case peer::Shortcut::Key::F3:
        return QKeySequence(Qt::Key_F3);
      case peer::Shortcut::Key::Delete:
        return QKeySequence(Qt::Key_Delete);
    }
    return {};
  }
  void Show() {
    action_->setText(shortcutText_.isEmpty() ? caption_ : caption_ + u'\t' + shortcutText_);
  }

  QString caption_;
  QString shortcutText_;
  QPointer<QAction> action_;
  QPointer<QMenu> menu_;
  peer::ControlEvents* events_ = nullptr;
};

class QtMenuBar final : public peer::MenuBar {
 public:
  QtMenuBar() : bar_(new UsLetterMenu<QMenuBar>) {}
  ~QtMenuBar() override { delete bar_.data(); }
  void Add(peer::MenuItem& item) override {
    bar_->addAction(static_cast<QtMenuItem&>(item).Action());
  }
  QMenuBar* Bar() const { return bar_; }

 private:
  QPointer<QMenuBar> bar_;
};

}  // namespace

QMenuBar* BarOf(peer::MenuBar& menu) {
  return static_cast<QtMenuBar&>(menu).Bar();
}

std::unique_ptr<peer::MenuBar> NewMenuBar() {
  return std::make_unique<QtMenuBar>();
}

std::unique_ptr<peer::MenuItem> NewMenuItem() {
  return std::make_unique<QtMenuItem>();
}

}  // namespace vcl::qt
