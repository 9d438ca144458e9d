#pragma once
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public ComponentOf<BoxCollider, Collider> {
 public:
  glm::vec3 size{1.0f};  // local, scaled with the object

  ShapeGeometry scaledShape(const glm::vec3& lossyScale) const override;
  ShapeFields shapeFields() const override;
  bool dimensionsValid() const override;
};

}  // namespace engine
