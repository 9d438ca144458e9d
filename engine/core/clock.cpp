#include "engine/core/clock.h"

#include <algorithm>

namespace engine {

void Clock::beginFrame(float unscaledDelta) {
  ++frame_;
  unscaledDelta_ = std::max(0.0f, unscaledDelta);
  unscaledTime_ += unscaledDelta_;
  float scaled = unscaledDelta_ * timeScale_;
  // The game may not run ahead of what the capped physics steps can follow.
  scaled = std::min(scaled, fixedDelta_ * static_cast<float>(maxSteps_));
  delta_ = scaled;
  time_ += scaled;
  stepsThisFrame_ = 0;
}

bool Clock::beginStep() {
  // A small tolerance keeps exact multiples of the step (1/50 s at 50 fps) from slipping a frame.
  if (fixedTime_ + fixedDelta_ > time_ + 1e-9) return false;
  if (stepsThisFrame_ >= maxSteps_) return false;
  fixedTime_ += fixedDelta_;
  ++stepsThisFrame_;
  inStep_ = true;
  return true;
}

}  // namespace engine
