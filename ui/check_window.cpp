#include "ui/check_window.h"

#include <algorithm>
#include <string>

#include "arena/game_reading.h"
#include "arena/install.h"
#include "document/install_folders.h"
#include "resources/app_icon.h"
#include "text/cp1252.h"
#include "text/utf8.h"
#include "ui/form_building.h"

using namespace vcl;
using ui::Handler;
using ui::Make;
using ui::Place;

TForm3* Form3 = nullptr;

namespace {

std::string LinePrefix(int line) {
  return "Line " + std::to_string(line) + ": ";
}

// Which break Save writes: the bytes above are counted with it, and the
// game counts lines by LF alone.
std::string LineBreakItem(const document::LineBreakStyle& style) {
  std::string item = "Line breaks: ";
  if (style.mixed) {
    item += "mixed in the file; Save writes ";
  }
  item += document::LineBreakName(style.kind);
  if (style.kind == document::LineBreak::Cr) {
    item += ", which the game does not count: to it the file is one line";
  }
  return item;
}

}  // namespace

// Nothing here reads the document or makes a window: a window that is never
// shown costs start-up only these few objects.
TForm3::TForm3(TComponent* AOwner) : TForm(AOwner) {
  Name = "Form3";
  SetCaption("Check");
  SetClientSize(440, 240);
  SetPlacement(TPosition::poNearMainForm);
  // Room for the summary and a few problems above Close.
  SetLeastClientHeight(96);
  SetStepsAsideForFileDialogs(true);
  SetBorderIcons({.biMinimize = false});
  SetClosesOnEscape(true);
  // Wider for long messages; the list scrolls for the rest.
  SetSizeable(true);
  SetFont(ui::kWindowFont);
  SetIconPng(resources::AppIconPng());

  ListBox1 = Place<TListBox>(this, "ListBox1", this, 8, 8, 424, 193);
  ListBox1->SetAccessibleName("Problems");
  ListBox1->OnItemChosen = Handler(this, &TForm3::ListBox1ItemChosen);
  Button1 = Place<TButton>(this, "Button1", this, 352, 208, 81, 25);
  Button1->SetCaption("Close");
  Button1->OnClick = Handler(this, &TForm3::Button1Click);
  Timer1 = Make<TTimer>(this, "Timer1");
  Timer1->SetInterval(kCheckPauseMilliseconds);
  Timer1->OnTimer = Handler(this, &TForm3::Timer1Timer);

  ListBox1->SetTabOrder(0);
  Button1->SetTabOrder(1);
  SetActiveControl(ListBox1);
  OnShow = Handler(this, &TForm3::FormShow);
  OnResize = Handler(this, &TForm3::FormResize);
  OnDropFiles = [this](TObject* sender, const std::vector<text::FilePath>& files) {
    FormDropFiles(sender, files);
  };
  SetAcceptFiles(true);
}

// The main window outlives it at the end of the program and may still
// report a change of its document.
TForm3::~TForm3() {
  if (Form3 == this) {
    Form3 = nullptr;
  }
}

void TForm3::FormShow(TObject*) {
  CheckDocument();
}

// The list takes what the window gains; Close stays in the lower right corner.
void TForm3::FormResize(TObject*) {
  const int width = ClientWidth();
  const int height = ClientHeight();
  ListBox1->SetBounds(8, 8, width - 16, height - 47);
  Button1->SetBounds(width - 88, height - 32, 81, 25);
}

void TForm3::DocumentChanged() {
  if (Visible()) {
    Timer1->Start();
  }
}

void TForm3::DocumentOpened() {
  ReadInstall();
  if (Visible()) {
    CheckDocument();
  }
}

void TForm3::DocumentSaved() {
  ReadInstall();
  CheckDocument();
  if (!readWhole_ && !Visible()) {
    ShowInactive();
  }
}

