#include "vcl/dialogs.h"

#include <algorithm>
#include <vector>

#include "vcl/forms.h"

namespace vcl {
namespace {

TDesktop* scripted = nullptr;
int unasked = 0;

// While one lives, the owner's tool windows that step aside for file
// dialogs are hidden; they come back when it ends, after the owner has the
// keyboard again.
class StepAsideScope {
 public:
  explicit StepAsideScope(TForm* owner) {
    if (owner == nullptr) {
      return;
    }
    for (TForm* form : owner->OwnedForms()) {
      if (form->StepsAsideForFileDialogs() && form->Visible()) {
        form->Hide();
        hidden_.push_back(form);
      }
    }
  }
  ~StepAsideScope() {
    for (TForm* form : hidden_) {
      form->ShowInactive();
    }
  }
  StepAsideScope(const StepAsideScope&) = delete;
  StepAsideScope& operator=(const StepAsideScope&) = delete;

 private:
  std::vector<TForm*> hidden_;
};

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

text::FilePath FileDialogFolder() {
  TDesktop& desktop = Desktop();
  std::optional<text::FilePath> current = desktop.ShowableCurrentFolder();
  if (!current) {
    return {};
  }
  if (!desktop.CanWriteIn(*current)) {
    // Without a documents folder the current one stays, and a write there
    // fails with the usual message.
    text::FilePath documents = desktop.DocumentsFolder();
    return documents.empty() ? *current : documents;
  }
  return *current;
}

TUnaskedScope::TUnaskedScope() {
  ++unasked;
}

TUnaskedScope::~TUnaskedScope() {
  --unasked;
}

bool TFileDialog::Run(Show show, std::span<const TFileFilter> filters) {
  if (unasked > 0) {
    return false;
  }
  TForm* owner = FormOf(this);
  std::optional<text::FilePath> chosen;
  {
    const StepAsideScope aside(owner);
    const TWaitScope waiting(owner);
    chosen = (Desktop().*show)({fileName_, FileDialogFolder(), owner, filters});
  }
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
  return Run(&TDesktop::ExecuteSaveDialog, Filters);
}

bool TOpenDialog::Execute() {
  return Run(&TDesktop::ExecuteOpenDialog, Filters);
}

std::optional<int> AskLineNumber(const LineRequest& request) {
  std::optional<int> line;
  {
    const TWaitScope waiting(request.owner);
    line = Desktop().ExecuteLineDialog(request);
  }
  if (line) {
    line = std::clamp(*line, 1, std::max(1, request.lineCount));
  }
  return line;
}

TModalResult ShowMessageBox(const MessageRequest& request) {
  if (unasked > 0) {
    return request.buttons == TMsgDlgButtons::mbOK ? TModalResult::mrOk : TModalResult::mrCancel;
  }
  const TWaitScope waiting(request.owner);
  return Desktop().ShowMessageBox(request);
}

TModalResult MessageDlg(std::string_view text, std::string_view caption, TForm* owner) {
  if (owner == nullptr && Application != nullptr) {
    owner = Application->ActiveForm();
  }
  return ShowMessageBox({std::string(text), std::string(caption), TMsgDlgType::mtConfirmation,
                         TMsgDlgButtons::mbYesNoCancel, owner});
}

}  // namespace vcl
