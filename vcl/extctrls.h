#pragma once

#include <memory>
#include <span>

#include "vcl/controls.h"

namespace vcl {

enum class TPanelBevel { bvNone, bvLowered, bvRaised };

class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* AOwner);
  void SetBevels(TPanelBevel outer, TPanelBevel inner);
};

class TImage : public TControl {
 public:
  explicit TImage(TComponent* AOwner);
  void SetPicturePng(std::span<const unsigned char> png) {
    PeerAs<peer::Image>().SetPicturePng(png);
  }
};

// A single-shot countdown. Start begins it anew each time, so a burst of
// Starts (one per keystroke, say) ends in one OnTimer, Interval milliseconds
// after the last. OnTimer runs from the event loop; Stop cancels.
class TTimer : public TComponent, private peer::ControlEvents {
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;
  void SetInterval(int milliseconds) { interval_ = milliseconds; }
  int Interval() const { return interval_; }
  void Start() { peer_->Start(interval_); }
  void Stop() { peer_->Stop(); }
  bool Running() const { return peer_->Running(); }
  TNotifyEvent OnTimer;

 private:
  void PeerTimer() override;

  std::unique_ptr<peer::Timer> peer_;
  int interval_ = 1000;
};

}  // namespace vcl
