/*
 * Works out one step's forces from the hull's world axes, the water level and the inputs, and
 * leaves applying them to the caller. Submersion comes first because it scales both buoyancy and
 * the wet share of the quadratic drag. Thrust depends instead on whether the propeller point is
 * below the water level.
 */
#include "game/boat/boat_forces.h"

#include <cmath>

#include "engine/math/math.h"
#include "game/boat/water_surface.h"

namespace trawler {
namespace {

glm::vec3 toWorldPoint(const glm::mat4& m, const glm::vec3& local) {
  return glm::vec3(m * glm::vec4(local, 1.0f));
}

}  // namespace

glm::vec3 waveOffset(const WaterSurface& w, float t) {
  const float s1 = std::sin(w.waveFreq1 * t);
  const float s2 = std::sin(w.waveFreq2 * t);
  const float s3 = std::sin(w.waveFreq3 * t);
  return {w.waveXMotion1 * s1 + w.waveXMotion2 * s2 + w.waveXMotion3 * s3, 0.0f,
          w.waveYMotion1 * s1 + w.waveYMotion2 * s2 + w.waveYMotion3 * s3};
}

BoatForces computeBoatForces(const HullSettings& hull, const WaterSurface& water, const BoatStepInputs& in) {
  BoatForces out;
  const glm::vec3 right = in.rotation * glm::vec3(1, 0, 0);
  const glm::vec3 up = in.rotation * glm::vec3(0, 1, 0);
  const glm::vec3 fwd = in.rotation * glm::vec3(0, 0, 1);
  const glm::vec3 p(in.localToWorld[3]);
  const glm::vec3& size = hull.size;
  const float level = in.waterLevel;

  // Runs from 0 with the upright hull box just above the water to 1 when it is covered. With
  // size.y 2, level 0 and p.y 0.5 it is (0 - 0.5 + 1) / 2 = 0.25. size.y must not be zero.
  out.submersion = engine::math::clamp01((level - p.y + size.y * 0.5f) / size.y);
  const float s = out.submersion;

  // The point slides toward the lower side when the hull rolls or pitches, which rights it.
  const glm::vec3 localBuoyancy = -glm::vec3(right.y * size.x * 0.5f, 0.0f, fwd.y * size.z * 0.5f);
  out.buoyancyPoint = toWorldPoint(in.localToWorld, localBuoyancy) + waveOffset(water, in.time);
  out.buoyancy = in.gravity * (s * -static_cast<float>(hull.volume));

  out.propellerPoint = toWorldPoint(in.localToWorld, glm::vec3(0.0f, -size.y * 0.5f, -size.z * 0.5f));
  out.propellerInWater = out.propellerPoint.y < level;
  if (out.propellerInWater) {
    // The sensitivity is in hundredths of a degree at full wheel: 50 with wheel 1 gives 0.5
    // degrees, then radians.
    const float rudder = in.wheel * static_cast<float>(hull.rudderSensivity) / 100.0f * 0.017453292f;
    const glm::vec3 dir = fwd * std::cos(rudder) - right * std::sin(rudder);
    const glm::vec3 thrust = dir * hull.motorForce * in.throttle;
    out.thrust = in.anchorDown ? -thrust : thrust;
  }

  const glm::vec3 localVelocity = glm::inverse(in.rotation) * in.velocity;
  const glm::vec3 localDrag = -(localVelocity * hull.drag);
  const glm::vec3 worldDrag = in.rotation * localDrag;
  const float speed = glm::length(in.velocity);
  // Blends from 1 out of the water to waterDragFactor when covered: a factor of 10 at half depth
  // gives 5.5.
  const float wetFactor = s * (static_cast<float>(water.waterDragFactor) - 1.0f) + 1.0f;
  out.quadraticDrag = worldDrag * speed * wetFactor;
  out.dragPoint = {p.x, level - (std::abs(fwd.y) * size.z * 0.5f + size.y * std::abs(up.y) * 0.5f), p.z};
  out.linearDrag = worldDrag * kLinearDragGain;

  const float forwardSpeed = glm::dot(in.velocity, fwd);
  // Only speed along the bow counts, so sideways drift adds no turn.
  out.torque = up * (forwardSpeed * forwardSpeed * static_cast<float>(hull.rudderSensivity) * in.wheel);
  return out;
}

}  // namespace trawler
