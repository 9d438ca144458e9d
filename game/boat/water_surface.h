#pragma once
// A body of water: its collider is the volume a boat floats in (made a trigger so boats pass into it), and it
// carries the three waves that sway the buoyancy point and the drag factor of a fully submerged hull.
#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace trawler {

class WaterSurface : public engine::ComponentOf<WaterSurface> {
 public:
  // Angular frequencies in radians per second; "X" amplitudes move the buoyancy point along world x,
  // "Y" amplitudes along world z (never up or down).
  float waveFreq1 = 0.0f;
  float waveXMotion1 = 0.08f;
  float waveYMotion1 = 0.015f;
  float waveFreq2 = 1.3f;
  float waveXMotion2 = 0.025f;
  float waveYMotion2 = 0.1f;
  float waveFreq3 = 0.3f;
  float waveXMotion3 = 0.125f;
  float waveYMotion3 = 0.03f;
  int waterDragFactor = 8;  // quadratic drag multiplier at full submersion

 protected:
  void onCreate() override;
};

}  // namespace trawler
