#include "ui/main_window.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "arena/compose.h"
#include "document/file_io.h"
#include "document/open.h"
#include "document/save.h"
#include "resources/app_icon.h"
#include "text/failure.h"
#include "text/file_path.h"
#include "text/utf8.h"
#include "ui/about_box.h"
#include "ui/form_building.h"
#include "ui/settings.h"

using namespace vcl;
using ui::Handler;
using ui::Make;
using ui::Place;

TForm1* Form1 = nullptr;

namespace {

// Check boxes are one row of text high; the catalogue's rows are 16 apart.
constexpr int kBoxHeight = 17;
constexpr int kRowStep = 16;
// Bots fill four rows per column, a column every 96 pixels, each side in its
// own band of the "Bots" group.
constexpr int kBotRows = 4;
constexpr int kBotWidth = 97;
constexpr int kColumnStep = 96;
constexpr int kDarkSideTop = 16;
constexpr int kLightSideTop = 88;

// How long one turn of a load may keep the window from the person's input.
constexpr std::chrono::milliseconds kLoadingTurn{25};

// What a file with NUL bytes would lose, and where the game stops reading it.
std::string NulQuestion(const text::FilePath& path, const document::FileText& file) {
  const std::string count = text::GroupDigits(file.nulBytes);
  return "The file \"" + document::PathForMessage(path) + "\" holds " + count +
         (file.nulBytes == 1 ? " NUL byte" : " NUL bytes") +
         ". The game stops reading it at the first, at byte " +
         text::GroupDigits(file.firstNulByte) + " (line " + text::GroupDigits(file.firstNulLine) +
         ").\n\nOpen it without its NUL bytes?";
}

template <typename Row>
void Describe(TCheckBox* box, const Row& row) {
  box->Name = row.control;
  box->SetCaption(row.caption);
  // A row without a hint switches hints off for its box alone.
  box->SetHint(row.hint.value_or(""));
  box->SetShowHint(row.hint.has_value());
}

}  // namespace

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  Name = "Form1";
  SetCaption(ui::ApplicationTitle);
  SetPosition(216, 127);
  SetClientSize(697, 378);
  SetBorderIcons({.biMinimize = true});
  SetFont(ui::kWindowFont);
  SetIconPng(resources::AppIconPng());

  Memo1 = Place<TMemo>(this, "Memo1", this, 416, 8, 273, 361);
  Memo1->SetFont(ui::kInputFont);
  Memo1->OnChange = Handler(this, &TForm1::Memo1Change);
  Memo1->SetAccessibleName("Arena document");
  document_ = std::make_unique<ui::MemoDocument>(*Memo1);

  CreateMenu();

  GroupBox1 = Place<TGroupBox>(this, "GroupBox1", this, 304, 8, 105, 121);
  GroupBox1->SetCaption("Game Types");
  Label1 = Place<TLabel>(this, "Label1", this, 8, 8, 74, 13);
  Label1->SetCaption("BSP File Name:");
  Edit1 = Place<TEdit>(this, "Edit1", this, 8, 24, 289, 21);
  Label2 = Place<TLabel>(this, "Label2", this, 8, 48, 93, 13);
  Label2->SetCaption("Ingame Map Name:");
  Edit2 = Place<TEdit>(this, "Edit2", this, 8, 64, 289, 21);
  Label3 = Place<TLabel>(this, "Label3", this, 8, 88, 48, 13);
  Label3->SetCaption("Frag Limit:");
  Edit3 = Place<TEdit>(this, "Edit3", this, 8, 104, 289, 21);
  for (TEdit* edit : {Edit1, Edit2, Edit3}) {
    edit->SetFont(ui::kInputFont);
  }
  // Screen readers announce each input by the label beside it.
  Label1->SetFocusControl(Edit1);
  Label2->SetFocusControl(Edit2);
  Label3->SetFocusControl(Edit3);

  GroupBox2 = Place<TGroupBox>(this, "GroupBox2", this, 8, 128, 401, 201);
  GroupBox2->SetCaption("Bots");
  Button1 = Place<TButton>(this, "Button1", this, 304, 336, 105, 33);
  Button1->SetCaption("Add Map");
  Button1->OnClick = Handler(this, &TForm1::Button1Click);
  Button2 = Place<TButton>(this, "Button2", this, 8, 336, 105, 33);
  Button2->SetCaption("Clear");
  Button2->OnClick = Handler(this, &TForm1::Button2Click);
  Panel1 = Place<TPanel>(this, "Panel1", GroupBox2, 8, 160, 385, 33);
  Panel1->SetBevels(TPanelBevel::bvRaised, TPanelBevel::bvLowered);
  // Screen readers announce the three bot switches as one group.
  Panel1->SetAccessibleName("Bot selection");

  CreateCatalogueBoxes();

  SaveDialog1 = Make<TSaveDialog>(this, "SaveDialog1");
  SaveDialog2 = Make<TSaveDialog>(this, "SaveDialog2");
  OpenDialog1 = Make<TOpenDialog>(this, "OpenDialog1");
  OpenDialog1->Filters = {{"Arena files (*.arena)", "*.arena"}, {"All files", "*.*"}};
  // Saving adds its extension itself (Save: ".arena", Export: ".txt"); the
  // lists only show the person what goes where.
  SaveDialog1->Filters = {OpenDialog1->Filters.front(), OpenDialog1->Filters.back()};
  SaveDialog2->Filters = {{"Text files (*.txt)", "*.txt"}, OpenDialog1->Filters.back()};
  Timer1 = Make<TTimer>(this, "Timer1");
  Timer1->SetInterval(1);
  Timer1->OnTimer = Handler(this, &TForm1::Timer1Timer);

  CheckBox35 = Place<TCheckBox>(this, "CheckBox35", Panel1, 312, 8, 65, kBoxHeight);
  CheckBox35->SetCaption("No Bots");
  CheckBox35->SetFont(ui::Bold(ui::kWindowFont));
  CheckBox35->SetChecked(true);
  CheckBox36 = Place<TCheckBox>(this, "CheckBox36", Panel1, 8, 8, 105, kBoxHeight);
  CheckBox36->SetCaption("All Dark Side");
  CheckBox36->OnClick = Handler(this, &TForm1::CheckBox36Click);
  CheckBox37 = Place<TCheckBox>(this, "CheckBox37", Panel1, 96, 8, 105, kBoxHeight);
  CheckBox37->SetCaption("All Light Side");
  CheckBox37->OnClick = Handler(this, &TForm1::CheckBox37Click);

  // Tab visits the document first, then the form top to bottom.
  const std::array<TWinControl*, 8> tabOrder{Memo1, GroupBox1, Edit1,   Edit2,
                                             Edit3, GroupBox2, Button1, Button2};
  for (int i = 0; i < int(tabOrder.size()); ++i) {
    tabOrder[i]->SetTabOrder(i);
  }
  CheckBox35->SetTabOrder(0);
  CheckBox36->SetTabOrder(1);
  CheckBox37->SetTabOrder(2);

  SetActiveControl(Button1);
  OnCloseQuery = [this](TObject* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
  OnDropFiles = [this](TObject* sender, const std::vector<text::FilePath>& files) {
    FormDropFiles(sender, files);
  };
  SetAcceptFiles(true);
}

