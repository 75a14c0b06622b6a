/*
 * Joins panels, images and timers to their toolkit peers: each constructor makes the peer, calls
 * go down to it, and timer ticks come back through PeerTimer to OnTimer.
 */
#include "vcl/extctrls.h"

namespace vcl {
namespace {

peer::Bevel ToPeer(TPanelBevel bevel) {
  switch (bevel) {
    case TPanelBevel::bvNone:
      return peer::Bevel::None;
    case TPanelBevel::bvLowered:
      return peer::Bevel::Lowered;
    case TPanelBevel::bvRaised:
      return peer::Bevel::Raised;
  }
  // Reached only by a value outside the enumerators, which gets no bevel.
  return peer::Bevel::None;
}

}  // namespace

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner, peer::MakePanel()) {}

void TPanel::SetBevels(TPanelBevel outer, TPanelBevel inner) {
  PeerAs<peer::Panel>().SetBevels(ToPeer(outer), ToPeer(inner));
}

TImage::TImage(TComponent* AOwner) : TControl(AOwner, peer::MakeImage()) {}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), peer_(peer::MakeTimer()) {
  peer_->SetEvents(*this);
}

TTimer::~TTimer() = default;

void TTimer::PeerTimer() {
  RunHandler([this] {
    if (OnTimer) {
      OnTimer(this);
    }
  });
}

}  // namespace vcl
