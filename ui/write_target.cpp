/*
 * Settles which file may be written by looping between the save dialog and Yes/No questions until
 * a name passes or the dialog is cancelled. The remembered path decides which question a name
 * gets.
 */
#include "ui/write_target.h"

#include <string>

#include "document/file_io.h"

namespace ui {

void OwnFile::Remember(const text::FilePath& path) {
  path_ = document::AbsolutePath(path);
}

// With nothing remembered no path matches, so a new document's first save asks before replacing
// any existing file.
bool OwnFile::Is(const text::FilePath& path) const {
  return path_.has_value() && document::SamePath(*path_, path);
}

bool AskYesNo(std::string_view question, vcl::TForm* owner) {
  return vcl::ShowMessageBox({std::string(question), "Confirm", vcl::TMsgDlgType::mtConfirmation,
                              vcl::TMsgDlgButtons::mbYesNo, owner}) == vcl::TModalResult::mrYes;
}

std::string ReplaceQuestion(const text::FilePath& path) {
  return "The file \"" + document::PathForMessage(path) + "\" already exists. Replace it?";
}

std::optional<text::FilePath> ChooseFileToWrite(vcl::TSaveDialog& dialog,
                                                std::string_view extension, const OwnFile& own,
                                                vcl::TForm* owner,
                                                const document::DiskFile* watched) {
  const text::FilePath offered = dialog.FileName();
  while (dialog.Execute()) {
    // Added before the checks, so they test the very path that is returned.
    text::FilePath file = dialog.FileName().WithAddedExtension(extension);
    // The own file skips the replace question; with `watched` null it passes unasked.
    const bool mayWrite =
        own.Is(file) ? watched == nullptr || !watched->ChangedOnDisk(file) ||
                           AskYesNo(document::DiskFile::ChangedQuestion(file), owner)
                     : !document::FileExists(file) || AskYesNo(ReplaceQuestion(file), owner);
    if (mayWrite) {
      return file;
    }
  }
  // A name refused with No may still be in the dialog.
  dialog.SetFileName(offered);
  return std::nullopt;
}

}  // namespace ui
