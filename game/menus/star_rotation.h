#pragma once
// A decoration's constant spin about its own axes, in degrees per second.
#include "engine/core/component.h"

namespace trawler {

class StarRotation : public engine::ComponentOf<StarRotation> {
 public:
  int x_rot = 0;
  int y_rot = 0;
  int z_rot = 0;

 protected:
  void onFrame() override;
};

}  // namespace trawler
