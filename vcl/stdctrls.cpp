#include "vcl/stdctrls.h"

#include "vcl/forms.h"

namespace vcl {
namespace {

void Fire(const TNotifyEvent& event, TObject* sender) {
  if (event) {
    event(sender);
  }
}

}  // namespace

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner, peer::MakeLabel()) {}

void TLabel::SetFocusControl(TWinControl* control) {
  focusControl_ = control;
  if (control != nullptr) {
    control->SetAccessibleName(Caption());
  }
}

void TLabel::PeerClicked() {
  RunCommand(*this, [this] { Fire(OnClick, this); });
}

TEdit::TEdit(TComponent* AOwner) : TCustomEdit(AOwner, peer::MakeEdit()) {}

TMemo::TMemo(TComponent* AOwner) : TCustomEdit(AOwner, peer::MakeMemo()) {}

std::string TMemo::Text() const {
  std::string text;
  ReadText([&text](std::string_view piece) { text.append(piece); });
  return text;
}

void TMemo::SetText(std::string_view text) {
  const TWaitScope waiting(text.size() >= peer::Memo::kSetTextInPieces ? FormOf(this) : nullptr,
                           TWaitScope::kLeaveFocus);
  PeerAs<peer::Memo>().SetText(text);
}

// Changes made by code arrive here inside the handler that made them; the
// guard then reports an error of OnChange without unwinding that handler.
void TMemo::PeerChanged() {
  RunHandler([this] { Fire(OnChange, this); }, this);
}

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner, peer::MakeCheckBox()) {}

void TCheckBox::SetChecked(bool checked) {
  if (checked == Checked()) {
    return;
  }
  PeerAs<peer::CheckBox>().SetChecked(checked);
  Fire(OnClick, this);
}

void TCheckBox::PeerClicked() {
  RunHandler([this] { Fire(OnClick, this); }, this);
}

TGroupBox::TGroupBox(TComponent* AOwner) : TWinControl(AOwner, peer::MakeGroupBox()) {}

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner, peer::MakeButton()) {}

void TButton::Click() {
  Fire(OnClick, this);
}

void TButton::PeerClicked() {
  RunCommand(*this, [this] { Click(); });
}

TListBox::TListBox(TComponent* AOwner) : TWinControl(AOwner, peer::MakeListBox()) {}

// Choosing an item is a command: none while a dialog of ours is up.
void TListBox::PeerItemChosen() {
  RunCommand(*this, [this] { Fire(OnItemChosen, this); });
}

}  // namespace vcl
