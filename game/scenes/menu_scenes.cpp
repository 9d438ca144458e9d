#include "game/scenes/menu_scenes.h"

#include "engine/core/world.h"
#include "game/scenes/menu_scene_builders.h"

namespace trawler {

void registerMenuScenes(engine::World& world) {
  engine::SceneRegistry& scenes = world.scenes();
  scenes.add("Start", scenes::buildStart);                    // 0: the first scene of the build
  scenes.add("Policy", scenes::buildPolicy);                  // 1
  scenes.add("Menu", scenes::buildMenu);                      // 2: the consent's agree loads build index 2
  scenes.add("Loading", scenes::buildLoading);                // 3
  scenes.add("Upgrade", scenes::buildUpgrade);                // 4
  scenes.add("LevelSelection", scenes::buildLevelSelection);  // 5
  scenes.add("Home", scenes::buildHome);                      // 6
  // The home screen's start button loads "1" (the stored "Level", never written, plus one): the menu again.
  scenes.alias("1", "Menu");  // 7
}

}  // namespace trawler
