#pragma once
// The water plane as the pilot reckons in it: places as (x, z), headings as angles from +z.
#include <cmath>
#include <glm/glm.hpp>
#include <limits>

#include "engine/math/math.h"

namespace trawler::app::pilot {

namespace m = engine::math;
inline constexpr float kInf = std::numeric_limits<float>::infinity();
inline constexpr float kPi = glm::pi<float>();

inline glm::vec2 flat(const glm::vec3& v) {
  return {v.x, v.z};
}
// Headings are radians from +z, growing to starboard (+x), as the boat's yaw grows.
inline glm::vec2 headingVector(float h) {
  return {std::sin(h), std::cos(h)};
}
inline float headingOf(glm::vec2 d) {
  return std::atan2(d.x, d.y);
}
// b - a, the short way round.
inline float turnBetween(float a, float b) {
  float d = std::fmod(b - a, 2.0f * kPi);
  if (d > kPi) d -= 2.0f * kPi;
  if (d <= -kPi) d += 2.0f * kPi;
  return d;
}

}  // namespace trawler::app::pilot
