#pragma once

// Runs the application's event loop until something has happened, with a
// deadline, for tests of what a timer sets off: they wait as long as it
// takes and no longer, rather than sleeping a fixed time.

#include <chrono>
#include <functional>
#include <thread>

#include "vcl/forms.h"

namespace testing_support {

// Delivers events until `done` holds or `limit` has passed; returns `done`.
inline bool ProcessEventsUntil(const std::function<bool()>& done,
                               std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    vcl::Application->ProcessMessages();
    if (done()) {
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Delivers events for a while, for checking that something does not happen.
inline void ProcessEventsFor(std::chrono::milliseconds span) {
  ProcessEventsUntil([] { return false; }, span);
}

}  // namespace testing_support
