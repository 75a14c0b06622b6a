#pragma once

// The letter keys of a keyboard as a US layout names them, and the letter the
// Russian layout puts on each: the one table of a layout without Latin
// letters. A key pressed with Ctrl or Alt is a command, and a command is named
// by the US letter of its key, so a backend whose toolkit names keys by the
// layout's own letter turns them back here, and the tests' input drivers find
// the key a Russian letter is typed on.

#include <cstdint>

namespace vcl::keyboard {

// The US letter (upper case) of the key with this X key code (evdev and the
// older XFree86 set agree on the letter rows), or 0 for any other key.
char UsLetterOfXKeyCode(std::uint32_t code);

// The X key code of the key that types `letter` (US or Russian, either case),
// or 0 for a character that is on no letter key.
std::uint32_t XKeyCodeOfLetter(char16_t letter);

// The US letter (upper case) of the key the Russian layout types `letter` on
// (either case), or 0 for a character that is not a Russian letter there.
char UsLetterOfRussianLetter(char16_t letter);

}  // namespace vcl::keyboard
