#pragma once
// The whole engine with the menu scenes and the level scenes, an in-memory store the test fills first, and a
// device clock fixed at a Wednesday morning in Beijing: a run as a player's would start on that store.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/device_clock.h"
#include "engine/prefs/preference_store.h"
#include "engine/runtime/engine.h"
#include "game/scenes/level_scene.h"
#include "game/scenes/menu_scenes.h"
#include "tests/game/menus/menu_test_world.h"
#include "tests/support/event_capture.h"
#include "tests/support/log_capture.h"

namespace trawler::test {

// 6 March 2024, 10:00 in Beijing.
inline constexpr std::int64_t kMorningMs = 1709690400000;
inline constexpr int kBeijingOffset = 8 * 3600;

class StoredValuesWorld : public ::testing::Test {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  StoredValuesWorld() { open(); }
  ~StoredValuesWorld() override {
    events.reset();
    engine_.reset();
  }

  // A new run: the engine over `file` (null: in memory), the menus and the levels registered.
  void open(const std::filesystem::path* file = nullptr) {
    events.reset();
    engine_.reset();
    engine::EngineOptions options;
    if (file)
      options.prefsFile = *file;
    else
      options.prefsInMemory = true;
    options.seed = 1;
    options.host = engine::HostKind::Script;
    engine_ = std::make_unique<engine::Engine>(std::move(options));
    signInAlreadyShown(world());
    events = std::make_unique<testing_support::EventCapture>(world());
    engine_->deviceClock().setOverride(kMorningMs, kBeijingOffset);
    registerMenuScenes(world());
    registerLevelScenes(world());
  }

  engine::Engine& engine() { return *engine_; }
  engine::World& world() { return engine_->world(); }
  engine::PreferenceStore& prefs() { return engine_->prefs(); }

  void start(const std::string& scene) { ASSERT_TRUE(world().loadSceneNow(scene)) << scene; }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_->frame(kFrame);
  }
  void run(float seconds) { frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

  bool shown(const std::string& name) {
    engine::SceneObject* o = world().findAny(name);
    return o && o->activeInHierarchy();
  }
  bool loggedPart(const std::string& part) const {
    for (const std::string& l : journal)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  testing_support::LogCapture log;
  std::vector<std::string>& journal = log.lines;
  std::unique_ptr<testing_support::EventCapture> events;  // of the engine's world; goes before it

 private:
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace trawler::test
