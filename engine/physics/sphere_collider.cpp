/*
 * Turns a sphere collider's radius and its object's scale into world geometry.
 */
#include "engine/physics/sphere_collider.h"

#include <cmath>

namespace engine {

ShapeGeometry SphereCollider::scaledShape(const glm::vec3& lossyScale) const {
  glm::vec3 s = glm::abs(lossyScale);
  ShapeGeometry geometry;
  geometry.kind = ShapeGeometry::Kind::Sphere;
  // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, -3, 2) gives 1.5.
  geometry.radius = saneExtent(radius * glm::max(s.x, glm::max(s.y, s.z)));
  return geometry;
}

ShapeFields SphereCollider::shapeFields() const {
  return ShapeFields{{radius, 0.0f, 0.0f, 0.0f}};
}

bool SphereCollider::dimensionsValid() const {
  return std::isfinite(radius) && radius >= 0.0f;
}

}  // namespace engine
