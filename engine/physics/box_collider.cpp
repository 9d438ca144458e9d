/*
 * Turns the box's local size into scaled half extents and exposes its fields for comparison and
 * checking.
 */
#include "engine/physics/box_collider.h"

#include <cmath>

namespace engine {

ShapeGeometry BoxCollider::scaledShape(const glm::vec3& lossyScale) const {
  ShapeGeometry s;
  s.kind = ShapeGeometry::Kind::Box;
  // Halved because the shape stores half extents: size 2 at scale 3 gives 3.
  glm::vec3 scaled = size * lossyScale * 0.5f;
  s.halfExtents = glm::vec3(saneExtent(scaled.x), saneExtent(scaled.y), saneExtent(scaled.z));
  return s;
}

ShapeFields BoxCollider::shapeFields() const {
  return ShapeFields{{size.x, size.y, size.z, 0.0f}};
}

bool BoxCollider::dimensionsValid() const {
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(size[i]) || size[i] < 0.0f) return false;
  return true;
}

}  // namespace engine
