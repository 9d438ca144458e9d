#pragma once
// Look rotations and interpolations for many at once, giving the very bits of the one-at-a-time functions in
// math.h: the same operations in the same order, four in the lanes of a vector register, the branches as
// per-lane selects. The arc cosine and sines are libm's, called lane by lane.
#include <cstddef>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::math {

// out[i] = lookRotation(forward[i], up) for i < n.
void lookRotations(const glm::vec3* forward, const glm::vec3& up, glm::quat* out, std::size_t n);
// out[i] = slerp(a[i], b[i], t[i]) for i < n. `out` may be `a` or `b`.
void slerps(const glm::quat* a, const glm::quat* b, const float* t, glm::quat* out, std::size_t n);
// unit[i] = glm::normalize(q[i]) and forward[i] = unit[i] * (0, 0, 1) for i < n: the rotation a transform
// stores when given q[i], and where it then faces.
void unitsAndForwards(const glm::quat* q, glm::quat* unit, glm::vec3* forward, std::size_t n);

}  // namespace engine::math