void TForm1::CreateCatalogueBoxes() {
  const auto gameTypes = arena::GameTypes();
  for (std::size_t i = 0; i < gameTypes.size(); ++i) {
    const int width = i == 0 ? 81 : 89;
    TCheckBox* box =
        Place<TCheckBox>(this, "", GroupBox1, 8, 16 + kRowStep * int(i), width, kBoxHeight);
    Describe(box, gameTypes[i]);
    box->SetTabOrder(int(i));
    GameTypeBoxes[i] = box;
  }

  const auto bots = arena::Bots();
  int indexInSide[2] = {0, 0};
  for (std::size_t i = 0; i < bots.size(); ++i) {
    const bool dark = bots[i].side == arena::BotSide::DarkSide;
    const int n = indexInSide[dark ? 0 : 1]++;
    const int left = 8 + kColumnStep * (n / kBotRows);
    const int top = (dark ? kDarkSideTop : kLightSideTop) + kRowStep * (n % kBotRows);
    TCheckBox* box = Place<TCheckBox>(this, "", GroupBox2, left, top, kBotWidth, kBoxHeight);
    Describe(box, bots[i]);
    box->SetTabOrder(1 + int(i));  // Panel1 comes first
    BotBoxes[i] = box;
  }
}

void TForm1::CreateMenu() {
  MainMenu1 = Make<TMainMenu>(this, "MainMenu1");
  const auto item = [this](std::string_view name, std::string_view caption,
                           void (TForm1::*handler)(TObject*)) {
    TMenuItem* menuItem = Make<TMenuItem>(this, name);
    menuItem->SetCaption(caption);
    if (handler != nullptr) {
      menuItem->OnClick = Handler(this, handler);
    }
    return menuItem;
  };
  File1 = item("File1", "File", nullptr);
  Help1 = item("Help1", "Help", nullptr);
  New1 = item("New1", "New", &TForm1::New1Click);
  Open1 = item("Open1", "Open...", &TForm1::Open1Click);
  Save1 = item("Save1", "Save", &TForm1::Save1Click);
  N1 = item("N1", "-", nullptr);
  Exporttotxt1 = item("Exporttotxt1", "Export To Text File", &TForm1::Exporttotxt1Click);
  N2 = item("N2", "-", nullptr);
  Exit1 = item("Exit1", "Exit", &TForm1::Exit1Click);
  ReadMe1 = item("ReadMe1", "Read Me", &TForm1::ReadMe1Click);
  GoToWebsite1 = item("GoToWebsite1", "Go To Website", &TForm1::GoToWebsite1Click);
  N3 = item("N3", "-", nullptr);
  About1 = item("About1", "About", &TForm1::About1Click);
  // Its letter is C, which no other item of File takes, so every other
  // letter stays as it was.
  CheckDocument1 = item("CheckDocument1", "Check Document", &TForm1::CheckDocument1Click);

  for (TMenuItem* entry : {New1, Open1, Save1, N1, Exporttotxt1, CheckDocument1, N2, Exit1}) {
    File1->Add(entry);
  }
  for (TMenuItem* entry : {ReadMe1, GoToWebsite1, N3, About1}) {
    Help1->Add(entry);
  }
  Open1->SetShortCut({peer::Shortcut::Key::CtrlLetter, 'O', false});
  Save1->SetShortCut({peer::Shortcut::Key::CtrlLetter, 'S', false});
  CreateEditMenu();
  MainMenu1->Add(File1);
  MainMenu1->Add(Edit4);
  MainMenu1->Add(Help1);
  SetMenu(MainMenu1);
}

