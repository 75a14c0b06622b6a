#pragma once

// GoogleTest's own place for a port's additions, taken before its copy for
// the cross build. The Windows build's runtime has the lean thread model,
// with no std::mutex or std::condition_variable, which GoogleTest's
// Notification is made of; its locks are the system's own on Windows. This
// Notification waits on a flag instead. It only starts GoogleTest's threads.

#include <atomic>
#include <chrono>
#include <thread>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing::internal {

class Notification {
 public:
  Notification() = default;
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;

  void Notify() { notified_ = true; }

  void WaitForNotification() {
    while (!notified_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

 private:
  std::atomic<bool> notified_ = false;
};

}  // namespace testing::internal
