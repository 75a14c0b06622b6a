#include "vcl/access_keys.h"

#include <array>
#include <cstddef>

#include "text/cp1252.h"

namespace vcl {
namespace {

unsigned char Byte(char c) {
  return static_cast<unsigned char>(c);
}

bool Eligible(char c) {
  return cp1252::IsLetter(Byte(c)) || cp1252::IsDigit(Byte(c));
}

}  // namespace

std::size_t AccessKeyPosition(std::string_view caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') {
      continue;
    }
    if (caption[i + 1] != '&') {
      return i + 1;
    }
    ++i;  // a literal ampersand; its second half must not start a mark
  }
  return std::string_view::npos;
}

char AccessKeyOf(std::string_view caption) {
  const std::size_t pos = AccessKeyPosition(caption);
  return pos == std::string_view::npos ? '\0'
                                       : static_cast<char>(cp1252::ToUpper(Byte(caption[pos])));
}

std::vector<std::string> AssignAccessKeys(std::span<const MenuLevelItem> items) {
  std::array<bool, 256> taken{};
  std::vector<std::string> captions;
  captions.reserve(items.size());
  // Marks stay in the captions once given, so a hidden item that is already
  // marked still holds its letter: showing it later must not cause a clash.
  for (const MenuLevelItem& item : items) {
    captions.push_back(item.caption);
    if (!item.separator && AccessKeyPosition(item.caption) != std::string_view::npos) {
      taken[Byte(AccessKeyOf(item.caption))] = true;
    }
  }
  for (std::size_t n = 0; n < items.size(); ++n) {
    const MenuLevelItem& item = items[n];
    std::string& caption = captions[n];
    if (!item.visible || item.separator || AccessKeyPosition(caption) != std::string_view::npos) {
      continue;
    }
    // The caption has no mark, so every ampersand in it is literal or trailing
    // and inserting one before a letter cannot pair up with it.
    for (std::size_t i = 0; i < caption.size(); ++i) {
      const unsigned char upper = cp1252::ToUpper(Byte(caption[i]));
      if (Eligible(caption[i]) && !taken[upper]) {
        taken[upper] = true;
        caption.insert(i, 1, '&');
        break;
      }
    }
  }
  return captions;
}

std::string ShortcutText(const peer::Shortcut& shortcut) {
  switch (shortcut.key) {
    case peer::Shortcut::Key::None:
      return {};
    case peer::Shortcut::Key::CtrlLetter:
      return std::string("Ctrl+") + shortcut.letter;
    case peer::Shortcut::Key::F3:
      return "F3";
    case peer::Shortcut::Key::Delete:
      return "Del";
  }
  return {};
}

}  // namespace vcl
