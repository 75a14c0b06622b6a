#pragma once

// The application icon, compiled into the program so that the window shows it
// wherever the executable was copied to. The bytes are generated at build time
// from resources/trellisk.png.

#include <span>

namespace resources {

// The whole PNG file: 32 by 32 pixels, at most 16 colours, transparent
// background.
// Static storage; the span stays valid for the life of the program.
std::span<const unsigned char> AppIconPng();

}  // namespace resources
