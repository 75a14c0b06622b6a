#pragma once

// The Check window: what the game makes of the document, the summary first,
// then each problem and each map the game lists, with its line. Made hidden
// at start-up; while it is shown it follows the document, checking again
// after a pause in typing, so a keystroke costs no more than restarting a
// timer. It knows the document only through CheckedDocument.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "document/line_break.h"
#include "text/file_path.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

namespace ui {

// What the Check window reads, and where its commands lead: start-up gives
// it the main window's document, a test one of its own.
class CheckedDocument {
 public:
  virtual ~CheckedDocument() = default;
  // How many bytes Save writes, with the document's line break, counted
  // without reading them.
  virtual std::size_t Size() const = 0;
  // The first `count` of those bytes (all of them when fewer) into `into`,
  // whose storage is reused.
  virtual void ReadHead(std::size_t count, std::string& into) const = 0;
  // The line break Save writes.
  virtual document::LineBreakStyle LineBreaks() const = 0;
  // Shows the document with the caret at the start of a line (0 the first).
  virtual void GoToLine(int line) = 0;
  // Opens a file as a drop on the document's window does.
  virtual void OpenFile(const text::FilePath& file) = 0;
  // The file the document was opened from or last saved to; empty for none.
  virtual text::FilePath File() const = 0;
};

}  // namespace ui

class TForm3 : public vcl::TForm {
 public:
  explicit TForm3(vcl::TComponent* AOwner);
  ~TForm3() override;

  vcl::TListBox* ListBox1;
  vcl::TButton* Button1;
  vcl::TTimer* Timer1;

  void FormShow(vcl::TObject* Sender);
  void FormResize(vcl::TObject* Sender);
  void ListBox1ItemChosen(vcl::TObject* Sender);
  void Button1Click(vcl::TObject* Sender);
  void Timer1Timer(vcl::TObject* Sender);
  void FormDropFiles(vcl::TObject* Sender, const std::vector<text::FilePath>& Files);

  // The document to read; none leaves the list empty.
  void SetDocument(std::unique_ptr<ui::CheckedDocument> document) {
    document_ = std::move(document);
  }
  // The document has changed: checked again after a pause, while shown.
  void DocumentChanged();
  // The document was just saved: checked at once, with the install around
  // its file, and when the game would not read the file whole the window
  // comes up without taking the keyboard.
  void DocumentSaved();
  // A file became the document: the install around it is read again.
  void DocumentOpened();
  // Reads the document as the game would and lists the result.
  void CheckDocument();
  // The document line (1 the first) of each item, 0 for none.
  const std::vector<int>& ItemLines() const { return itemLines_; }
  // Whether the last check found that the game would read the document whole.
  bool ReadWhole() const { return readWhole_; }

 private:
  // What the install around the document's file means for it, read when the
  // file is opened or saved, never while typing: each item with its line.
  void ReadInstall();

  std::unique_ptr<ui::CheckedDocument> document_;
  std::vector<std::string> installItems_;
  std::vector<int> installLines_;
  std::vector<int> itemLines_;
  bool readWhole_ = true;
  // Kept from check to check: a check reads at most a few kilobytes, and
  // fresh memory each time would cost more than the reading.
  std::string head_;
};

// The pause in typing after which the document is checked again.
inline constexpr int kCheckPauseMilliseconds = 400;

extern TForm3* Form3;
