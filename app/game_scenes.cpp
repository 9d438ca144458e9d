#include "app/game_scenes.h"

#include "engine/core/world.h"
#include "engine/runtime/engine.h"

namespace trawler::app {

void registerGameScenes(engine::World&) {}

std::function<std::string(bool)> autopilotSwitch(engine::Engine&) {
  return [](bool) { return std::string("there is no level with an autopilot in this build yet"); };
}

}  // namespace trawler::app
