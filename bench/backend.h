#pragma once

// What a bench of the program's windows needs from the backend it runs on.
// Each backend's bench folder defines these once (vcl/<backend>/bench/), so
// the benches here name no toolkit.

#include "vcl/controls.h"

namespace bench {

// Sets the process up before the application starts. A toolkit that can
// draw off the screen does so unless the environment chose a platform: a
// run on a display times the windows as a window system shows them.
void PrepareBackend();

// One character typed into the control, delivered at once as the toolkit's
// message or event for a key that makes it. What that sets off waits for the
// event loop's next turn.
void TypeCharacter(const vcl::TControl& control, char16_t character);

}  // namespace bench
