/*
 * Builds a small fixed-size window that shows author, version and website, and opens the website
 * in the desktop's browser or handler on a click. The constructor places all the controls and ties
 * the button and the link label to their handlers. The link's handler goes through
 * ui::OpenWebsite, which reports a refusal by throwing, while the button only hides the window.
 */
#include "ui/about_box.h"

#include <string>

#include "resources/app_icon.h"
#include "text/failure.h"
#include "ui/form_building.h"
#include "ui/settings.h"
#include "vcl/dialogs.h"

using namespace vcl;
using ui::Handler;
using ui::Place;

// The constructor does not set this, so it stays null until the code that creates the form stores
// it here.
TForm2* Form2 = nullptr;

TForm2::TForm2(TComponent* AOwner) : TForm(AOwner) {
  Name = "Form2";
  SetCaption("About");
  SetClientSize(250, 127);
  SetPlacement(TPosition::poMainFormCenter);
  SetBorderIcons({.biMinimize = false});
  SetStayOnTop(true);
  // It only tells something: Escape puts it away, as its close button does.
  SetClosesOnEscape(true);
  SetFont(ui::kWindowFont);
  SetIconPng(resources::AppIconPng());

  Panel1 = Place<TPanel>(this, "Panel1", this, 8, 8, 233, 81);
  Panel1->SetBevels(TPanelBevel::bvRaised, TPanelBevel::bvLowered);
  Button1 = Place<TButton>(this, "Button1", this, 160, 96, 81, 25);
  Button1->SetCaption("OK");
  Button1->OnClick = Handler(this, &TForm2::Button1Click);

  // Each row holds a reference to the form's own pointer, so the loop below fills Label1 to Label6
  // through it even though the rows are const. Panel1 must exist by then, as the labels are placed
  // on it.
  const struct {
    TLabel*& label;
    std::string_view name;
    int left, top, width;
    std::string_view caption;
    bool bold;
  } labels[] = {
      {Label1, "Label1", 8, 8, 42, "Author:", true},
      {Label2, "Label2", 8, 32, 47, "Version:", true},
      {Label3, "Label3", 8, 56, 51, "Website:", true},
      {Label4, "Label4", 64, 8, 113, ui::AuthorName, false},
      {Label5, "Label5", 64, 32, 15, ui::ShortVersion, false},
      {Label6, "Label6", 64, 56, 113, ui::WebsiteAddress, false},
  };
  for (const auto& row : labels) {
    row.label = Place<TLabel>(this, row.name, Panel1, row.left, row.top, row.width, 13);
    row.label->SetCaption(row.caption);
    if (row.bold) {
      row.label->SetFont(ui::Bold(ui::kWindowFont));
    }
  }
  // A copy of the window font with only the colour changed. This has to follow the loop, which
  // creates Label6.
  TFont link = ui::kWindowFont;
  link.color = clBlue;
  Label6->SetFont(link);
  Label6->SetHandCursor(true);
  Label6->OnClick = Handler(this, &TForm2::Label6Click);

  Image1 = Place<TImage>(this, "Image1", this, 8, 92, 41, 33);
  Image1->SetPicturePng(resources::AppIconPng());

  Panel1->SetTabOrder(0);
  Button1->SetTabOrder(1);
}

void TForm2::Label6Click(TObject*) {
  ui::OpenWebsite(this);
}

namespace ui {

// A refusal by the desktop becomes a text::Failure naming the address; Label6Click does not catch
// it, so it passes on to whatever called the handler.
void OpenWebsite(vcl::TForm* owner) {
  if (!vcl::Desktop().ShellOpen(std::string(WebsiteAddress), owner)) {
    throw text::Failure("The desktop could not open " + std::string(WebsiteAddress));
  }
}

}  // namespace ui

// The form object and its controls are not destroyed here, so Form2 is not left dangling by this
// click.
void TForm2::Button1Click(TObject*) {
  Hide();
}
