#pragma once

// What the document benchmarks start from: a large document of arena
// entries or one long line, and the main window filled in as a person would
// before adding a map.

#include <cstddef>
#include <string>

#include "ui/main_window.h"

namespace bench {

// Whole arena entries with CR LF breaks, numbered so that no two entries are
// the same, up to `megabytes` MiB.
inline std::string MakeDocument(double megabytes) {
  const std::size_t target = std::size_t(megabytes * 1024 * 1024);
  std::string text;
  text.reserve(target + 256);
  for (std::size_t n = 0; text.size() < target; ++n) {
    const std::string number = std::to_string(n);
    text.append("{\r\nmap           \"arena").append(number).append("\"\r\n");
    text.append("bots          \"desann tavion luke kyle \"\r\n");
    text.append("longname      \"Arena number ").append(number).append("\"\r\n");
    text.append("fraglimit     \"20\"\r\n");
    text.append("type          \"ffa team ctf \"\r\n}\r\n");
  }
  return text;
}

// One line of `megabytes` MiB and no line break, in words of seven letters.
inline std::string OneLongLine(double megabytes) {
  std::string line(std::size_t(megabytes * 1024 * 1024), 'a');
  for (std::size_t i = 7; i < line.size(); i += 8) {
    line[i] = ' ';
  }
  return line;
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
