#include "game/level/pause_keys.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/level/in_game_ui.h"

namespace trawler {

void LevelPauseKeys::onFrame() {
  const engine::Input* input = world().services().input;
  InGameUI* hud = ui.get();
  if (!input || !hud) return;
  const bool pressed = input->backKeyWentDown() || input->keyWentDown(engine::Key::P) ||
                       input->keyWentDown(engine::Key::Pause);
  if (!pressed) return;
  // Over a result panel the level is over and its own buttons lead on; a pause panel would open beneath it.
  for (const auto* result : {&hud->LC_PopUp, &hud->LF_PopUp})
    if (engine::SceneObject* panel = result->get(); panel && panel->activeSelf()) return;
  if (engine::SceneObject* help = helpPanel.get(); help && help->activeInHierarchy()) {
    help->setActive(false);
    return;
  }
  engine::SceneObject* panel = hud->PausePopUp.get();
  hud->OnClick(panel && panel->activeSelf() ? "pClose" : "Pause");
}

}  // namespace trawler
