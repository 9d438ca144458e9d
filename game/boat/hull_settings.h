#pragma once
// The handling figures of a boat: what the controller's force model reads, what the catalogue gives each
// boat, and what the autopilot plans with. The defaults are the controller's, written here only.
#include <glm/vec3.hpp>

namespace trawler {

struct HullSettings {
  float mass = 3000.0f;              // rigid-body mass
  float motorForce = 10000.0f;       // thrust at full throttle
  int rudderSensivity = 45;          // tilts the thrust and scales the turning torque
  float angularDrag = 0.8f;          // rigid-body angular drag
  float cogY = -0.5f;                // centre of mass: local (0, cogY, 0)
  int volume = 9000;                 // buoyancy at full submersion, as a mass
  glm::vec3 size{3.0f, 3.0f, 6.0f};  // hull box: width, height, length
  glm::vec3 drag{6.0f, 4.0f, 0.2f};  // local x, y, z drag coefficients
};

}  // namespace trawler
