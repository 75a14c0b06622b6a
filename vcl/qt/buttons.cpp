// Push buttons and check boxes.

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>

#include "vcl/qt/control.h"
#include "vcl/qt/peers.h"

namespace vcl::qt {
namespace {

// Buttons and check boxes show their caption as the button text.
template <typename Base, typename W>
class QtButtonLike : public QtControl<Base, W> {
 public:
  QtButtonLike() {
    QObject::connect(this->Q(), &QAbstractButton::clicked,
                     [this] { this->Events().PeerClicked(); });
  }
  void SetCaption(std::string_view caption) override { this->Q()->setText(FromBytes(caption)); }
  std::string Caption() const override { return ToBytes(this->Q()->text()); }
};

class QtButton final : public QtButtonLike<peer::Captioned, QPushButton> {
 public:
  // Enter clicks the focused button, as Space does.
  QtButton() { Q()->setAutoDefault(true); }
};

class QtCheckBox final : public QtButtonLike<peer::CheckBox, QCheckBox> {
 public:
  bool Checked() const override { return Q()->isChecked(); }
  void SetChecked(bool checked) override { Q()->setChecked(checked); }
};

}  // namespace

std::unique_ptr<peer::Captioned> NewButton() {
  return std::make_unique<QtButton>();
}

std::unique_ptr<peer::CheckBox> NewCheckBox() {
  return std::make_unique<QtCheckBox>();
}

}  // namespace vcl::qt
