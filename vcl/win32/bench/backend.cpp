// The bench's face of the Win32 backend: a typed character as the WM_CHAR
// message a key leaves once translated, sent to the control's window.

#include <windows.h>

#include "bench/backend.h"
#include "vcl/win32/win32.h"

namespace bench {

void PrepareBackend() {}

void TypeCharacter(const vcl::TControl& control, char16_t character) {
  SendMessageW(vcl::win32::EnsureHwndOf(&control.Peer()), WM_CHAR, WPARAM(character), 1);
}

}  // namespace bench
