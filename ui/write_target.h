#pragma once

// Where Save and Export may write: a name from the save dialog, and the
// person's word before a file that is not the document's own is replaced.
// Every question asked before writing over a file is asked here.

#include <optional>
#include <string_view>

#include "document/save.h"
#include "text/file_path.h"
#include "vcl/dialogs.h"

namespace ui {

// The file a document belongs to for one command: the one it was opened
// from or last written to. Writing it again asks nothing.
class OwnFile {
 public:
  // Kept absolute, since every file dialog moves the current directory.
  void Remember(const text::FilePath& path);
  void Forget() { path_.reset(); }
  bool Is(const text::FilePath& path) const;
  const std::optional<text::FilePath>& Path() const { return path_; }

 private:
  std::optional<text::FilePath> path_;
};

// A Yes/No question of the owner's, before something that cannot be taken
// back (a file written over, bytes left out). Yes: true. Escape and closing
// the box answer No.
bool AskYesNo(std::string_view question, vcl::TForm* owner);

// The question before replacing a file that is not the document's own.
std::string ReplaceQuestion(const text::FilePath& path);

// Shows `dialog` until the person accepts a name whose file (the name with
// `extension` added) may be written: one that does not exist yet, `own`
// unless `watched` says another program changed it since, or one they agree
// to replace. Both questions are Yes/No, and No goes back to the dialog, as
// the systems' own save dialogs do. Returns the file's path, or nothing when
// the dialog was cancelled; the dialog then offers what it offered before.
std::optional<text::FilePath> ChooseFileToWrite(vcl::TSaveDialog& dialog,
                                                std::string_view extension, const OwnFile& own,
                                                vcl::TForm* owner,
                                                const document::DiskFile* watched = nullptr);

}  // namespace ui
