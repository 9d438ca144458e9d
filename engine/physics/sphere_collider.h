#pragma once
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public ComponentOf<SphereCollider, Collider> {
 public:
  float radius = 0.5f;  // scaled by the largest axis of the object's scale

  ShapeGeometry scaledShape(const glm::vec3& lossyScale) const override;
  ShapeFields shapeFields() const override;
  bool dimensionsValid() const override;
};

}  // namespace engine
