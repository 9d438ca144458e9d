/*
 * Scales the turn by the frame's delta time, so the wheel's speed does not depend on the frame
 * rate.
 */
#include "game/menus/loading_rotate.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace trawler {

void LoadingRotate::onFrame() {
  transform().rotate(glm::vec3(0.0f, 0.0f, 1.0f), kDegreesPerSecond * world().clock().deltaTime(),
                     engine::Space::World);
}

}  // namespace trawler
