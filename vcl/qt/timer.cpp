// The Qt peer of the timer: a single-shot QTimer.

#include <QTimer>
#include <algorithm>
#include <memory>

#include "vcl/peer.h"
#include "vcl/qt/peers.h"

namespace vcl::qt {
namespace {

class QtTimer final : public peer::Timer {
 public:
  QtTimer() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (events_ != nullptr) {
        events_->PeerTimer();
      }
    });
  }
  void SetEvents(peer::ControlEvents& events) override { events_ = &events; }
  // QTimer::start restarts one that is running.
  void Start(int milliseconds) override { timer_.start(std::max(0, milliseconds)); }
  void Stop() override { timer_.stop(); }
  bool Running() const override { return timer_.isActive(); }

 private:
  QTimer timer_;
  peer::ControlEvents* events_ = nullptr;
};

}  // namespace

std::unique_ptr<peer::Timer> NewTimer() {
  return std::make_unique<QtTimer>();
}

}  // namespace vcl::qt
