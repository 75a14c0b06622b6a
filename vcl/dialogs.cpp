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

bool TSaveDialog::Execute() {
  std::optional<std::string> chosen = Desktop().ExecuteSaveDialog(fileName_);
  if (!chosen) {
    return false;
  }
  fileName_ = std::move(*chosen);
  if (const auto slash = fileName_.rfind('/'); slash != std::string::npos) {
    peer::ChangeDirectory(slash == 0 ? std::string("/") : fileName_.substr(0, slash));
  }
  return true;
}

TModalResult MessageDlg(std::string_view text, std::string_view caption) {
  return Desktop().MessageBox({std::string(text), std::string(caption), TMsgDlgType::mtConfirmation,
                               TMsgDlgButtons::mbYesNoCancel});
}

}  // namespace vcl
