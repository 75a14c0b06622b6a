/*
 * Menu items and the menu bar keep captions, flags and child lists here and pass changes on to
 * their toolkit peers. Peer events come back through PeerClicked and PeerMenuOpening, which run
 * the handlers. RethinkLevel works out access letters one level at a time and stores the marked
 * captions through SetCaption.
 */
#include "vcl/menus.h"

#include "vcl/access_keys.h"
#include "vcl/forms.h"

namespace vcl {

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), peer_(peer::MakeMenuItem()) {
  peer_->SetEvents(*this);
}

TMenuItem::~TMenuItem() = default;

void TMenuItem::SetCaption(std::string_view caption) {
  caption_ = caption;
  // IsLine reads caption_, so the new caption must be stored first; going from "-" to text turns
  // the separator off.
  peer_->SetSeparator(IsLine());
  peer_->SetCaption(caption_);
}

void TMenuItem::SetVisible(bool visible) {
  visible_ = visible;
  peer_->SetVisible(visible);
}

void TMenuItem::SetEnabled(bool enabled) {
  enabled_ = enabled;
  peer_->SetEnabled(enabled);
}

void TMenuItem::Add(TMenuItem* item) {
  items_.push_back(item);
  peer_->Add(item->Peer());
}

void TMenuItem::Click() {
  if (OnClick) {
    OnClick(this);
  }
}

void TMenuItem::RethinkHotkeys() {
  RethinkLevel(items_);
}

void TMenuItem::PeerClicked() {
  // RunCommand drops the click while the window waits on a dialog; Click called directly has no
  // such check.
  RunCommand(*this, [this] { Click(); });
}

// A level marks its letters again each time it opens, so items whose caption
// or visibility changed in the meantime get theirs too.
void TMenuItem::PeerMenuOpening() {
  if (OnPopup) {
    RunHandler([this] { OnPopup(this); }, this);
  }
  // Runs after OnPopup, so the letters fit whatever the handler changed.
  RethinkHotkeys();
}

TMainMenu::TMainMenu(TComponent* AOwner) : TComponent(AOwner), peer_(peer::MakeMenuBar()) {}

TMainMenu::~TMainMenu() = default;

void TMainMenu::Add(TMenuItem* item) {
  items_.push_back(item);
  peer_->Add(item->Peer());
}

void TMainMenu::RethinkHotkeys() {
  RethinkLevel(items_);
  // Reaches one level below the bar; deeper submenus are marked as they open.
  for (TMenuItem* item : items_) {
    item->RethinkHotkeys();
  }
}

void RethinkLevel(const std::vector<TMenuItem*>& items) {
  std::vector<MenuLevelItem> level;
  level.reserve(items.size());
  for (const TMenuItem* item : items) {
    level.push_back({item->Caption(), item->Visible(), item->IsLine()});
  }
  const std::vector<std::string> marked = AssignAccessKeys(level);
  // Needs one marked caption per item, in the same order; unchanged captions skip the peer.
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (marked[i] != items[i]->Caption()) {
      items[i]->SetCaption(marked[i]);
    }
  }
}

}  // namespace vcl
