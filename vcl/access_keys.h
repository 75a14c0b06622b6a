#pragma once

// Menus get their access letters automatically, one menu level at a time (the
// menu bar is one level, each drop-down menu another). In menu order, each
// visible item that is not a separator and carries no mark yet is marked at
// the first character of its caption that is a letter or digit not yet taken
// on the level. Letters compare case-insensitively; an item that was already
// marked keeps its letter and reserves it wherever it stands.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/peer.h"

namespace vcl {

// Captions are code page 1252. "&" marks the character after it; "&&" is a
// literal ampersand.
struct MenuLevelItem {
  std::string caption;
  bool visible = true;
  bool separator = false;
};

// The captions with the marks inserted. Separators, hidden items, items that
// were already marked and items with nothing left to take come back unchanged.
std::vector<std::string> AssignAccessKeys(std::span<const MenuLevelItem> items);

// The upper-case access letter of a caption (its first mark), or '\0'.
char AccessKeyOf(std::string_view caption);

// Where the first mark of a caption is: the index of the marked character, or
// std::string_view::npos when the caption has none.
std::size_t AccessKeyPosition(std::string_view caption);

// How a menu shows a shortcut beside its caption: "Ctrl+O", "F3", "Del";
// empty for none.
std::string ShortcutText(const peer::Shortcut& shortcut);

}  // namespace vcl
