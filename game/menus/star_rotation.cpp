/*
 * Scales the per-axis rates by frame time, so speed does not depend on frame rate: 90 over 0.02 s
 * turns 1.8 degrees.
 */
#include "game/menus/star_rotation.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace trawler {

void StarRotation::onFrame() {
  const float dt = world().clock().deltaTime();
  transform().rotate(
      glm::vec3(static_cast<float>(x_rot), static_cast<float>(y_rot), static_cast<float>(z_rot)) * dt,
      engine::Space::Local);
}

}  // namespace trawler
