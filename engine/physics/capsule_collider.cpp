/*
 * Reduces a capsule's radius, height and axis to a scaled radius and half segment, the distance
 * from its middle to a cap's centre.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {

ShapeGeometry CapsuleCollider::scaledShape(const glm::vec3& lossyScale) const {
  // Keeps an out-of-range enum value from indexing past the vector's three components.
  const int axis = std::clamp(static_cast<int>(direction), 0, 2);
  glm::vec3 s = glm::abs(lossyScale);
  float cross = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  ShapeGeometry geometry;
  geometry.kind = ShapeGeometry::Kind::Capsule;
  geometry.axis = axis;
  geometry.radius = saneExtent(radius * cross);
  float length = height * s[axis];
  // Radius 0.5 and length 2 leave a half segment of 0.5; a non-finite length counts as 0.
  length = std::isfinite(length) ? std::fabs(length) : 0.0f;
  // A capsule shorter than its two caps is a sphere.
  geometry.halfSegment = std::max(0.0f, length * 0.5f - geometry.radius);
  return geometry;
}

ShapeFields CapsuleCollider::shapeFields() const {
  // The axis number is stored bit for bit in a float slot, not converted.
  return ShapeFields{{radius, height, std::bit_cast<float>(static_cast<int>(direction)), 0.0f}};
}

bool CapsuleCollider::dimensionsValid() const {
  return std::isfinite(radius) && radius >= 0.0f && std::isfinite(height) && height >= 0.0f;
}

}  // namespace engine
