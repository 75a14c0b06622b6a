#pragma once

// The About window: author, version and website. Made hidden at start-up and
// only shown and hidden until the program ends.

#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TForm2 : public vcl::TForm {
 public:
  explicit TForm2(vcl::TComponent* AOwner);

  vcl::TPanel* Panel1;
  vcl::TButton* Button1;
  vcl::TLabel* Label1;
  vcl::TLabel* Label2;
  vcl::TLabel* Label3;
  vcl::TLabel* Label4;
  vcl::TLabel* Label5;
  vcl::TLabel* Label6;
  vcl::TImage* Image1;

  void Label6Click(vcl::TObject* Sender);
  void Button1Click(vcl::TObject* Sender);
};

extern TForm2* Form2;

namespace ui {

// Asks the desktop to open the author's website for `owner`; throws, for
// the error box, when it cannot.
void OpenWebsite(vcl::TForm* owner);

}  // namespace ui
