/*
 * Clamps collider lengths and works out a shape's world bounds and volume from its kind.
 */
#include "engine/physics/shape_geometry.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {

float saneExtent(float v) {
  return std::isfinite(v) ? std::max(std::fabs(v), kMinShapeExtent) : kMinShapeExtent;
}

glm::vec3 ShapeGeometry::worldExtents(const glm::quat& rotation) const {
  switch (kind) {
    case Kind::Box: {
      glm::mat3 m = glm::mat3_cast(rotation);
      glm::vec3 e(0.0f);
      // Each turned box axis adds its absolute reach on the world axes: half extents (2, 1, 1)
      // turned 90 degrees about z give (1, 2, 1).
      for (int j = 0; j < 3; ++j) e += glm::abs(m[j]) * halfExtents[j];
      return e;
    }
    case Kind::Sphere:
      return glm::vec3(radius);
    case Kind::Capsule: {
      glm::vec3 localAxis(0.0f);
      localAxis[axis] = 1.0f;
      // The cap centres sit at plus and minus the turned half segment, and the radius reaches
      // equally far every way.
      return glm::abs(rotation * localAxis) * halfSegment + glm::vec3(radius);
    }
  }
  return glm::vec3(0.0f);
}

float ShapeGeometry::volume() const {
  const float ball = 4.0f / 3.0f * glm::pi<float>() * radius * radius * radius;
  switch (kind) {
    case Kind::Box:
      return 8.0f * halfExtents.x * halfExtents.y * halfExtents.z;
    case Kind::Sphere:
      return ball;
    case Kind::Capsule:
      return glm::pi<float>() * radius * radius * 2.0f * halfSegment + ball;
  }
  return 0.0f;
}

}  // namespace engine
