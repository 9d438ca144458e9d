#pragma once
// Settings of a frame-rate display. The game draws none in normal play, so the component only carries them.
#include "engine/core/component.h"

namespace trawler {

class HUDFPS : public engine::ComponentOf<HUDFPS> {
 public:
  float updateInterval = 0.5f;  // seconds between readings
  float accum = 0.0f;           // frame rates accumulated within the interval
  int frames = 0;               // frames counted within the interval
  float timeleft = 0.0f;        // time left in the interval
};

}  // namespace trawler
