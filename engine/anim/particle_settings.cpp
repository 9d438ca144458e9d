/*
 * Draws start values from ranges and blends colour keys by a particle's age.
 */
#include "engine/anim/particle_settings.h"

#include <glm/common.hpp>

#include "engine/core/random.h"

namespace engine {

float FloatRange::draw() const {
  // Equal bounds return without using up a random number.
  return min == max ? min : Random::range(min, max);
}

glm::vec4 ColorRange::draw() const {
  return min == max ? min : glm::mix(min, max, Random::value());
}

glm::vec4 ColorGradient::evaluate(float t) const {
  if (keys.empty()) return glm::vec4(1.0f);
  if (t <= keys.front().time) return keys.front().color;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    if (t <= b.time) {
      const float span = b.time - a.time;
      // With keys at 0.2 and 0.6, t = 0.3 blends a quarter of the way; keys at the same time would
      // divide by zero.
      return span > 0.0f ? glm::mix(a.color, b.color, (t - a.time) / span) : b.color;
    }
  }
  return keys.back().color;
}

}  // namespace engine