void TForm1::CreateEditMenu() {
  using Key = peer::Shortcut::Key;
  struct Row {
    TMenuItem* TForm1::*member;
    std::string_view name;
    std::string_view caption;
    void (TForm1::*handler)(TObject*);
    peer::Shortcut shortcut;
  };
  // The editing keys are the controls' own; the menu only shows them.
  const Row rows[] = {
      {&TForm1::Undo1, "Undo1", "Undo", &TForm1::Undo1Click, {Key::CtrlLetter, 'Z', true}},
      {&TForm1::N4, "N4", "-", nullptr, {}},
      {&TForm1::Cut1, "Cut1", "Cut", &TForm1::Cut1Click, {Key::CtrlLetter, 'X', true}},
      {&TForm1::Copy1, "Copy1", "Copy", &TForm1::Copy1Click, {Key::CtrlLetter, 'C', true}},
      {&TForm1::Paste1, "Paste1", "Paste", &TForm1::Paste1Click, {Key::CtrlLetter, 'V', true}},
      {&TForm1::Delete1, "Delete1", "Delete", &TForm1::Delete1Click, {Key::Delete, 0, true}},
      {&TForm1::N5, "N5", "-", nullptr, {}},
      {&TForm1::SelectAll1,
       "SelectAll1",
       "Select All",
       &TForm1::SelectAll1Click,
       {Key::CtrlLetter, 'A', true}},
      {&TForm1::N6, "N6", "-", nullptr, {}},
      {&TForm1::Find1, "Find1", "Find...", &TForm1::Find1Click, {Key::CtrlLetter, 'F', false}},
      {&TForm1::FindNext1, "FindNext1", "Find Next", &TForm1::FindNext1Click, {Key::F3, 0, false}},
      {&TForm1::Replace1,
       "Replace1",
       "Replace...",
       &TForm1::Replace1Click,
       {Key::CtrlLetter, 'H', false}},
      {&TForm1::GoToLine1,
       "GoToLine1",
       "Go To Line...",
       &TForm1::GoToLine1Click,
       {Key::CtrlLetter, 'G', false}},
  };
  Edit4 = Make<TMenuItem>(this, "Edit4");
  Edit4->SetCaption("Edit");
  Edit4->OnPopup = Handler(this, &TForm1::Edit4Popup);
  for (const Row& row : rows) {
    TMenuItem* item = Make<TMenuItem>(this, row.name);
    item->SetCaption(row.caption);
    if (row.handler != nullptr) {
      item->OnClick = Handler(this, row.handler);
      item->SetShortCut(row.shortcut);
    }
    this->*row.member = item;
    Edit4->Add(item);
  }
  FindDialog1 = Make<TFindDialog>(this, "FindDialog1");
  FindDialog1->OnFind = Handler(this, &TForm1::FindDialog1Find);
  ReplaceDialog1 = Make<TReplaceDialog>(this, "ReplaceDialog1");
  ReplaceDialog1->OnFind = Handler(this, &TForm1::FindDialog1Find);
  ReplaceDialog1->OnReplace = Handler(this, &TForm1::ReplaceDialog1Replace);
}

