#pragma once

// The main window: the form that describes one map, the document it adds
// entries to, and the commands that act on both.

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "arena/catalogue.h"
#include "document/open.h"
#include "document/save.h"
#include "text/find_text.h"
#include "ui/memo_document.h"
#include "ui/write_target.h"
#include "vcl/dialogs.h"
#include "vcl/extctrls.h"
#include "vcl/find_dialogs.h"
#include "vcl/forms.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"

class TForm1 : public vcl::TForm {
 public:
  explicit TForm1(vcl::TComponent* AOwner);

  vcl::TMemo* Memo1;
  vcl::TMainMenu* MainMenu1;
  vcl::TMenuItem* File1;
  vcl::TMenuItem* Help1;
  vcl::TMenuItem* New1;
  vcl::TMenuItem* Open1;
  vcl::TMenuItem* Save1;
  vcl::TMenuItem* N1;
  vcl::TMenuItem* Exporttotxt1;
  vcl::TMenuItem* N2;
  vcl::TMenuItem* Exit1;
  vcl::TMenuItem* ReadMe1;
  vcl::TMenuItem* GoToWebsite1;
  vcl::TMenuItem* N3;
  vcl::TMenuItem* About1;
  vcl::TMenuItem* CheckDocument1;
  // The Edit menu. Its name takes the next number after the inputs'.
  vcl::TMenuItem* Edit4;
  vcl::TMenuItem* Undo1;
  vcl::TMenuItem* N4;
  vcl::TMenuItem* Cut1;
  vcl::TMenuItem* Copy1;
  vcl::TMenuItem* Paste1;
  vcl::TMenuItem* Delete1;
  vcl::TMenuItem* N5;
  vcl::TMenuItem* SelectAll1;
  vcl::TMenuItem* N6;
  vcl::TMenuItem* Find1;
  vcl::TMenuItem* FindNext1;
  vcl::TMenuItem* Replace1;
  vcl::TMenuItem* GoToLine1;
  vcl::TFindDialog* FindDialog1;
  vcl::TReplaceDialog* ReplaceDialog1;
  vcl::TGroupBox* GroupBox1;
  vcl::TLabel* Label1;
  vcl::TEdit* Edit1;
  vcl::TLabel* Label2;
  vcl::TEdit* Edit2;
  vcl::TLabel* Label3;
  vcl::TEdit* Edit3;
  vcl::TGroupBox* GroupBox2;
  vcl::TButton* Button1;
  vcl::TButton* Button2;
  vcl::TPanel* Panel1;
  // CheckBox1 to CheckBox6 and CheckBox7 to CheckBox34, one per catalogue row.
  std::array<vcl::TCheckBox*, arena::kGameTypeCount> GameTypeBoxes;
  std::array<vcl::TCheckBox*, arena::kBotCount> BotBoxes;
  vcl::TSaveDialog* SaveDialog1;
  vcl::TSaveDialog* SaveDialog2;
  vcl::TOpenDialog* OpenDialog1;
  vcl::TCheckBox* CheckBox35;
  vcl::TCheckBox* CheckBox36;
  vcl::TCheckBox* CheckBox37;
  // Loads a large file a piece at a time, the window answering in between.
  vcl::TTimer* Timer1;

  void New1Click(vcl::TObject* Sender);
  void Open1Click(vcl::TObject* Sender);
  void Save1Click(vcl::TObject* Sender);
  void Exporttotxt1Click(vcl::TObject* Sender);
  void Exit1Click(vcl::TObject* Sender);
  void ReadMe1Click(vcl::TObject* Sender);
  void GoToWebsite1Click(vcl::TObject* Sender);
  void About1Click(vcl::TObject* Sender);
  void CheckDocument1Click(vcl::TObject* Sender);
  void Edit4Popup(vcl::TObject* Sender);
  void Undo1Click(vcl::TObject* Sender);
  void Cut1Click(vcl::TObject* Sender);
  void Copy1Click(vcl::TObject* Sender);
  void Paste1Click(vcl::TObject* Sender);
  void Delete1Click(vcl::TObject* Sender);
  void SelectAll1Click(vcl::TObject* Sender);
  void Find1Click(vcl::TObject* Sender);
  void FindNext1Click(vcl::TObject* Sender);
  void Replace1Click(vcl::TObject* Sender);
  void GoToLine1Click(vcl::TObject* Sender);
  void FindDialog1Find(vcl::TObject* Sender);
  void ReplaceDialog1Replace(vcl::TObject* Sender);
  void Button2Click(vcl::TObject* Sender);
  void Button1Click(vcl::TObject* Sender);
  void CheckBox36Click(vcl::TObject* Sender);
  void CheckBox37Click(vcl::TObject* Sender);
  void Memo1Change(vcl::TObject* Sender);
  void FormCloseQuery(vcl::TObject* Sender, bool& CanClose);
  void FormDropFiles(vcl::TObject* Sender, const std::vector<text::FilePath>& Files);
  void Timer1Timer(vcl::TObject* Sender);

