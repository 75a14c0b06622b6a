#include "vcl/dialogs.h"

#include "vcl/forms.h"

namespace vcl {
namespace {

TDesktop* scripted = nullptr;

}  // namespace

TDesktop& Desktop() {
  if (scripted != nullptr) {
    return *scripted;
  }
  static const std::unique_ptr<TDesktop> real = peer::MakeDesktop();
  return *real;
}

void SetDesktop(TDesktop* desktop) {
  scripted = desktop;
}

bool TFileDialog::Accept(std::optional<text::FilePath> chosen) {
  if (!chosen) {
    return false;
  }
  fileName_ = std::move(*chosen);
  // The system's own dialogs leave the accepted file's folder as the current
  // directory; a folder that cannot be entered leaves it where it was.
  text::EnterFolder(fileName_.Folder());
  return true;
}

bool TSaveDialog::Execute() {
  return Accept(Desktop().ExecuteSaveDialog(FileName()));
}

bool TOpenDialog::Execute() {
  return Accept(Desktop().ExecuteOpenDialog(Filters));
}

TModalResult MessageDlg(std::string_view text, std::string_view caption) {
  return Desktop().ShowMessageBox({std::string(text), std::string(caption),
                                   TMsgDlgType::mtConfirmation, TMsgDlgButtons::mbYesNoCancel});
}

}  // namespace vcl
