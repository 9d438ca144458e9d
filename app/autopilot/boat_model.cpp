// The boat's force model: its figures worked out from the hull settings, and one step of it.
#include "app/autopilot/boat_model.h"

#include <algorithm>
#include <cmath>

#include "engine/math/math.h"
#include "game/boat/boat_forces.h"

namespace trawler::app::pilot {
namespace {

constexpr float kHandRate = 3.0f;  // how fast a hand turns the wheel, in wheel values per second

}  // namespace

// The wheel's top value of 1 and the model's turning both rest on these figures, so a changed
// setting needs a new Hull.
Hull hullOf(const HullSettings& boat, float waterDragFactor) {
  Hull h;
  h.mass = boat.mass;
  h.motor = boat.motorForce;
  h.rudder = static_cast<float>(boat.rudderSensivity);
  h.angularDrag = boat.angularDrag;
  h.inertia = boat.mass / 12.0f * (boat.size.x * boat.size.x + boat.size.z * boat.size.z);
  // A hull half as heavy as its volume, with a drag factor of 3, gets 0.5 * 2 + 1 = 2; without a
  // volume it counts as fully immersed.
  const float floating = boat.volume > 0 ? m::clamp01(boat.mass / static_cast<float>(boat.volume)) : 1.0f;
  h.wet = floating * (waterDragFactor - 1.0f) + 1.0f;
  h.drag = {boat.drag.x, boat.drag.z};
  h.discOffset = boat.size.z / 3.0f;
  // Each disc covers a third of the length, so its radius reaches the corner of a box x/2 by z/6.
  // A 2 by 6 hull gets discs 2 apart with radius 1.41.
  h.discRadius = std::sqrt(boat.size.x * boat.size.x / 4.0f + boat.size.z * boat.size.z / 36.0f);
  return h;
}

void advance(const Hull& h, BoatState& s, const Controls& c, float dt, float yawBias) {
  const glm::vec2 fwd = headingVector(s.heading);
  const glm::vec2 right{fwd.y, -fwd.x};
  const float u = glm::dot(s.v, fwd);
  const float w = glm::dot(s.v, right);
  const float k = glm::length(s.v) * h.wet + kLinearDragGain;
  const float thrust = h.motor * c.throttle * (s.anchor ? -1.0f : 1.0f);
  const glm::vec2 force = fwd * (thrust - h.drag.y * u * k) - right * (h.drag.x * w * k);
  // The clamp lets strong drag over a long step stop the boat but never reverse it.
  s.v *= std::max(0.0f, 1.0f - s.linearDrag * dt);
  s.v += force / h.mass * dt;
  s.yawRate *= std::max(0.0f, 1.0f - h.angularDrag * dt);
  // Squaring the forward speed drops its sign, so the wheel turns the heading the same way astern
  // as ahead.
  s.yawRate += (h.rudder * s.wheel * u * u / h.inertia + yawBias) * dt;
  s.heading += s.yawRate * dt;
  s.p += s.v * dt;
  // The wheel moves last, so this step still steered with its old value.
  s.wheel = m::moveTowards(s.wheel, c.wheel, kHandRate * dt);
  if (s.anchor)
    s.linearDrag += (BoatController::kAnchorDrag - s.linearDrag) * BoatController::kAnchorDragRate * dt;
  else
    s.linearDrag = BoatController::kFreeDrag;
}

}  // namespace trawler::app::pilot
