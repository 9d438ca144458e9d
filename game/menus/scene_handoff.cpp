/*
 * A coroutine that records the follow-up scene before it suspends; its strings are taken by value,
 * so they outlive the caller's during the wait.
 */
#include "game/menus/scene_handoff.h"

#include "engine/core/world.h"
#include "game/core/global_variables.h"

namespace trawler {

engine::Routine RequestToLoadNextScene(engine::World& world, float lTime, std::string levelName,
                                       std::string nextLevelLoad) {
  GlobalVariables::of(world).sSceneToBeLoaded = nextLevelLoad;
  co_await engine::seconds(lTime);
  world.loadScene(levelName);
}

}  // namespace trawler
