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

enum class TMsgDlgType { mtError, mtConfirmation, mtInformation };
enum class TMsgDlgButtons { mbOK, mbYesNoCancel };
enum class TModalResult { mrOk, mrYes, mrNo, mrCancel };

// One choice of a file dialog's file type list: "Arena files (*.arena)"
// with the pattern "*.arena". Patterns are separated by ";". The list only
// shows and filters: the dialog adds no extension to the name accepted.
struct TFileFilter {
  std::string name;
  std::string pattern;
};

// A message box's text and caption are UTF-8, not code page 1252 as the
// rest of the layer's text: a message may quote a file name or the system's
// own description of a fault, in whatever script they are written.
struct MessageRequest {
  std::string text;
  std::string caption;
  TMsgDlgType type;
  TMsgDlgButtons buttons;
  // The window the box belongs to: it is disabled while the box is up and
  // active again after. nullptr: none of ours is shown.
  TForm* owner = nullptr;
};

struct FileDialogRequest {
  // The name offered (empty: nothing).
  text::FilePath offered;
  // The folder the dialog opens in. Empty: the current folder, which has no
  // name the dialog can show; the desktop shows it by its own means, and a
  // name accepted there comes back relative to it.
  text::FilePath folder;
  // The window the dialog belongs to and opens over; it is disabled while
  // the dialog is up.
  TForm* owner = nullptr;
  // The dialog's list of file types, the first one shown.
  std::span<const TFileFilter> filters;
};

// The question of Go To Line: a line number from 1 to lineCount.
struct LineRequest {
  int line = 1;  // offered
  int lineCount = 1;
  // The window the dialog belongs to; it is disabled while the dialog is up.
  TForm* owner = nullptr;
};

class TDesktop {
 public:
  virtual ~TDesktop() = default;
  // Asks for a file name to save to. Returns the accepted path, or nothing
  // when the person cancels.
  virtual std::optional<text::FilePath> ExecuteSaveDialog(const FileDialogRequest& request) = 0;
  // Asks for an existing file to open, showing the files that match the
  // request's first filter (the person may pick another). Returns the
  // accepted path, or nothing when the person cancels.
  virtual std::optional<text::FilePath> ExecuteOpenDialog(const FileDialogRequest& request) = 0;
  // A modal box centred on the screen, never wider than the screen's work
  // area. Escape or closing it answers Cancel (OK for a box that has no Cancel).
  virtual TModalResult ShowMessageBox(const MessageRequest& request) = 0;
  // Asks the desktop to open a file (relative names are taken from the
  // current directory) or an address. Returns false when the desktop could
  // not: a file that is not there, nothing to open it with. What the program
  // that opens it does then is its own affair.
  virtual bool ShellOpen(const std::string& target, TForm* owner) = 0;
  // A modal "Go To Line" dialog asking for a line number. Returns the
  // number accepted, or nothing when the person cancels; a number past the
  // last line may come back, and means the last.
  virtual std::optional<int> ExecuteLineDialog(const LineRequest& request) = 0;

  // What the save dialog's first folder depends on: the current folder by a
  // name the dialog can show (nothing when it has none: deleted, longer than
  // the system's paths, or a name not valid in the file system's encoding);
  // whether the person can make a file in a folder; and the person's own
  // folder for documents (home on Linux, Documents on Windows).
  virtual std::optional<text::FilePath> ShowableCurrentFolder() = 0;
  virtual bool CanWriteIn(const text::FilePath& folder) = 0;
  virtual text::FilePath DocumentsFolder() = 0;
};

// The desktop in use. SetDesktop(nullptr) puts the real one back.
TDesktop& Desktop();
void SetDesktop(TDesktop* desktop);

// Where the file dialogs open: the current folder, unless the person cannot
// write there (a program started from its install folder), when it is their
// documents folder; empty when the current folder has no name to show.
text::FilePath FileDialogFolder();

// What the file dialogs share: the name last accepted, and, like the
// system's own dialogs, the accepted file's folder made the current
// directory. A dialog belongs to the form that owns it.
class TFileDialog : public TComponent {
 public:
  using TComponent::TComponent;
  const text::FilePath& FileName() const { return fileName_; }
  void SetFileName(const text::FilePath& name) { fileName_ = name; }
  std::vector<TFileFilter> Filters;

 protected:
  using Show = std::optional<text::FilePath> (TDesktop::*)(const FileDialogRequest&);
  // Shows the desktop's dialog for the form this one belongs to, which waits
  // on it; false when the person cancelled.
  bool Run(Show show, std::span<const TFileFilter> filters);

 private:
  text::FilePath fileName_;
};

// A save-file dialog with nothing preset but its file types. It offers the
// name it last returned.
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
};

// While one lives, no box or dialog of ours is shown: a question is answered
// Cancel, a message OK and a file dialog cancelled, as a person would who
// keeps the work as it is. For when the platform lets the program ask nothing.
class TUnaskedScope {
 public:
  TUnaskedScope();
  ~TUnaskedScope();
  TUnaskedScope(const TUnaskedScope&) = delete;
  TUnaskedScope& operator=(const TUnaskedScope&) = delete;
};

// Asks the desktop's Go To Line dialog for the owner in the request, which
// waits on it. The answer is within 1 to the request's lineCount.
std::optional<int> AskLineNumber(const LineRequest& request);

// Shows a box of the desktop's for the owner in the request, which waits on
// it (TWaitScope).
TModalResult ShowMessageBox(const MessageRequest& request);

// The confirmation box that Yes/No/Cancel questions use. It belongs to
// `owner`, or when that is nullptr, to the active window of ours.
TModalResult MessageDlg(std::string_view text, std::string_view caption, TForm* owner = nullptr);

}  // namespace vcl
