#pragma once
// The engine as the program owns it, headless (physics, screen, input with the event system, sound on the
// silent backend), run by its own frame; helpers for flat water, a boat and the game manager's flag.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/silent_backend.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/runtime/engine.h"
#include "engine/ui/event_system.h"
#include "game/boat/boat_controller.h"
#include "game/boat/water_surface.h"
#include "game/core/game_manager.h"
#include "game/core/global_variables.h"
#include "tests/support/event_capture.h"
#include "tests/support/log_capture.h"

namespace boat_testing {

inline void expectVec(const glm::vec3& actual, const glm::vec3& expected, float eps) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

class BoatWorld : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  static engine::EngineOptions options() {
    engine::EngineOptions o;
    o.prefsInMemory = true;
    o.seed = 1;
    o.host = engine::HostKind::None;
    return o;
  }

  void frame(float dt = kFrame) { engine_.frame(dt); }
  void run(float seconds, float dt = kFrame) {
    const int n = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < n; ++i) frame(dt);
  }

  // A flat water volume whose top face is at y = `level`.
  trawler::WaterSurface& water(float level = 0.0f, const std::string& name = "Water") {
    engine::SceneObject& o = world.createObject(name);
    o.transform().setPosition({0.0f, level - 10.0f, 0.0f});
    o.addComponent<engine::BoxCollider>().size = {400.0f, 20.0f, 400.0f};
    auto& w = o.addComponent<trawler::WaterSurface>();
    w.waveFreq1 = w.waveFreq2 = w.waveFreq3 = 0.0f;
    return w;
  }
  trawler::BoatController& boat(const glm::vec3& position = {0.0f, 0.5f, 0.0f}, float headingDegrees = 0.0f) {
    engine::SceneObject& o = world.createObject("Boat");
    o.setTag("Player");
    o.transform().setPosition(position);
    o.transform().setEulerAngles({0.0f, headingDegrees, 0.0f});
    o.addComponent<engine::BoxCollider>().size = {3.0f, 3.0f, 6.0f};
    return o.addComponent<trawler::BoatController>();
  }
  // The run's game manager, reduced to its flag: its object stays inactive so it touches no preferences.
  trawler::GameManager& gameManager() {
    engine::SceneObject& o = world.createObject("GameManager");
    o.setActive(false);
    auto& gm = o.addComponent<trawler::GameManager>();
    trawler::GameManager::SetInstance(world, &gm);
    return gm;
  }
  void throttle(float value) { input.setAxisSource("Vertical", "test", value); }
  int logCount(std::string_view line) const { return log.count(line); }

  testing_support::LogCapture log;
  engine::Engine engine_{options()};
  engine::PhysicsWorld& physics = engine_.physics();
  engine::AudioSystem& audio = engine_.audio();
  engine::SilentBackend* silent = dynamic_cast<engine::SilentBackend*>(&audio.backend());
  engine::Screen& screen = engine_.screen();
  engine::Input& input = engine_.input();
  engine::World& world = engine_.world();
  engine::EventSystem& events = engine_.events();
  testing_support::EventCapture reports{world};  // goes before the engine
};

}  // namespace boat_testing
