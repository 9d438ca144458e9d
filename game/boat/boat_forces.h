#pragma once
// The boat's force model for one physics step, as a pure function of the hull, the water and the inputs, so
// every force can be checked by number. BoatController gathers the inputs and applies the result.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/boat/hull_settings.h"

namespace trawler {

class WaterSurface;

struct BoatStepInputs {
  glm::mat4 localToWorld{1.0f};                // the boat's transform (position, rotation, scale)
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // its world rotation
  glm::vec3 velocity{0.0f};
  float time = 0.0f;        // game clock, seconds
  float waterLevel = 0.0f;  // top of the water volume's bounds
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  float throttle = 0.0f;  // -1 .. 1
  float wheel = 0.0f;     // -1 .. 1, positive to starboard
  bool anchorDown = false;
};

struct BoatForces {
  float submersion = 0.0f;
  glm::vec3 buoyancy{0.0f};
  glm::vec3 buoyancyPoint{0.0f};
  bool propellerInWater = false;
  glm::vec3 thrust{0.0f};  // zero when the propeller is out of the water
  glm::vec3 propellerPoint{0.0f};
  glm::vec3 quadraticDrag{0.0f};
  glm::vec3 dragPoint{0.0f};
  glm::vec3 linearDrag{0.0f};  // at the centre of mass
  glm::vec3 torque{0.0f};
};

// Linear drag force per unit of drag-weighted local velocity, applied at the centre of mass.
inline constexpr float kLinearDragGain = 500.0f;

BoatForces computeBoatForces(const HullSettings& hull, const WaterSurface& water, const BoatStepInputs& in);

// The sum of the three waves' offsets of the buoyancy point at time t: x and z, y always 0.
glm::vec3 waveOffset(const WaterSurface& water, float t);

}  // namespace trawler
