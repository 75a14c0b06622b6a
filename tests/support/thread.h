#pragma once

// A thread for tests and benches. The Windows build's runtime has the lean
// thread model, which keeps the program small but has no std::thread; there
// this is a system thread with std::thread's few members that we use.
// Elsewhere it is std::thread itself.

#ifdef _WIN32
#include <windows.h>

#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>
#else
#include <thread>
#endif

namespace testing_support {

#ifdef _WIN32

class Thread {
 public:
  Thread() = default;

  template <typename Body>
  explicit Thread(Body body) {
    auto owned = std::make_unique<Body>(std::move(body));
    handle_ = CreateThread(nullptr, 0, &Run<Body>, owned.get(), 0, nullptr);
    if (handle_ == nullptr) {
      throw std::runtime_error("CreateThread failed");
    }
    owned.release();  // the thread owns it now
  }

  Thread(Thread&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

  // As with std::thread, forgetting to join or detach ends the program.
  Thread& operator=(Thread&& other) noexcept {
    if (joinable()) {
      std::terminate();
    }
    handle_ = std::exchange(other.handle_, nullptr);
    return *this;
  }

  ~Thread() {
    if (joinable()) {
      std::terminate();
    }
  }

  bool joinable() const { return handle_ != nullptr; }

  void join() {
    WaitForSingleObject(handle_, INFINITE);
    detach();
  }

  void detach() {
    CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  // noexcept: an exception leaving the body ends the program, as with
  // std::thread, rather than unwinding into the system's frames.
  template <typename Body>
  static DWORD WINAPI Run(void* body) noexcept {
    const std::unique_ptr<Body> owned(static_cast<Body*>(body));
    (*owned)();
    return 0;
  }

  HANDLE handle_ = nullptr;
};

#else

using Thread = std::thread;

#endif

}  // namespace testing_support
