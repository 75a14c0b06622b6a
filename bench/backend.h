#pragma once

// What a bench of the program's windows needs from the backend it runs on.
// Each backend's bench folder defines these once (vcl/<backend>/bench/), so
// the benches here name no toolkit.

#include <cstdint>
#include <memory>
#include <string_view>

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

// A key that does nothing in the program (F24) stands for a person's key:
// PostIdleKey queues it for `control` from any thread, and `arrived` runs
// on the window's thread as the event loop hands it over, before any
// handler of the control's sees it.
void WatchIdleKeys(const vcl::TControl& control, void (*arrived)());
void PostIdleKey(const vcl::TControl& control);

// The toolkit's own multi-line text area with nothing of the program around
// it, shown at 640 by 480 in `font`: the floor a document area stands
// beside.
class BareTextArea {
 public:
  explicit BareTextArea(const vcl::TFont& font);
  ~BareTextArea();
  BareTextArea(const BareTextArea&) = delete;
  BareTextArea& operator=(const BareTextArea&) = delete;

  // Turns the document's bytes into the text the toolkit takes; not part of
  // the hand-over.
  void Stage(std::string_view bytes);
  // Gives the staged text in the one call the toolkit has for a whole text.
  void HandOver();
  // The length of the text it holds, counted as the document's bytes.
  std::uint64_t HeldBytes() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace bench
