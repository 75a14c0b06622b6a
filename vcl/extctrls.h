#pragma once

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

}  // namespace vcl
