#pragma once
// The top of a water volume's collider, kept while neither the collider's fields nor its transform (or an
// ancestor's) changed: the water rarely moves, and its bounds pass through the whole hierarchy each time.
#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/physics/collider.h"

namespace trawler {

class WaterLevel {
 public:
  WaterLevel() = default;
  // A copy starts empty: a boat copied with its water must not take the original's level for the copy's.
  WaterLevel(const WaterLevel&) {}
  WaterLevel& operator=(const WaterLevel&) {
    volume_.reset();
    return *this;
  }

  // The same value as volume.bounds().max.y.
  float of(const engine::Collider& volume);

 private:
  engine::Ref<const engine::Collider> volume_;
  const engine::Transform* parent_ = nullptr;
  unsigned changes_ = 0;
  glm::vec3 center_{0.0f};
  engine::ShapeFields fields_;
  float level_ = 0.0f;
};

}  // namespace trawler