TCheckBox* TForm1::CheckBox(int number) const {
  const int game = number - 1;
  const int bot = number - 1 - int(arena::kGameTypeCount);
  if (game >= 0 && game < int(GameTypeBoxes.size())) {
    return GameTypeBoxes[game];
  }
  if (bot >= 0 && bot < int(BotBoxes.size())) {
    return BotBoxes[bot];
  }
  switch (number) {
    case 35:
      return CheckBox35;
    case 36:
      return CheckBox36;
    case 37:
      return CheckBox37;
    default:
      return nullptr;
  }
}

void TForm1::New1Click(TObject*) {
  if (RefusedWhileLoading()) {
    return;
  }
  Document().Clear();
  Document().SetModified(false);
  // A new document has no file yet: Save offers no name of the old one's,
  // and writing over any file asks first.
  Document().SetLineBreaks({});
  SaveDialog1->SetFileName({});
  SaveDialog2->SetFileName({});
  documentFile_.Forget();
  exportedFile_.Forget();
  diskFile_.Forget();
  Button2->Click();
}

void TForm1::Open1Click(TObject*) {
  if (RefusedWhileLoading() || !QuerySaveChanges() || !OpenDialog1->Execute()) {
    return;
  }
  LoadFile(OpenDialog1->FileName());
}

void TForm1::OpenFile(const text::FilePath& path) {
  if (!RefusedWhileLoading() && QuerySaveChanges()) {
    LoadFile(path);
  }
}

void TForm1::OpenOrStartFile(const text::FilePath& path) {
  if (document::PathExists(path)) {
    OpenFile(path);
    return;
  }
  // Nothing to read: the document starts empty, as at start-up, and is this
  // file's, so Save writes it there without asking.
  SaveDialog1->SetFileName(path.WithoutExtension(".arena"));
  documentFile_.Remember(path);
}

