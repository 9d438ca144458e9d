// Every scene the program registers asks only for pictures that exist: as built, and once its components have
// started and set the pictures their fields name.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/runtime/engine.h"
#include "engine/runtime/sprite_check.h"
#include "game/scenes/level_scene.h"
#include "game/scenes/menu_scenes.h"
#include "game/scenes/test/driver_test_scenes.h"
#include "tests/support/log_capture.h"

namespace {

TEST(ScenePictures, EveryRegisteredSceneNamesOnlyKnownSprites) {
  testing_support::LogCapture log;
  engine::EngineOptions o;
  o.prefsInMemory = true;
  o.seed = 1;
  engine::Engine eng(std::move(o));
  engine::World& w = eng.world();
  trawler::registerMenuScenes(w);
  trawler::registerLevelScenes(w);
  trawler::registerTestScenes(w);
  ASSERT_GT(w.scenes().count(), 0u);
  for (int i = 0; i < static_cast<int>(w.scenes().count()); ++i) {
    const std::string name = w.scenes().nameOf(i);
    SCOPED_TRACE(name);
    ASSERT_TRUE(w.loadSceneNow(name));
    for (const std::string& p : engine::unknownSpriteNames(w, name)) ADD_FAILURE() << p;
    for (int f = 0; f < 3; ++f) eng.frame(eng.fixedFrameDelta());
    for (const std::string& p : engine::unknownSpriteNames(w, w.activeScene().name)) ADD_FAILURE() << p;
  }
}

}  // namespace
