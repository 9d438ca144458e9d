#pragma once
// The hands: a finger on the wheel, a tap on a button, the throttle.
#include <glm/glm.hpp>

#include "app/autopilot.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/boat/steering_wheel.h"

namespace trawler::app::pilot {

struct Mind;

class WheelHand {
 public:
  // Turns the wheel toward `target` degrees by dragging around its centre on the right half, and takes a new
  // grip with the other finger when the arm runs out of reach, as a person turns a wheel hand over hand.
  void turnTo(engine::Input& in, SteeringWheel& wheel, float target);

  void letGo(engine::Input& in);

 private:
  static constexpr float kLow = 12.0f,
                         kHigh = 168.0f;    // the finger's reach: degrees from the top, right half
  static constexpr float kMaxStep = 10.0f;  // degrees a frame
  static constexpr int kFingers[2] = {Autopilot::kWheelFingerA, Autopilot::kWheelFingerB};

  glm::vec2 at(float deg) const;
  void grip(engine::Input& in, float deg, int finger);

  int finger_ = -1;
  float angle_ = 0.0f;
  glm::vec2 centre_{0.0f};
  float radius_ = 100.0f;
};

// Taps the named HUD button with the tap finger, unless a tap was too recent or the button is not there.
bool tap(engine::World& w, Mind& mind, const char* name);
void throttle(engine::World& w, float value);

}  // namespace trawler::app::pilot
