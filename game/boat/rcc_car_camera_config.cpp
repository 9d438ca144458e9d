/*
 * Copies the two values once per enable, so later changes to them reach the chase camera only at
 * the next enable.
 */
#include "game/boat/rcc_car_camera_config.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/boat/rcc_car_camera.h"

namespace trawler {

void RCCCarCameraConfig::onEnable() {
  engine::Camera* main = engine::Camera::main(world());
  if (!main) return;
  if (RCCCarCamera* chase = main->object().getComponent<RCCCarCamera>()) {
    chase->distance = distance;
    chase->height = height;
  }
}

}  // namespace trawler
