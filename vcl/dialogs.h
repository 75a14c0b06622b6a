#pragma once

// What waits on the person or the desktop outside our own windows: the file
// dialogs, message boxes and the shell. They all go through one replaceable
// desktop, real by default; window tests put a scripted one in its place.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/file_path.h"
#include "vcl/controls.h"

namespace vcl {

class TForm;

enum class TMsgDlgType { mtError, mtConfirmation };
enum class TMsgDlgButtons { mbOK, mbYesNoCancel };
enum class TModalResult { mrOk, mrYes, mrNo, mrCancel };

// One choice of the open dialog's file type list: "Arena files (*.arena)"
// with the pattern "*.arena". Patterns are separated by ";".
struct TFileFilter {
  std::string name;
  std::string pattern;
};

struct MessageRequest {
  std::string text;
  std::string caption;
  TMsgDlgType type;
  TMsgDlgButtons buttons;
};

class TDesktop {
 public:
  virtual ~TDesktop() = default;
  // Asks for a file name to save to, offering `offered` (empty: nothing).
  // Returns the accepted full path, or nothing when the person cancels.
  virtual std::optional<text::FilePath> ExecuteSaveDialog(const text::FilePath& offered) = 0;
  // Asks for an existing file to open, showing the files that match the
  // first filter (the person may pick another). It opens where the save
  // dialog would. Returns the accepted full path, or nothing when cancelled.
  virtual std::optional<text::FilePath> ExecuteOpenDialog(std::span<const TFileFilter> filters) = 0;
  // A modal box centred on the screen. Escape or closing it answers Cancel
  // (OK for a box that has no Cancel).
  virtual TModalResult ShowMessageBox(const MessageRequest& request) = 0;
  // Asks the desktop to open a file (relative names are taken from the
  // current directory) or an address. What happens then is the desktop's affair.
  virtual void ShellOpen(const std::string& target, TForm* owner) = 0;
};

// The desktop in use. SetDesktop(nullptr) puts the real one back.
TDesktop& Desktop();
void SetDesktop(TDesktop* desktop);

// What the file dialogs share: the name last accepted, and, like the
// system's own dialogs, the accepted file's folder made the current directory.
class TFileDialog : public TComponent {
 public:
  using TComponent::TComponent;
  const text::FilePath& FileName() const { return fileName_; }
  void SetFileName(const text::FilePath& name) { fileName_ = name; }

 protected:
  // Takes the desktop's answer; false when the person cancelled.
  bool Accept(std::optional<text::FilePath> chosen);

 private:
  text::FilePath fileName_;
};

// A save-file dialog with nothing preset. It offers the name it last returned.
class TSaveDialog : public TFileDialog {
 public:
  using TFileDialog::TFileDialog;
  bool Execute();
};

// An open-file dialog: only an existing file can be accepted.
class TOpenDialog : public TFileDialog {
 public:
  using TFileDialog::TFileDialog;
  bool Execute();
  std::vector<TFileFilter> Filters;
};

// The confirmation box that Yes/No/Cancel questions use.
TModalResult MessageDlg(std::string_view text, std::string_view caption);

}  // namespace vcl