void TForm1::LoadFile(const text::FilePath& path) {
  // The text is built apart from the document and put in its place only when
  // the whole file has been read and found fit, so a file that fails, that
  // the person decides not to open or stops loading leaves it as it was.
  auto loader = std::make_unique<document::FileLoader>(path);
  Memo1->BeginStagedText(std::size_t(loader->Size()));
  loader_ = std::move(loader);
  loadingFile_ = path;
  if (loader_->Size() <= kOpenedAtOnce) {
    ContinueLoading(std::chrono::steady_clock::time_point::max());
    return;
  }
  Memo1->SetReadOnly(true);
  SetClosesOnEscape(true);
  SetCaption(std::string(ui::ApplicationTitle) + " - Loading");
  Timer1->Start();
}

void TForm1::Timer1Timer(TObject*) {
  if (!Loading()) {
    return;
  }
  // Paused while a box of ours is up: after the stop question's Yes the
  // document must be found as it was.
  if (!Waiting()) {
    ContinueLoading(std::chrono::steady_clock::now() + kLoadingTurn);
  }
  if (Loading()) {
    Timer1->Start();
  }
}

void TForm1::ContinueLoading(std::chrono::steady_clock::time_point until) {
  // A read that fails ends the load, and its error is shown.
  struct StopOnFailure {
    TForm1& form;
    bool failed = true;
    ~StopOnFailure() {
      if (failed) {
        form.StopLoading();
      }
    }
  } stopOnFailure{*this};
  // The turn ends before a piece that would likely take it past `until`,
  // judged by what the last piece cost, so a turn keeps to its time however
  // slow the toolkit is to take a piece in.
  auto pieceStart = std::chrono::steady_clock::now();
  std::chrono::steady_clock::duration lastPiece{};
  do {
    if (!loader_->Next(loadedPiece_)) {
      FinishLoading();
      stopOnFailure.failed = false;
      return;
    }
    Memo1->AppendStagedText(loadedPiece_);
    const auto now = std::chrono::steady_clock::now();
    lastPiece = now - pieceStart;
    pieceStart = now;
  } while (until - pieceStart > lastPiece);
  const auto percent = loader_->Done() * 100 / std::max<std::uint64_t>(loader_->Size(), 1);
  SetCaption(std::string(ui::ApplicationTitle) + " - Loading " +
             std::to_string(std::min<std::uint64_t>(percent, 99)) + "%");
  stopOnFailure.failed = false;
}

void TForm1::FinishLoading() {
  const document::FileText file = loader_->Finish();
  const text::FilePath path = loadingFile_;
  // No longer loading, though the text waits for the NUL question.
  EndLoading();
  if (file.nulBytes != 0 && !ui::AskYesNo(NulQuestion(path, file), this)) {
    Memo1->DropStagedText();
    return;
  }
  Memo1->ShowStagedText();
  Document().SetLineBreaks(file.lineBreaks);
  // Without its NUL bytes the document is no longer what the file holds.
  Document().SetModified(file.nulBytes != 0);
  if (file.nulBytes != 0) {
    Memo1->SetCaretLine(int(file.firstNulLine) - 1);
  }
  // Save appends ".arena" to whatever name it is given, so it is offered the
  // name without one: saving then writes back the file that was opened.
  SaveDialog1->SetFileName(path.WithoutExtension(".arena"));
  documentFile_.Remember(path);
  exportedFile_.Forget();
  diskFile_.Remember(path);
  if (OnDocumentOpened) {
    OnDocumentOpened(this);
  }
}

void TForm1::StopLoading() {
  Memo1->DropStagedText();
  EndLoading();
}

void TForm1::EndLoading() {
  Timer1->Stop();
  loader_.reset();
  Memo1->SetReadOnly(false);
  SetClosesOnEscape(false);
  SetCaption(ui::ApplicationTitle);
}

