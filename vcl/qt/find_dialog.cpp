// The Find and Replace dialogs: a modeless dialog of our own beside the
// window that owns it, as the toolkit has none.

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "vcl/qt/peers.h"
#include "vcl/qt/text.h"
#include "vcl/qt/widgets.h"

namespace vcl::qt {
namespace {

// The widgets are built at the first Show, then hidden and reused until the owner changes or takes
// the dialog down with it. The buttons report through the events object, with the fields read
// afresh at each click.
class QtFindDialog final : public peer::FindDialog {
 public:
  explicit QtFindDialog(bool replace) : replace_(replace) {}
  // The dialog is a child of the owner's window, which may have deleted it already; the QPointer
  // is then null and this deletes nothing.
  ~QtFindDialog() override { delete dialog_.data(); }

  void SetEvents(peer::FindEvents& events) override { events_ = &events; }

  void Show(peer::Form& owner, const peer::FindQuery& query) override {
    QWidget* window = WidgetOf(&owner);
    // A dialog belongs to one owner window. When that window has gone, or another one asks, the
    // dialog is built anew, which also renews the plain pointers to its fields.
    if (!dialog_ || dialog_->parentWidget() != window) {
      delete dialog_.data();
      Build(window);
    }
    // The query fills the fields only when the dialog is hidden. Shown again while open, it keeps
    // what the user has typed and just comes to the front.
    if (!dialog_->isVisible()) {
      find_->setText(FromBytes(query.find));
      if (replace_) {
        with_->setText(FromBytes(query.replace));
      }
      matchCase_->setChecked(query.matchCase);
      wholeWord_->setChecked(query.wholeWord);
      (query.down ? down_ : up_)->setChecked(true);
    }
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
    find_->setFocus();
    find_->selectAll();
  }

  void Close() override {
    // Closing only hides the dialog and emits finished, which hands the keyboard back to the
    // owner; the widgets stay for the next Show.
    if (dialog_) {
      dialog_->close();
    }
  }

  bool Showing() const override { return dialog_ && dialog_->isVisible(); }

 private:
  void Build(QWidget* owner) {
    // A dialog with a parent stays above it and is hidden and shown with it.
    dialog_ = new QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog_->setWindowTitle(replace_ ? QStringLiteral("Replace") : QStringLiteral("Find"));
    dialog_->setModal(false);
    auto* grid = new QGridLayout(dialog_);
    find_ = new QLineEdit;
    auto* findLabel = new QLabel(QStringLiteral("Fi&nd what:"));
    findLabel->setBuddy(find_);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(find_, 0, 1);
    // The row where the options go: 1 under the single field of Find, 2 once Replace has put its
    // second field in row 1.
    int row = 1;
    if (replace_) {
      with_ = new QLineEdit;
      auto* withLabel = new QLabel(QStringLiteral("Re&place with:"));
      withLabel->setBuddy(with_);
      grid->addWidget(withLabel, 1, 0);
      grid->addWidget(with_, 1, 1);
      row = 2;
    }
    wholeWord_ = new QCheckBox(QStringLiteral("Match &whole word only"));
    matchCase_ = new QCheckBox(QStringLiteral("Match &case"));
    auto* boxes = new QVBoxLayout;
    boxes->addWidget(wholeWord_);
    boxes->addWidget(matchCase_);
    auto* options = new QHBoxLayout;
    options->addLayout(boxes);
    options->addStretch();
    auto* direction = new QGroupBox(QStringLiteral("Direction"));
    auto* directionRow = new QHBoxLayout(direction);
    up_ = new QRadioButton(QStringLiteral("&Up"));
    down_ = new QRadioButton(QStringLiteral("&Down"));
    directionRow->addWidget(up_);
    directionRow->addWidget(down_);
    // Replace goes down, as the system's own Replace dialog does.
    if (!replace_) {
      options->addWidget(direction);
    } else {
      direction->hide();
    }
    grid->addLayout(options, row, 0, 1, 2);

    auto* buttons = new QVBoxLayout;
    findNext_ = AddButton(buttons, QStringLiteral("&Find Next"), peer::FindAction::FindNext);
    // Enter in a text field presses this button.
    findNext_->setDefault(true);
    if (replace_) {
      AddButton(buttons, QStringLiteral("&Replace"), peer::FindAction::Replace);
      AddButton(buttons, QStringLiteral("Replace &All"), peer::FindAction::ReplaceAll);
    }
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    QObject::connect(cancel, &QPushButton::clicked, dialog_, &QDialog::reject);
    buttons->addWidget(cancel);
    buttons->addStretch();
    // The buttons run down the third column beside all the rows: two rows for Find (row is 1),
    // three for Replace (row is 2).
    grid->addLayout(buttons, 0, 2, row + 1, 1);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // Nothing to look for: nothing to press.
    const auto enable = [this, cancel](const QString& text) {
      // findChildren sees only buttons that already have the dialog as their parent, which they
      // get when their layout joins the grid. So the first call to enable has to come after that.
      for (QPushButton* button : dialog_->findChildren<QPushButton*>()) {
        if (button != cancel) {
          button->setEnabled(!text.isEmpty());
        }
      }
    };
    QObject::connect(find_, &QLineEdit::textChanged, enable);
    // Closed by any means, the owner has the keyboard back.
    QObject::connect(dialog_, &QDialog::finished, [owner = QPointer<QWidget>(owner)] {
      if (owner && owner->isVisible()) {
        owner->activateWindow();
      }
    });
    enable(find_->text());
  }

  QPushButton* AddButton(QVBoxLayout* buttons, const QString& caption, peer::FindAction action) {
    auto* button = new QPushButton(caption);
    // Without this, a button that has the focus would take over as the default, and Enter on
    // Replace All would no longer mean Find Next.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, [this, action] {
      if (events_ != nullptr && !find_->text().isEmpty()) {
        events_->PeerFind(action, Query());
      }
    });
    buttons->addWidget(button);
    return button;
  }

  peer::FindQuery Query() const {
    // A Find dialog has no replacement field, so with_ is null there and reads as an empty string.
    const auto read = [](const QLineEdit* edit) {
      if (edit == nullptr) {
        return std::string();
      }
      QString text = edit->text();
      CleanForInput(text);
      return ToBytes(text);
    };
    // The last value is the direction: Replace reports down whatever the radio buttons say, Find
    // reports the user's choice.
    return {read(find_), read(with_), matchCase_->isChecked(), wholeWord_->isChecked(),
            replace_ || down_->isChecked()};
  }

  const bool replace_;
  // Not owned: the object given to SetEvents has to live for as long as a button can be clicked.
  peer::FindEvents* events_ = nullptr;
  QPointer<QDialog> dialog_;
  // This and the pointers below belong to the dialog's widget tree and are valid only while
  // dialog_ is not null, so public methods test dialog_ before they use them.
  QLineEdit* find_ = nullptr;
  QLineEdit* with_ = nullptr;
  QCheckBox* matchCase_ = nullptr;
  QCheckBox* wholeWord_ = nullptr;
  QRadioButton* up_ = nullptr;
  QRadioButton* down_ = nullptr;
  QPushButton* findNext_ = nullptr;
};

}  // namespace

std::unique_ptr<peer::FindDialog> NewFindDialog(bool replace) {
  return std::make_unique<QtFindDialog>(replace);
}

}  // namespace vcl::qt
