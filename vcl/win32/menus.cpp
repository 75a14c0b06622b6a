// Menu bars and menus on native menus. Each item has a command identifier of
// its own; choices and the opening of a pop-up come back through Route.

#include <algorithm>
#include <unordered_map>

#include "vcl/access_keys.h"
#include "vcl/keyboard_layout.h"
#include "vcl/win32/peers.h"
#include "vcl/win32/text.h"
#include "vcl/win32/win32_form.h"

namespace vcl::win32 {

class Win32MenuItem final : public peer::MenuItem, public MenuContainer {
 public:
  Win32MenuItem() : id_(nextId_++) { Items()[id_] = this; }
  ~Win32MenuItem() override {
    Items().erase(id_);
    if (parent_ != nullptr) {
      parent_->RemoveChild(*this);
    }
    if (popup_ != nullptr) {
      ClearMenu();
      DestroyMenu(popup_);
    }
  }

  void SetEvents(peer::ControlEvents& events) override { events_ = &events; }
  void SetCaption(std::string_view caption) override {
    letter_ = AccessKeyOf(caption);
    caption_ = Wide(caption);
    Changed();
  }
  // The menu shows what follows a tab in an item's text at its right edge.
  void SetShortcut(const peer::Shortcut& shortcut) override {
    shortcut_ = shortcut;
    shortcutText_ = Wide(ShortcutText(shortcut));
    Changed();
  }
  void SetSeparator(bool separator) override {
    separator_ = separator;
    Changed();
  }
  void SetVisible(bool visible) override {
    visible_ = visible;
    Changed();
  }
  // Called for every item each time its menu opens, mostly with no change.
  void SetEnabled(bool enabled) override {
    if (enabled_ != enabled) {
      enabled_ = enabled;
      Changed();
    }
  }
  void Add(peer::MenuItem& child) override {
    if (popup_ == nullptr) {
      popup_ = CreatePopupMenu();
      Changed();
    }
    AddChild(static_cast<Win32MenuItem&>(child));
  }

  void SetParentContainer(MenuContainer* parent) { parent_ = parent; }
  bool VisibleItem() const { return visible_; }

  // The item as its parent menu shows it.
  MENUITEMINFOW Info() {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STRING | MIIM_SUBMENU | MIIM_STATE;
    info.fType = separator_ ? MFT_SEPARATOR : MFT_STRING;
    info.fState = enabled_ ? MFS_ENABLED : MFS_GRAYED;
    info.wID = id_;
    info.hSubMenu = popup_;
    shown_ = shortcutText_.empty() ? caption_ : caption_ + L'\t' + shortcutText_;
    info.dwTypeData = shown_.data();
    return info;
  }

  // The item that `key` chooses in the menu bar of `form`, if any.
  static Win32MenuItem* OfShortcut(HWND form, const MSG& key) {
    if (key.message != WM_KEYDOWN || GetKeyState(VK_MENU) < 0 || GetKeyState(VK_SHIFT) < 0) {
      return nullptr;
    }
    const bool control = GetKeyState(VK_CONTROL) < 0;
    for (auto& [id, item] : Items()) {
      const peer::Shortcut& s = item->shortcut_;
      if (s.shownOnly || !item->visible_ || !item->enabled_ || item->Window() != form) {
        continue;
      }
      const bool matches =
          (s.key == peer::Shortcut::Key::CtrlLetter && control && key.wParam == WPARAM(s.letter)) ||
          (s.key == peer::Shortcut::Key::F3 && !control && key.wParam == VK_F3) ||
          (s.key == peer::Shortcut::Key::Delete && !control && key.wParam == VK_DELETE);
      if (matches) {
        return item;
      }
    }
    return nullptr;
  }
  void Choose() {
    if (events_ != nullptr) {
      events_->PeerClicked();
    }
  }

  static bool Chosen(UINT id) {
    const auto item = Items().find(id);
    if (item == Items().end()) {
      return false;
    }
    if (item->second->events_ != nullptr) {
      item->second->events_->PeerClicked();
    }
    return true;
  }

  // The position in `menu` of the item whose access letter is `letter`, or
  // -1 when none has it.
  static int PositionOfLetter(HMENU menu, char letter) {
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
      MENUITEMINFOW info{};
      info.cbSize = sizeof info;
      info.fMask = MIIM_ID;
      if (GetMenuItemInfoW(menu, UINT(position), TRUE, &info) == FALSE) {
        continue;
      }
      const auto item = Items().find(info.wID);
      if (item != Items().end() && item->second->letter_ == letter) {
        return position;
      }
    }
    return -1;
  }

