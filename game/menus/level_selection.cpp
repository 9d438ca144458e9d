/*
 * Draws the level buttons from the unlocked count in the preference store and turns a click into a
 * scene load. Creation makes sure a count exists, the start reads it and paints each button, and a
 * click reads it again before it lets the level through. The chosen scene's name is left in
 * GlobalVariables, where the loading scene picks it up.
 */
#include "game/menus/level_selection.h"

#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/image.h"
#include "game/core/global_variables.h"

namespace trawler {

bool LevelSelection::receive(std::string_view op, const engine::Value& v) {
  static const engine::Operations<LevelSelection> ops{
      {"OnLevelClick", &LevelSelection::OnLevelClick},
      {"OnBackClick", &LevelSelection::OnBackClick},
      {"SetLockForImages", &LevelSelection::SetLockForImages},
      {"SetUnlockedLevelCount", &LevelSelection::SetUnlockedLevelCount},
  };
  return ops.call(*this, op, v);
}

void LevelSelection::onCreate() {
  engine::PreferenceStore& prefs = *world().services().prefs;
  // Only a missing key is filled, so stored progress is kept and a first run has level 1 open.
  if (!prefs.hasKey(GlobalVariables::sTotalUnlockedLevels))
    prefs.setInt(GlobalVariables::sTotalUnlockedLevels, 1);
}

void LevelSelection::onStart() {
  SetLockForImages();
}

void LevelSelection::onFrame() {
  const engine::Input* input = world().services().input;
  if (GlobalVariables::of(world()).isBackNavigation && input && input->backKeyWentUp()) OnBackClick();
}

void LevelSelection::SetLockForImages() {
  const int unlocked = world().services().prefs->getInt(GlobalVariables::sTotalUnlockedLevels);
  engine::log("Unlocked levels: " + std::to_string(unlocked));
  SetUnlockedLevelCount(unlocked);
}

void LevelSelection::SetUnlockedLevelCount(int totalUnlocked) {
  for (std::size_t i = 0; i < LevelButton.size(); ++i) {
    engine::SceneObject* button = LevelButton[i].get();
    if (!button) continue;
    // Index 0 is level 1: with 3 unlocked, indexes 0 to 2 are playable and index 3, level 4, is
    // locked.
    const bool playable = static_cast<int>(i) < totalUnlocked;
    engine::log("Level " + std::to_string(i + 1) + (playable ? " playable" : " locked"));
    if (auto* image = button->getComponent<engine::Image>()) image->sprite = _sprites[playable ? 0 : 1];
    // The button stays clickable either way; only its picture and number change.
    if (button->transform().childCount() > 0) button->transform().child(0).object().setActive(playable);
  }
}

void LevelSelection::OnLevelClick(int _str) {
  const int unlocked = world().services().prefs->getInt(GlobalVariables::sTotalUnlockedLevels);
  engine::log("OnLevelClick" + std::to_string(unlocked));
  if (_str < 1) {
    engine::log("There is no level " + std::to_string(_str));
    return;
  }
  // Locked buttons still send their click, so this test is what keeps a locked level shut. With 3
  // unlocked, level 3 passes and level 4 stops here.
  if (unlocked < _str) {
    engine::log("Level " + std::to_string(_str) + " is locked");
    return;
  }
  // The loading scene's component reads this name, so it is set before that scene is asked for; 3
  // gives "Level3".
  GlobalVariables::of(world()).sSceneToBeLoaded = "Level" + std::to_string(_str);
  world().loadScene("Loading");
  GlobalVariables::of(world()).iCurrentLevel = _str;
}

void LevelSelection::OnBackClick() {
  GlobalVariables::of(world()).sSceneToBeLoaded = "Upgrade";
  world().loadScene("Loading");
}

}  // namespace trawler
