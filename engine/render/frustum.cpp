/*
 * Extracts six planes from a world-to-clip matrix and tests points and boxes against them,
 * rejecting at the first plane that has the shape outside.
 */
#include "engine/render/frustum.h"

namespace engine {

Frustum Frustum::fromMatrix(const glm::mat4& m) {
  // glm indexes by column first, so a row is gathered across the four columns.
  auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  const glm::vec4 x = row(0), y = row(1), z = row(2), w = row(3);
  Frustum f;
  // Inside means -w <= x <= w, so w + x >= 0 and w - x >= 0; likewise for y and z.
  f.planes = {w + x, w - x, w + y, w - y, w + z, w - z};
  for (glm::vec4& p : f.planes) {
    const float len = glm::length(glm::vec3(p));
    if (len > 0.0f) p /= len;
  }
  return f;
}

bool Frustum::contains(const glm::vec3& point) const {
  for (const glm::vec4& p : planes)
    if (glm::dot(glm::vec3(p), point) + p.w < 0.0f) return false;
  return true;
}

bool Frustum::intersects(const Bounds& box) const {
  for (const glm::vec4& p : planes) {
    // The corner furthest along the plane's normal: if even it is outside, the whole box is.
    const glm::vec3 n(p);
    const glm::vec3 far(n.x >= 0.0f ? box.max.x : box.min.x, n.y >= 0.0f ? box.max.y : box.min.y,
                        n.z >= 0.0f ? box.max.z : box.min.z);
    if (glm::dot(n, far) + p.w < 0.0f) return false;
  }
  return true;
}

}  // namespace engine
