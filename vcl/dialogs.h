#pragma once

// What waits on the person or the desktop outside our own windows: the save
// dialog, message boxes and the shell. They all go through one replaceable
// desktop, real by default; window tests put a scripted one in its place.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "text/file_path.h"
#include "vcl/controls.h"

namespace vcl {

class TForm;

enum class TMsgDlgType { mtError, mtConfirmation };
enum class TMsgDlgButtons { mbOK, mbYesNoCancel };
enum class TModalResult { mrOk, mrYes, mrNo, mrCancel };

// A message box's text and caption are UTF-8, not code page 1252 as the
// rest of the layer's text: a message may quote a file name or the system's
// own description of a fault, in whatever script they are written.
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

// A save-file dialog with nothing preset. It offers the name it last returned
// and, like the system's own, makes the accepted file's folder the current directory.
class TSaveDialog : public TComponent {
 public:
  using TComponent::TComponent;
  bool Execute();
  const text::FilePath& FileName() const { return fileName_; }
  void SetFileName(const text::FilePath& name) { fileName_ = name; }

 private:
  text::FilePath fileName_;
};

// The confirmation box that Yes/No/Cancel questions use.
TModalResult MessageDlg(std::string_view text, std::string_view caption);

}  // namespace vcl
