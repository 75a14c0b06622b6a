#include "ui/check_window.h"

#include <algorithm>
#include <string>

#include "arena/game_reading.h"
#include "resources/app_icon.h"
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

}  // namespace

// Nothing here reads the document or makes a window: a window that is never
// shown costs start-up only these few objects.
TForm3::TForm3(TComponent* AOwner) : TForm(AOwner) {
  Name = "Form3";
  SetCaption("Check");
  SetClientSize(440, 240);
  SetPlacement(TPosition::poNearMainForm);
  SetBorderIcons({.biMinimize = false});
  SetClosesOnEscape(true);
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

void TForm3::DocumentChanged() {
  if (Visible()) {
    Timer1->Start();
  }
}

void TForm3::DocumentSaved() {
  CheckDocument();
  if (!readWhole_ && !Visible()) {
    ShowInactive();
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
  const arena::GameReading reading = arena::ReadHeadAsGame(head_, size);
  readWhole_ = reading.ReadWhole();

  std::vector<std::string> items{arena::ReadingSummary(reading)};
  itemLines_.assign(1, 0);
  for (const arena::ReadingProblem& problem : reading.problems) {
    items.push_back(LinePrefix(problem.line) + problem.message);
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
