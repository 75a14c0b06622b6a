#pragma once

// Menus. Captions carry no access-letter marks of their own: each level marks
// its items itself whenever it is built or opened (see access_keys.h), and the
// marked caption is what Caption() returns afterwards.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/controls.h"

namespace vcl {

class TMenuItem : public TComponent, private peer::ControlEvents {
 public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;

  // "-" makes the item a separator.
  void SetCaption(std::string_view caption);
  const std::string& Caption() const { return caption_; }
  bool IsLine() const { return caption_ == "-"; }
  void SetVisible(bool visible);
  bool Visible() const { return visible_; }
  // Greyed when false: neither the menu nor the item's key chooses it.
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }

  void Add(TMenuItem* item);
  const std::vector<TMenuItem*>& Items() const { return items_; }

  // The key shown beside the caption, and, unless it is an editing key that
  // is only shown, the key that chooses the item (peer::Shortcut).
  void SetShortCut(const peer::Shortcut& shortcut) { peer_->SetShortcut(shortcut); }

  // Does what choosing the item does.
  void Click();
  TNotifyEvent OnClick;
  // This item's menu is about to open: the moment to enable or grey its
  // items by what they could do now.
  TNotifyEvent OnPopup;

  // Marks the access letters of this item's submenu.
  void RethinkHotkeys();

  peer::MenuItem& Peer() const { return *peer_; }

 private:
  void PeerClicked() override;
  void PeerMenuOpening() override;

  std::unique_ptr<peer::MenuItem> peer_;
  std::string caption_;
  bool visible_ = true;
  bool enabled_ = true;
  std::vector<TMenuItem*> items_;
};

class TMainMenu : public TComponent {
 public:
  explicit TMainMenu(TComponent* AOwner);
  ~TMainMenu() override;

  // The items of the menu bar.
  void Add(TMenuItem* item);
  const std::vector<TMenuItem*>& Items() const { return items_; }
  // Marks the access letters of the bar and of every menu below it.
  void RethinkHotkeys();

  peer::MenuBar& Peer() const { return *peer_; }

 private:
  std::unique_ptr<peer::MenuBar> peer_;
  std::vector<TMenuItem*> items_;
};

// Marks one level of items in place.
void RethinkLevel(const std::vector<TMenuItem*>& items);

}  // namespace vcl