void TForm3::ReadInstall() {
  installItems_.clear();
  installLines_.clear();
  const text::FilePath file = document_ != nullptr ? document_->File() : text::FilePath();
  if (file.empty()) {
    return;
  }
  std::optional<document::InstallOfFile> around;
  try {
    around = document::ReadInstallOf(file);
  } catch (const std::exception& error) {
    // The document is fine whatever its folder holds: say why the install
    // is not shown, and go on.
    installItems_.push_back("The install around this file cannot be read: " +
                            cp1252::Encode(text::Utf8ToUtf16(error.what())));
    installLines_.push_back(0);
    return;
  }
  if (!around) {
    return;  // not in a "scripts" folder of a data folder
  }
  // The file's own reading is listed above from the document; what is left
  // is what the other files and the install make of it.
  std::vector<std::pair<int, std::string>> own;
  for (const arena::ArenaFile& other : around->install.files) {
    if (other.shown == around->shown) {
      for (const arena::ReadingProblem& problem : other.reading.problems) {
        own.emplace_back(problem.line, text::Utf8FromCp1252(problem.message));
      }
    }
  }
  for (const arena::InstallProblem& problem : around->install.problems) {
    if (problem.file != around->shown ||
        std::find(own.begin(), own.end(), std::pair(problem.line, problem.message)) != own.end()) {
      continue;
    }
    const std::string severity = problem.loses ? "error: " : "warning: ";
    const std::string message = cp1252::Encode(text::Utf8ToUtf16(problem.message));
    installItems_.push_back(problem.line > 0
                                ? LinePrefix(problem.line) + "install " + severity + message
                                : "Install " + severity + message);
    installLines_.push_back(problem.line);
  }
}

void TForm3::Timer1Timer(TObject*) {
  if (Visible()) {
    CheckDocument();
  }
}

void TForm3::CheckDocument() {
  Timer1->Stop();
  if (document_ == nullptr) {
    return;
  }
  // The game refuses a file over its limit whatever it holds: past it the
  // size is the verdict, and only the part that would fit is read for the
  // problems it shows, so a check costs the same at any size.
  const std::size_t size = document_->Size();
  document_->ReadHead(std::min(size, arena::kLargestFile), head_);
  const arena::GameReading reading = arena::ReadStartAsGame(head_, size);
  readWhole_ = reading.ReadWhole();

  std::vector<std::string> items{arena::ReadingSummary(reading),
                                 LineBreakItem(document_->LineBreaks())};
  itemLines_.assign(2, 0);
  for (const arena::ReadingProblem& problem : reading.problems) {
    // As the command line's check writes it: an error loses something, a
    // warning does not.
    items.push_back(LinePrefix(problem.line) + std::string(arena::SeverityName(problem.severity)) +
                    ": " + problem.message);
    itemLines_.push_back(problem.line);
  }
  // What the game lists, as the command line's check shows it, so that
  // where to split a pack is read off the list.
  for (const arena::ListedMap& map : reading.maps) {
    std::string item = LinePrefix(map.line) + "map \"" + map.map + "\"";
    if (!map.longname.empty()) {
      item += ", longname \"" + map.longname + "\"";
    }
    items.push_back(std::move(item));
    itemLines_.push_back(map.line);
  }
  items.insert(items.end(), installItems_.begin(), installItems_.end());
  itemLines_.insert(itemLines_.end(), installLines_.begin(), installLines_.end());
  // The same place in the list after a check while typing, where it still exists.
  const int selected = ListBox1->ItemIndex();
  ListBox1->SetItems(items);
  if (selected >= 0 && selected < int(items.size())) {
    ListBox1->SetItemIndex(selected);
  }
}

void TForm3::ListBox1ItemChosen(TObject*) {
  const int index = ListBox1->ItemIndex();
  if (document_ == nullptr || index < 0 || index >= int(itemLines_.size()) ||
      itemLines_[std::size_t(index)] <= 0) {
    return;  // the summary has no line of its own
  }
  document_->GoToLine(itemLines_[std::size_t(index)] - 1);
}

void TForm3::Button1Click(TObject*) {
  Hide();
}

void TForm3::FormDropFiles(TObject*, const std::vector<text::FilePath>& Files) {
  if (document_ != nullptr) {
    document_->OpenFile(Files.front());
  }
}
