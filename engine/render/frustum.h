#pragma once
// The six planes of a camera's view volume, for culling boxes before they are drawn.
#include <array>
#include <glm/glm.hpp>

#include "engine/physics/bounds.h"

namespace engine {

struct Frustum {
  // (normal, d) with dot(normal, p) + d >= 0 inside; left, right, bottom, top, near, far.
  std::array<glm::vec4, 6> planes{};

  // From a matrix that maps world space to clip space with depth in -w..w.
  static Frustum fromMatrix(const glm::mat4& worldToClip);
  bool contains(const glm::vec3& point) const;
  // True when any part of the box may be inside (a box near a corner can be reported inside; never the
  // reverse).
  bool intersects(const Bounds& box) const;
};

}  // namespace engine
