#pragma once

// What the document benchmarks start from: a large document of arena
// entries or one long line (arena_text.h), and the main window filled in as a
// person would before adding a map.

#include <cstddef>
#include <string>

#include "bench/arena_text.h"
#include "ui/about_box.h"
#include "ui/check_window.h"
#include "ui/main_window.h"
#include "ui/settings.h"
#include "ui/startup.h"

namespace bench {

// Starts the toolkit and makes the program's three windows as start-up
// does, none of them shown yet.
inline void MakeWindows(vcl::TApplication& application) {
  application.Initialize(ui::ProgramFacts());
  application.SetTitle(ui::ApplicationTitle);
  application.CreateForm(Form1);
  application.CreateForm(Form2);
  application.CreateForm(Form3);
  ui::ConnectWindows();
}

// The main window filled in as a person would before adding a map.
inline void FillIn(TForm1& window, const std::string& document) {
  window.Edit1->SetText("arena");
  window.Edit2->SetText("A New Arena");
  window.Edit3->SetText("20");
  window.GameTypeBoxes[0]->SetChecked(true);
  window.CheckBox35->SetChecked(false);
  for (std::size_t i = 0; i < 4; ++i) {
    window.BotBoxes[i]->SetChecked(true);
  }
  window.Memo1->SetText(document);
  window.Memo1->SetModified(false);
  window.Show();
}

}  // namespace bench
