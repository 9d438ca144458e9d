#pragma once
// The boat on a chart: its force model in the water plane, from the figures its controller publishes. Roll,
// pitch and the waves are left out; the yaw they cause is measured as it happens, and the pilot re-plans
// often.
#include <glm/glm.hpp>

#include "app/autopilot/plane.h"
#include "game/boat/boat_controller.h"

namespace trawler::app::pilot {

struct Hull {
  float mass = 3000.0f;
  float motor = 10000.0f;
  float rudder = 45.0f;
  float angularDrag = 0.8f;
  float inertia = 11250.0f;    // about the vertical axis, of the hull box
  float wet = 3.33f;           // the quadratic drag's factor at the floating depth
  glm::vec2 drag{6.0f, 0.2f};  // sideways, ahead
  // The hull as three discs along its length that cover the box.
  float discOffset = 2.0f;
  float discRadius = 1.8f;
};

Hull hullOf(const BoatController& boat, float waterDragFactor);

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