bool TForm1::RefusedWhileLoading() {
  if (!Loading()) {
    return false;
  }
  ShowMessageBox({"\"" + document::PathForMessage(loadingFile_) +
                      "\" is still loading. Wait until it is in, or press Escape to stop "
                      "loading it.",
                  std::string(ui::ApplicationTitle), TMsgDlgType::mtInformation,
                  TMsgDlgButtons::mbOK, this});
  return true;
}

bool TForm1::EditRefusedWhileLoading() {
  return EditTarget() == Memo1 && RefusedWhileLoading();
}

void TForm1::Save1Click(TObject*) {
  if (RefusedWhileLoading()) {
    return;
  }
  const auto file = ui::ChooseFileToWrite(*SaveDialog1, ".arena", documentFile_, this, &diskFile_);
  if (!file) {
    return;
  }
  {
    // The window waits on the write as on a dialog: a request to end the
    // session that reaches it meanwhile is held off until the file is whole.
    const vcl::TWaitScope writing(this, vcl::TWaitScope::kLeaveFocus);
    document::SaveDocument(Document(), SaveDialog1->FileName());
  }
  documentFile_.Remember(*file);
  diskFile_.Remember(*file);
  if (OnDocumentSaved) {
    OnDocumentSaved(this);
  }
}

void TForm1::Exporttotxt1Click(TObject*) {
  if (RefusedWhileLoading()) {
    return;
  }
  const auto file = ui::ChooseFileToWrite(*SaveDialog2, ".txt", exportedFile_, this);
  if (!file) {
    return;
  }
  {
    const vcl::TWaitScope writing(this, vcl::TWaitScope::kLeaveFocus);
    document::ExportDocument(Document(), SaveDialog2->FileName());
  }
  exportedFile_.Remember(*file);
}

void TForm1::Exit1Click(TObject*) {
  Close();
}

void TForm1::ReadMe1Click(TObject*) {
  if (Desktop().ShellOpen("readme.txt", this)) {
    return;
  }
  // Asked of the file module rather than std::filesystem, whose locale
  // machinery would more than triple the Windows exe.
  constexpr std::string_view kReadMe = "readme.txt";
  const text::FilePath readMe(text::FilePath::string_type(kReadMe.begin(), kReadMe.end()));
  if (!document::PathExists(readMe)) {
    throw text::Failure("There is no readme.txt in the folder " +
                        document::PathForMessage(document::AbsolutePath(readMe).Folder()));
  }
  throw text::Failure("The desktop could not open readme.txt");
}

void TForm1::GoToWebsite1Click(TObject*) {
  ui::OpenWebsite(this);
}

void TForm1::About1Click(TObject*) {
  Form2->Show();
}

void TForm1::CheckDocument1Click(TObject*) {
  if (OnCheckDocument) {
    OnCheckDocument(this);
  }
}

void TForm1::GoToLine(int line) {
  Memo1->SetCaretLine(line);
  Memo1->SetFocus();
  Show();
}

TCustomEdit* TForm1::EditTarget() const {
  for (TEdit* input : {Edit1, Edit2, Edit3}) {
    if (FocusedControl() == input) {
      return input;
    }
  }
  return Memo1;
}

// Greys what could not act on the control the commands go to. Only as the
// menu opens: the keys beside these items are the controls' own and act
// whatever the menu last showed. Find Next stays, and with nothing to look
// for yet it opens Find.
void TForm1::Edit4Popup(TObject*) {
  const TCustomEdit* target = EditTarget();
  const bool chosen = target->HasChosenText();
  Undo1->SetEnabled(target->CanUndo());
  Cut1->SetEnabled(chosen);
  Copy1->SetEnabled(chosen);
  Paste1->SetEnabled(target->CanPaste());
  Delete1->SetEnabled(chosen);
}

void TForm1::Undo1Click(TObject*) {
  if (EditRefusedWhileLoading()) {
    return;
  }
  EditTarget()->Undo();
}

