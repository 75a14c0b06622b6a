#pragma once

// Waiting for something a person would see: a window, a file, a process that
// has ended. We ask again at a short interval until a deadline, so a fast
// machine is not slowed down and a loaded one still gets its time.

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace e2e {

using namespace std::chrono_literals;

// Long enough for a busy two-core machine to start the program and draw it.
inline constexpr std::chrono::milliseconds kPatience = 20s;
inline constexpr std::chrono::milliseconds kPollInterval = 25ms;

// Asks `probe` until it returns a value (a true bool or an engaged optional)
// or the time is up; returns the last answer either way.
template <typename Probe>
auto PollFor(Probe probe, std::chrono::milliseconds timeout = kPatience) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    auto answer = probe();
    if (answer || std::chrono::steady_clock::now() >= deadline) {
      return answer;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
}

// The same for the harness's own waits, where running out of time means the
// flow cannot go on: throws, naming what it was waiting for.
template <typename Probe>
auto WaitFor(const std::string& what, Probe probe, std::chrono::milliseconds timeout = kPatience) {
  auto answer = PollFor(probe, timeout);
  if (!answer) {
    throw std::runtime_error(
        "gave up after " +
        std::to_string(std::chrono::duration_cast<std::chrono::seconds>(timeout).count()) +
        " s waiting for " + what);
  }
  return answer;
}

}  // namespace e2e
