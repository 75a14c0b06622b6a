#pragma once

// The Check window: what the game makes of the document, the summary first
// and then each problem with its line. Made hidden at start-up; while it is
// shown it follows the document, checking again after a pause in typing, so
// a keystroke costs no more than restarting a timer.

#include <vector>

#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TForm3 : public vcl::TForm {
 public:
  explicit TForm3(vcl::TComponent* AOwner);
  ~TForm3() override;

  vcl::TListBox* ListBox1;
  vcl::TButton* Button1;
  vcl::TTimer* Timer1;

  void FormShow(vcl::TObject* Sender);
  void ListBox1ItemChosen(vcl::TObject* Sender);
  void Button1Click(vcl::TObject* Sender);
  void Timer1Timer(vcl::TObject* Sender);

  // The main window's document has changed.
  void DocumentChanged();
  // Reads the main window's document as the game would and lists the result.
  void CheckDocument();
  // The document line (1 the first) of each item, 0 for the summary.
  const std::vector<int>& ItemLines() const { return itemLines_; }

 private:
  std::vector<int> itemLines_;
};

// The pause in typing after which the document is checked again.
inline constexpr int kCheckPauseMilliseconds = 400;

extern TForm3* Form3;