  static bool Opening(HMENU menu) {
    for (auto& [id, item] : Items()) {
      if (item->popup_ == menu && menu != nullptr) {
        if (item->events_ != nullptr) {
          item->events_->PeerMenuOpening();
        }
        return true;
      }
    }
    return false;
  }

 protected:
  HMENU Menu() override { return popup_; }
  HWND Window() const override { return parent_ != nullptr ? parent_->Window() : nullptr; }

 private:
  static std::unordered_map<UINT, Win32MenuItem*>& Items() {
    static std::unordered_map<UINT, Win32MenuItem*> items;
    return items;
  }
  void Changed() {
    if (parent_ != nullptr) {
      parent_->Rebuild();
    }
  }

  // Above the dialog commands, below the controls' identifiers.
  inline static UINT nextId_ = 100;
  const UINT id_;
  std::wstring caption_;
  char letter_ = '\0';
  peer::Shortcut shortcut_;
  std::wstring shortcutText_;
  std::wstring shown_;
  bool separator_ = false;
  bool visible_ = true;
  bool enabled_ = true;
  HMENU popup_ = nullptr;
  MenuContainer* parent_ = nullptr;
  peer::ControlEvents* events_ = nullptr;
};

MenuContainer::~MenuContainer() {
  for (Win32MenuItem* child : children_) {
    child->SetParentContainer(nullptr);
  }
}

void MenuContainer::AddChild(Win32MenuItem& item) {
  children_.push_back(&item);
  item.SetParentContainer(this);
  Rebuild();
}

void MenuContainer::RemoveChild(Win32MenuItem& item) {
  std::erase(children_, &item);
  item.SetParentContainer(nullptr);
  Rebuild();
}

// Taking the items out leaves their pop-ups alive; each item destroys its own.
void MenuContainer::ClearMenu() {
  const HMENU menu = Menu();
  while (menu != nullptr && GetMenuItemCount(menu) > 0) {
    RemoveMenu(menu, 0, MF_BYPOSITION);
  }
}

void MenuContainer::Rebuild() {
  const HMENU menu = Menu();
  if (menu == nullptr) {
    return;
  }
  ClearMenu();
  UINT position = 0;
  for (Win32MenuItem* child : children_) {
    if (child->VisibleItem()) {
      MENUITEMINFOW info = child->Info();
      InsertMenuItemW(menu, position++, TRUE, &info);
    }
  }
  Rebuilt();
}

Win32MenuBar::Win32MenuBar() : bar_(CreateMenu()) {}

Win32MenuBar::~Win32MenuBar() {
  if (form_ != nullptr && IsWindow(form_) && GetMenu(form_) == bar_) {
    ::SetMenu(form_, nullptr);
  }
  ClearMenu();
  DestroyMenu(bar_);
}

void Win32MenuBar::Add(peer::MenuItem& item) {
  AddChild(static_cast<Win32MenuItem&>(item));
}

void Win32MenuBar::AttachTo(HWND form) {
  form_ = form;
  ::SetMenu(form_, bar_);
}

void Win32MenuBar::Rebuilt() {
  if (form_ != nullptr && IsWindow(form_)) {
    DrawMenuBar(form_);
  }
}

bool MenuShortcut(HWND form, const MSG& key) {
  Win32MenuItem* item = Win32MenuItem::OfShortcut(form, key);
  if (item == nullptr) {
    return false;
  }
  item->Choose();
  return true;
}

bool MenuChosen(UINT id) {
  return Win32MenuItem::Chosen(id);
}

bool MenuOpening(HMENU menu) {
  return Win32MenuItem::Opening(menu);
}

bool MenuCharacter(wchar_t typed, HMENU menu, LRESULT& result) {
  if (menu == nullptr) {
    return false;
  }
  // The key's letter on a US keyboard: a letter or digit key's virtual key
  // is that character in upper case, whatever the layout types on it. Wine
  // finds no key for a character outside the code page of its locale, so a
  // Russian letter is also looked up in our own table.
  const SHORT key = VkKeyScanExW(typed, GetKeyboardLayout(0));
  auto letter = key == -1 ? '\0' : char(LOBYTE(key));
  if (!((letter >= 'A' && letter <= 'Z') || (letter >= '0' && letter <= '9'))) {
    letter = keyboard::UsLetterOfRussianLetter(char16_t(typed));
  }
  if (letter == '\0') {
    return false;
  }
  const int position = Win32MenuItem::PositionOfLetter(menu, letter);
  if (position < 0) {
    return false;
  }
  result = MAKELRESULT(position, MNC_EXECUTE);
  return true;
}

std::unique_ptr<peer::MenuItem> NewMenuItem() {
  return std::make_unique<Win32MenuItem>();
}

}  // namespace vcl::win32
