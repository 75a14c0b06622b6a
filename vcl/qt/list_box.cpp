// The list of items to choose one from.

#include <QKeyEvent>
#include <QListWidget>
#include <QStringList>
#include <functional>

#include "vcl/qt/control.h"
#include "vcl/qt/peers.h"

namespace vcl::qt {
namespace {

// Enter chooses the selected item. The toolkit's own "activated" signal is
// not used: depending on the style it also follows a single click.
class ChoosingList final : public QListWidget {
 public:
  std::function<void()> chosen;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      if (currentRow() >= 0 && currentItem()->isSelected() && chosen) {
        chosen();
      }
      event->accept();
      return;
    }
    QListWidget::keyPressEvent(event);
  }
};

class QtListBox final : public QtControl<peer::ListBox, ChoosingList> {
 public:
  QtListBox() {
    Q()->setSelectionMode(QAbstractItemView::SingleSelection);
    Q()->setTextElideMode(Qt::ElideNone);
    // Each item its own width, so the scroll bar reaches the widest: with
    // uniform sizes the view would take every item to be as wide as the
    // first, and cut off the longer ones.
    Q()->setUniformItemSizes(false);
    Q()->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    Q()->chosen = [this] { Events().PeerItemChosen(); };
    QObject::connect(Q(), &QListWidget::itemDoubleClicked,
                     [this](QListWidgetItem*) { Events().PeerItemChosen(); });
  }
  void SetItems(const std::vector<std::string>& items) override {
    QStringList texts;
    texts.reserve(qsizetype(items.size()));
    for (const std::string& item : items) {
      texts.push_back(FromBytes(item));
    }
    Q()->clear();
    Q()->addItems(texts);
    Q()->setCurrentRow(-1);
  }
  int Count() const override { return Q()->count(); }
  std::string Item(int index) const override {
    const QListWidgetItem* item = Q()->item(index);
    return item != nullptr ? ToBytes(item->text()) : std::string();
  }
  int ItemIndex() const override {
    const QListWidgetItem* item = Q()->currentItem();
    return item != nullptr && item->isSelected() ? Q()->currentRow() : -1;
  }
  void SetItemIndex(int index) override {
    if (index < 0 || index >= Q()->count()) {
      Q()->setCurrentRow(-1);
      Q()->clearSelection();
      return;
    }
    Q()->setCurrentRow(index);
    Q()->scrollToItem(Q()->item(index));
  }
};

}  // namespace

std::unique_ptr<peer::ListBox> NewListBox() {
  return std::make_unique<QtListBox>();
}

}  // namespace vcl::qt
