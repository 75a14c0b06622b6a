/*
 * Carries search settings between a component's public fields and its modeless dialog peer.
 * Execute sends them down as built by Query; a button press comes back through PeerFind, which
 * stores the peer's values with Take and then lets Pressed choose the handler. The replace dialog
 * extends those three virtual steps and shares the rest.
 */
#include "vcl/find_dialogs.h"

#include "vcl/forms.h"

namespace vcl {

TFindDialog::TFindDialog(TComponent* AOwner) : TFindDialog(AOwner, false) {}

TFindDialog::TFindDialog(TComponent* AOwner, bool replace)
    : TComponent(AOwner), peer_(peer::MakeFindDialog(replace)) {
  peer_->SetEvents(*this);
}

TFindDialog::~TFindDialog() = default;

void TFindDialog::Execute() {
  TForm* owner = FormOf(this);
  // A dialog with no form up its chain of owners has nothing to open over, so it stays closed.
  if (owner != nullptr) {
    peer_->Show(owner->PeerAs<peer::Form>(), Query());
  }
}

void TFindDialog::CloseDialog() {
  peer_->Close();
}

peer::FindQuery TFindDialog::Query() const {
  return {FindText, {}, MatchCase, WholeWord, Down};
}

void TFindDialog::Take(const peer::FindQuery& query) {
  FindText = query.find;
  MatchCase = query.matchCase;
  WholeWord = query.wholeWord;
  Down = query.down;
}

void TFindDialog::Pressed(peer::FindAction action) {
  if (action == peer::FindAction::FindNext && OnFind) {
    OnFind(this);
  }
}

// The owner runs no command while it waits on a box of ours: the search
// then waits for the person to answer it.
void TFindDialog::PeerFind(peer::FindAction action, const peer::FindQuery& query) {
  // Take comes first because handlers read the public fields. While the owner waits, neither step
  // runs, so the fields keep their earlier values.
  RunCommand(*this, [this, action, query] {
    Take(query);
    Pressed(action);
  });
}

TReplaceDialog::TReplaceDialog(TComponent* AOwner) : TFindDialog(AOwner, true) {}

peer::FindQuery TReplaceDialog::Query() const {
  peer::FindQuery query = TFindDialog::Query();
  query.replace = ReplaceText;
  return query;
}

void TReplaceDialog::Take(const peer::FindQuery& query) {
  TFindDialog::Take(query);
  ReplaceText = query.replace;
}

void TReplaceDialog::Pressed(peer::FindAction action) {
  switch (action) {
    case peer::FindAction::FindNext:
      TFindDialog::Pressed(action);
      return;
    case peer::FindAction::Replace:
    case peer::FindAction::ReplaceAll:
      // Set before OnReplace runs, since one handler serves both buttons.
      ReplaceAll = action == peer::FindAction::ReplaceAll;
      if (OnReplace) {
        OnReplace(this);
      }
      return;
  }
}

}  // namespace vcl
