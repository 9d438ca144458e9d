#pragma once
// The boat on a chart: its force model in the water plane, worked out from the boat's HullSettings. Roll,
// pitch and the waves are left out; the yaw they cause is measured as it happens, and the pilot re-plans
// often.
#include <glm/glm.hpp>

#include "app/autopilot/plane.h"
#include "game/boat/boat_controller.h"
#include "game/boat/hull_settings.h"

namespace trawler::app::pilot {

// Derived from the settings by hullOf, never given figures of its own.
struct Hull {
  float mass = 0.0f;
  float motor = 0.0f;
  float rudder = 0.0f;
  float angularDrag = 0.0f;
  float inertia = 0.0f;  // about the vertical axis, of the hull box
  float wet = 0.0f;      // the quadratic drag's factor at the floating depth
  glm::vec2 drag{0.0f};  // sideways, ahead
  // The hull as three discs along its length that cover the box.
  float discOffset = 0.0f;
  float discRadius = 0.0f;
};

Hull hullOf(const HullSettings& boat, float waterDragFactor);

struct BoatState {
  glm::vec2 p{0.0f};
  glm::vec2 v{0.0f};
  float heading = 0.0f;
  float yawRate = 0.0f;  // radians per second
  float wheel = 0.0f;    // -1 .. 1
  float linearDrag = BoatController::kFreeDrag;
  bool anchor = false;
  float forwardSpeed() const { return glm::dot(v, headingVector(heading)); }
};

struct Controls {
  float throttle = 0.0f;
  float wheel = 0.0f;
};

void advance(const Hull& h, BoatState& s, const Controls& c, float dt, float yawBias);

}  // namespace trawler::app::pilot
