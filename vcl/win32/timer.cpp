// The Win32 peer of the timer: a thread timer of the system, with no window
// of its own. Its WM_TIMER is dispatched by whichever message loop runs.

#include <windows.h>

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "vcl/peer.h"
#include "vcl/win32/peers.h"

namespace vcl::win32 {
namespace {

class Win32Timer;

// The running timers by the identifier the system gave them.
std::unordered_map<UINT_PTR, Win32Timer*>& RunningTimers() {
  static std::unordered_map<UINT_PTR, Win32Timer*> timers;
  return timers;
}

class Win32Timer final : public peer::Timer {
 public:
  ~Win32Timer() override { Stop(); }

  void SetEvents(peer::ControlEvents& events) override { events_ = &events; }

  void Start(int milliseconds) override {
    Stop();
    // The system raises shorter intervals to its minimum by itself.
    id_ = SetTimer(nullptr, 0, UINT(std::max(0, milliseconds)), Fired);
    if (id_ != 0) {
      RunningTimers()[id_] = this;
    }
  }
  void Stop() override {
    if (id_ != 0) {
      KillTimer(nullptr, id_);
      RunningTimers().erase(id_);
      id_ = 0;
    }
  }
  bool Running() const override { return id_ != 0; }

 private:
  // Single-shot: the system's timer repeats, so it is stopped before the
  // event, which may start it again.
  static void CALLBACK Fired(HWND, UINT, UINT_PTR id, DWORD) {
    const auto found = RunningTimers().find(id);
    if (found == RunningTimers().end()) {
      KillTimer(nullptr, id);
      return;
    }
    Win32Timer* timer = found->second;
    timer->Stop();
    if (timer->events_ != nullptr) {
      timer->events_->PeerTimer();
    }
  }

  UINT_PTR id_ = 0;
  peer::ControlEvents* events_ = nullptr;
};

}  // namespace

std::unique_ptr<peer::Timer> NewTimer() {
  return std::make_unique<Win32Timer>();
}

}  // namespace vcl::win32
