/*
 * Captures the boat's starting pose at creation, so that moving its viewing point can be undone.
 */
#include "game/menus/selection_player_script.h"

#include "engine/core/scene_object.h"

namespace trawler {

void SelectionPlayerScript::onCreate() {
  // Stored relative to its parent, so it stays valid after that parent moves.
  if (engine::Transform* view = TrainFrontViewCameraPos.get()) _startPos = view->localPosition();
  _startRotation = transform().rotation();
}

void SelectionPlayerScript::ResetToOriginalPos() {
  if (engine::Transform* view = TrainFrontViewCameraPos.get()) view->setLocalPosition(_startPos);
}

void SelectionPlayerScript::setParent(engine::Transform* parent) {
  transform().setParent(parent, true);
}

}  // namespace trawler
