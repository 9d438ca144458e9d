#include "app/game_scenes.h"

#include "app/autopilot.h"
#include "engine/core/world.h"
#include "engine/runtime/engine.h"
#include "game/scenes/level_scene.h"
#include "game/scenes/menu_scenes.h"
#include "game/scenes/test/bench_scenes.h"
#include "game/scenes/test/boat_test_scene.h"

namespace trawler::app {

// Build index 0 is the start screen and 2 the main menu; the levels follow the menu scenes.
void registerGameScenes(engine::World& world) {
  registerMenuScenes(world);
  registerLevelScenes(world);
  registerBoatTestScene(world);
  registerBenchScenes(world);
}

// The autopilot lives on an object of its own that survives scene loads, so it plays every level it meets.
std::function<std::string(bool)> autopilotSwitch(engine::Engine& engine) {
  return [&engine](bool on) -> std::string {
    engine::World& w = engine.world();
    Autopilot* pilot = w.findComponent<Autopilot>();
    if (!pilot) {
      if (!on) return {};
      engine::SceneObject& o = w.createObject("Autopilot");
      w.keepAcrossLoads(o);
      pilot = &o.addComponent<Autopilot>();
    }
    pilot->on = on;
    return {};
  };
}

}  // namespace trawler::app
