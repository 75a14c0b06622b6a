// Every maker of vcl/peer.h that this backend answers, in one place.

#include <memory>

#include "vcl/dialogs.h"
#include "vcl/peer.h"
#include "vcl/win32/peers.h"
#include "vcl/win32/win32_form.h"

namespace vcl::peer {

// Hands the portable layer this backend's peers: each maker forwards to a backend function or
// constructs the Win32 class directly. The caller sees only the abstract type and owns the object
// through the returned pointer.
std::unique_ptr<Application> MakeApplication(const Program& program) {
  return win32::NewApplication(program);
}
std::unique_ptr<TDesktop> MakeDesktop() {
  return win32::NewDesktop();
}
std::unique_ptr<Timer> MakeTimer() {
  return win32::NewTimer();
}
// Has to be a Win32Form: Win32Form::SetOwner casts the peer::Form it is given to that class
// without a check.
std::unique_ptr<Form> MakeForm() {
  return std::make_unique<win32::Win32Form>();
}
// Likewise, Win32Form::SetMenu casts its argument to Win32MenuBar unchecked.
std::unique_ptr<MenuBar> MakeMenuBar() {
  return std::make_unique<win32::Win32MenuBar>();
}
std::unique_ptr<MenuItem> MakeMenuItem() {
  return win32::NewMenuItem();
}
std::unique_ptr<Captioned> MakeButton() {
  return win32::NewButton();
}
std::unique_ptr<CheckBox> MakeCheckBox() {
  return win32::NewCheckBox();
}
std::unique_ptr<Label> MakeLabel() {
  return win32::NewLabel();
}
std::unique_ptr<Captioned> MakeGroupBox() {
  return win32::NewGroupBox();
}
std::unique_ptr<Panel> MakePanel() {
  return win32::NewPanel();
}
std::unique_ptr<Image> MakeImage() {
  return win32::NewImage();
}
std::unique_ptr<Edit> MakeEdit() {
  return win32::NewEdit();
}
std::unique_ptr<Memo> MakeMemo() {
  return win32::NewMemo();
}
std::unique_ptr<ListBox> MakeListBox() {
  return win32::NewListBox();
}
std::unique_ptr<FindDialog> MakeFindDialog(bool replace) {
  return win32::NewFindDialog(replace);
}

}  // namespace vcl::peer