  // Asks "Save Changes?" while the document has unsaved changes, and saves
  // on Yes. Returns whether what was about to happen to the document may go
  // on: not after Cancel, nor when the save was cancelled or failed.
  bool QuerySaveChanges();
  // Asks about unsaved changes, then makes the file the document. A file
  // that cannot be read or held throws, and the document stays as it was; a
  // file with NUL bytes is opened without them when the person agrees. A
  // file larger than kOpenedAtOnce is loaded by Timer1 after this returns:
  // meanwhile the window answers, nothing may change the document, and
  // closing or Escape asks whether to stop loading.
  void OpenFile(const text::FilePath& path);
  static constexpr std::uint64_t kOpenedAtOnce = std::uint64_t(256) << 10;
  // Whether a file is being loaded to become the document.
  bool Loading() const { return loader_ != nullptr; }
  // The file named at start-up: opened when it exists, else an empty
  // document that Save offers to write under that name.
  void OpenOrStartFile(const text::FilePath& path);

  // Shows the window with the caret at the start of a line of the
  // document (0 the first) and the keyboard in the document.
  void GoToLine(int line);
  // The person asked to see the check of the document.
  vcl::TNotifyEvent OnCheckDocument;
  // The document's text changed, by the person or by a command.
  vcl::TNotifyEvent OnDocumentChanged;
  // The document was written to its file.
  vcl::TNotifyEvent OnDocumentSaved;
  // A file became the document.
  vcl::TNotifyEvent OnDocumentOpened;
  // The file the document was opened from or last saved to, absolute;
  // empty for a new document.
  text::FilePath DocumentFile() const { return documentFile_.Path().value_or(text::FilePath()); }

  // CheckBox<number>, 1 to 37.
  vcl::TCheckBox* CheckBox(int number) const;
  // The document held by Memo1.
  document::ArenaDocument& Document() { return *document_; }

 private:
  void CreateCatalogueBoxes();
  void CreateMenu();
  void CreateEditMenu();
  // The input that has the keyboard, else the document: what the Edit
  // menu's clipboard commands act on.
  vcl::TCustomEdit* EditTarget() const;
  void OpenSearch(vcl::TFindDialog& open, vcl::TFindDialog& other);
  // Chooses the next match in the document from the chosen text on; false,
  // after saying so, when there is none.
  bool FindInDocument(const std::string& what, const text::FindOptions& options);
  void CheckSide(arena::BotSide side, bool checked);
  void LoadFile(const text::FilePath& path);
  // Goes on with the load until it is done or `until` has passed.
  void ContinueLoading(std::chrono::steady_clock::time_point until);
  // The load has read the whole file: it becomes the document, or not.
  void FinishLoading();
  // Forgets the load; the document is as it was before it began.
  void StopLoading();
  // The window as it is when no file loads: the timer stopped, the area
  // editable, Escape and the title its own again.
  void EndLoading();
  // True, after saying why, when a file is being loaded: the command that
  // asks would change the document it is to replace.
  bool RefusedWhileLoading();
  // The same for an Edit command, which waits only when it goes to the
  // document; the inputs' own edits go on.
  bool EditRefusedWhileLoading();

  std::unique_ptr<ui::MemoDocument> document_;
  // The file the document was opened from or last saved to, which Save
  // writes again without asking; and Export's own, likewise.
  ui::OwnFile documentFile_;
  ui::OwnFile exportedFile_;
  // Whether another program has written the document's file since.
  document::DiskFile diskFile_;
  // The load under way, and the file it reads.
  std::unique_ptr<document::FileLoader> loader_;
  text::FilePath loadingFile_;
  std::string loadedPiece_;
};

extern TForm1* Form1;