void TForm1::Cut1Click(TObject*) {
  if (EditRefusedWhileLoading()) {
    return;
  }
  EditTarget()->CutToClipboard();
}

void TForm1::Copy1Click(TObject*) {
  EditTarget()->CopyToClipboard();
}

void TForm1::Paste1Click(TObject*) {
  if (EditRefusedWhileLoading()) {
    return;
  }
  EditTarget()->PasteFromClipboard();
}

void TForm1::Delete1Click(TObject*) {
  if (EditRefusedWhileLoading()) {
    return;
  }
  EditTarget()->DeleteForward();
}

void TForm1::SelectAll1Click(TObject*) {
  EditTarget()->SelectAll();
}

namespace {

text::FindOptions OptionsOf(const TFindDialog& dialog) {
  return {dialog.MatchCase, dialog.WholeWord, dialog.Down};
}

// The chosen text when it is part of one line: what Find offers to look for.
std::optional<std::string> ChosenInLine(const TMemo& memo) {
  const peer::TextRange chosen = memo.Selection();
  if (chosen.length == 0) {
    return std::nullopt;
  }
  std::string text = memo.Text().substr(chosen.start, chosen.length);
  if (text.find_first_of("\r\n") != std::string::npos) {
    return std::nullopt;
  }
  return text;
}

}  // namespace

// One of the two dialogs is up at a time, offering the chosen text.
void TForm1::OpenSearch(TFindDialog& open, TFindDialog& other) {
  other.CloseDialog();
  if (std::optional<std::string> chosen = ChosenInLine(*Memo1)) {
    open.FindText = *chosen;
  }
  open.Execute();
}

void TForm1::Find1Click(TObject*) {
  OpenSearch(*FindDialog1, *ReplaceDialog1);
}

void TForm1::Replace1Click(TObject*) {
  OpenSearch(*ReplaceDialog1, *FindDialog1);
}

// Looks again for what either dialog last looked for; with nothing yet to
// look for, it asks, as Find does.
void TForm1::FindNext1Click(TObject*) {
  if (FindDialog1->FindText.empty()) {
    Find1Click(this);
    return;
  }
  FindInDocument(FindDialog1->FindText, OptionsOf(*FindDialog1));
}

void TForm1::FindDialog1Find(TObject* Sender) {
  const auto* dialog = static_cast<const TFindDialog*>(Sender);
  // Find Next in the menu goes on with whichever dialog searched last.
  FindDialog1->FindText = dialog->FindText;
  FindDialog1->MatchCase = dialog->MatchCase;
  FindDialog1->WholeWord = dialog->WholeWord;
  FindDialog1->Down = dialog->Down;
  FindInDocument(dialog->FindText, OptionsOf(*dialog));
}

bool TForm1::FindInDocument(const std::string& what, const text::FindOptions& options) {
  const std::string text = Memo1->Text();
  const peer::TextRange chosen = Memo1->Selection();
  const std::size_t from = options.down ? chosen.start + chosen.length : chosen.start;
  if (const std::optional<text::TextMatch> match = text::FindText(text, what, from, options)) {
    Memo1->Select({match->start, match->length});
    return true;
  }
  ShowMessageBox({"Cannot find \"" + text::Utf8FromCp1252(what) + "\".",
                  std::string(ui::ApplicationTitle), TMsgDlgType::mtInformation,
                  TMsgDlgButtons::mbOK, this});
  return false;
}

void TForm1::ReplaceDialog1Replace(TObject*) {
  if (RefusedWhileLoading()) {
    return;
  }
  const std::string& what = ReplaceDialog1->FindText;
  const std::string& with = ReplaceDialog1->ReplaceText;
  const text::FindOptions options = OptionsOf(*ReplaceDialog1);
  const std::string text = Memo1->Text();
  if (ReplaceDialog1->ReplaceAll) {
    const text::Replaced replaced = text::ReplaceAll(text, what, with, options);
    if (replaced.count == 0) {
      FindInDocument(what, options);
      return;
    }
    // The whole text in one replacement: Undo takes back every one at once.
    Memo1->Select({0, text.size()});
    Memo1->ReplaceSelection(replaced.text);
    Memo1->Select({0, 0});
    return;
  }
  // The chosen text is replaced when it is a match; then the next is chosen.
  const peer::TextRange chosen = Memo1->Selection();
  if (chosen.length == what.size() && text::IsMatchAt(text, what, chosen.start, options)) {
    Memo1->ReplaceSelection(with);
  }
  FindInDocument(what, options);
}

