/*
 * Builds the Bullet shape for a scaled geometry and gives the caller ownership; a kind outside the
 * three handled yields null.
 */
#include <algorithm>

#include "engine/physics/physics_world_impl.h"

namespace engine::physics_detail {

std::unique_ptr<btCollisionShape> buildShape(const ShapeGeometry& s) {
  switch (s.kind) {
    case ShapeGeometry::Kind::Box: {
      auto box = std::make_unique<btBoxShape>(toBt(s.halfExtents));
      // Bullet rounds a box's corners by its margin; keep that small against thin boxes.
      float smallest = std::min(s.halfExtents.x, std::min(s.halfExtents.y, s.halfExtents.z));
      // A smallest half extent of 0.05 gives a margin of 0.01; from 0.2 upward the 0.04 cap holds.
      box->setMargin(std::min(0.04f, smallest * 0.2f));
      return box;
    }
    case ShapeGeometry::Kind::Sphere:
      return std::make_unique<btSphereShape>(s.radius);
    case ShapeGeometry::Kind::Capsule:
      // Bullet takes the distance between the cap centres, not the full height, and its plain
      // capsule lies along Y.
      if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, 2.0f * s.halfSegment);
      if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, 2.0f * s.halfSegment);
      return std::make_unique<btCapsuleShape>(s.radius, 2.0f * s.halfSegment);
  }
  return nullptr;
}

}  // namespace engine::physics_detail
