/*
 * Supplies the pieces that menu scenes share: a game manager, a camera that paints a plain
 * background, and button wiring that lets one handler serve many buttons by telling them apart by
 * name.
 */
#include "game/scenes/ui_kit.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "game/core/game_manager.h"

namespace trawler::ui {

void gameManager(engine::World& world) {
  world.createObject("GameManager").addComponent<GameManager>();
}

void uiCamera(engine::World& world, const glm::vec4& background) {
  engine::SceneObject& o = world.createObject("Main Camera");
  o.setTag(engine::Camera::kMainCameraTag);
  auto& camera = o.addComponent<engine::Camera>();
  camera.setClearFlags(engine::CameraClear::SolidColor);
  camera.setBackgroundColor(background);
  camera.setCullingMask(0);  // nothing in the world to draw
}

// The button must already have its Button component and its final name, since both are read here.
void wireDispatch(engine::SceneObject& button, engine::SceneObject& handler) {
  button.getComponent<engine::Button>()->onClick.addWired(handler, "OnClick", button.name());
}

}  // namespace trawler::ui