void TForm1::GoToLine1Click(TObject*) {
  const std::string text = Memo1->Text();
  int lines = 1;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos;
       at = text.find("\r\n", at + 2)) {
    ++lines;
  }
  if (const std::optional<int> line = AskLineNumber({Memo1->CaretLine() + 1, lines, this})) {
    Memo1->SetCaretLine(*line - 1);
    Memo1->SetFocus();
  }
}

void TForm1::Button2Click(TObject*) {
  Edit1->SetText("");
  Edit2->SetText("");
  Edit3->SetText("");
  for (TCheckBox* box : GameTypeBoxes) {
    box->SetChecked(false);
  }
  for (TCheckBox* box : BotBoxes) {
    box->SetChecked(false);
  }
  CheckBox35->SetChecked(true);
  CheckBox36->SetChecked(false);
  CheckBox37->SetChecked(false);
}

void TForm1::Button1Click(TObject*) {
  if (RefusedWhileLoading()) {
    return;
  }
  arena::ArenaSelection selection;
  selection.mapFileName = Edit1->Text();
  selection.longName = Edit2->Text();
  selection.fragLimit = Edit3->Text();
  for (std::size_t i = 0; i < GameTypeBoxes.size(); ++i) {
    selection.gameTypes[i] = GameTypeBoxes[i]->Checked();
  }
  for (std::size_t i = 0; i < BotBoxes.size(); ++i) {
    selection.bots[i] = BotBoxes[i]->Checked();
  }
  selection.noBots = CheckBox35->Checked();
  Document().AppendLines(arena::ComposeArenaEntry(selection));
}

void TForm1::CheckSide(arena::BotSide side, bool checked) {
  for (const std::size_t row : arena::BotsOfSide(side)) {
    BotBoxes[row]->SetChecked(checked);
  }
}

void TForm1::CheckBox36Click(TObject*) {
  CheckSide(arena::BotSide::DarkSide, CheckBox36->Checked());
}

void TForm1::CheckBox37Click(TObject*) {
  CheckSide(arena::BotSide::LightSide, CheckBox37->Checked());
}

void TForm1::Memo1Change(TObject*) {
  Memo1->SetModified(true);
  if (OnDocumentChanged) {
    OnDocumentChanged(this);
  }
}

bool TForm1::QuerySaveChanges() {
  if (!Document().Modified()) {
    return true;
  }
  switch (MessageDlg("Save Changes?", "Confirm", this)) {
    case TModalResult::mrYes:
      Save1Click(this);
      // A cancelled dialog saved nothing: keep the work, as Cancel does. A
      // failed write has thrown and goes no further either.
      return !Document().Modified();
    case TModalResult::mrNo:
    case TModalResult::mrOk:
      return true;
    case TModalResult::mrCancel:
      return false;
  }
  return false;
}

void TForm1::FormCloseQuery(TObject*, bool& CanClose) {
  if (Loading()) {
    // Closing, or Escape, during a load is about the load: Yes stops it and
    // the window stays, with the document as it was.
    if (ui::AskYesNo("Stop loading \"" + document::PathForMessage(loadingFile_) + "\"?", this)) {
      StopLoading();
    }
    CanClose = false;
    return;
  }
  CanClose = QuerySaveChanges();
}

void TForm1::FormDropFiles(TObject*, const std::vector<text::FilePath>& Files) {
  // One document at a time: of several files, the first.
  OpenFile(Files.front());
}
