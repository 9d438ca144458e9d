#pragma once
#include "engine/physics/collider.h"

namespace engine {

enum class CapsuleAxis { X = 0, Y = 1, Z = 2 };

class CapsuleCollider : public ComponentOf<CapsuleCollider, Collider> {
 public:
  float radius = 0.5f;                     // scaled by the larger of the two cross axes
  float height = 2.0f;                     // end to end, caps included; scaled along the direction axis
  CapsuleAxis direction = CapsuleAxis::Y;  // local axis the capsule lies along

  ShapeGeometry scaledShape(const glm::vec3& lossyScale) const override;
  ShapeFields shapeFields() const override;
  bool dimensionsValid() const override;
};

}  // namespace engine
