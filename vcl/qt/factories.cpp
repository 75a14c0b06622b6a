// Every maker of vcl/peer.h that this backend answers, in one place.

#include "vcl/dialogs.h"
#include "vcl/peer.h"
#include "vcl/qt/peers.h"

namespace vcl::peer {

// Each maker here forwards to the function of the same purpose in vcl::qt and returns its
// unique_ptr unchanged, so the caller owns the peer and decides when it goes.
std::unique_ptr<Application> MakeApplication(const Program& program) {
  return qt::NewApplication(program);
}
std::unique_ptr<TDesktop> MakeDesktop() {
  return qt::NewDesktop();
}
std::unique_ptr<Timer> MakeTimer() {
  return qt::NewTimer();
}
std::unique_ptr<Form> MakeForm() {
  return qt::NewForm();
}
std::unique_ptr<MenuBar> MakeMenuBar() {
  return qt::NewMenuBar();
}
std::unique_ptr<MenuItem> MakeMenuItem() {
  return qt::NewMenuItem();
}
// A button and a group box both come back as Captioned, so only the maker called tells which
// widget stands behind the pointer.
std::unique_ptr<Captioned> MakeButton() {
  return qt::NewButton();
}
std::unique_ptr<CheckBox> MakeCheckBox() {
  return qt::NewCheckBox();
}
std::unique_ptr<Label> MakeLabel() {
  return qt::NewLabel();
}
std::unique_ptr<Captioned> MakeGroupBox() {
  return qt::NewGroupBox();
}
std::unique_ptr<Panel> MakePanel() {
  return qt::NewPanel();
}
std::unique_ptr<Image> MakeImage() {
  return qt::NewImage();
}
std::unique_ptr<Edit> MakeEdit() {
  return qt::NewEdit();
}
std::unique_ptr<Memo> MakeMemo() {
  return qt::NewMemo();
}
std::unique_ptr<ListBox> MakeListBox() {
  return qt::NewListBox();
}
// The flag settles the dialog's kind for its whole life; an owner that needs both Find and Replace
// makes two.
std::unique_ptr<FindDialog> MakeFindDialog(bool replace) {
  return qt::NewFindDialog(replace);
}

}  // namespace vcl::peer
