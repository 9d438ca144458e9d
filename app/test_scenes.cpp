/*
 * Registers a small scene for driving from a script: a tagged boat that moves by itself, a game
 * manager and an inactive object. The objects are made when the scene is built, not at
 * registration. Host calls reach the boat by operation name through receive.
 */
#include "app/test_scenes.h"

#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/world.h"
#include "game/core/game_manager.h"

namespace trawler::app {
namespace {


// Moves its object forward at `speed` units per second of game time; the host can change the speed.
class Cruise : public engine::ComponentOf<Cruise> {
 public:
  float speed = 2.0f;
  bool receive(std::string_view op, const engine::Value& v) override {
    static const engine::Operations<Cruise> ops{{"SetSpeed", &Cruise::SetSpeed}, {"Announce", &Cruise::Announce}};
    return ops.call(*this, op, v);
  }
  void SetSpeed(float s) { speed = s; }
  void Announce(const std::string& what) { engine::log("announce: " + what); }

 protected:
  // Scaled by the frame's game time: at speed 2, a frame of 0.5 s moves it 1 unit.
  void onFrame() override { transform().translate({0, 0, speed * world().clock().deltaTime()}); }
};

}  // namespace

void registerTestScenes(engine::World& world) {
  world.scenes().add("DriverTest", [](engine::World& w) {
    w.createObject("GameManager").addComponent<GameManager>();
    auto& boat = w.createObject("Boat");
    boat.setTag("Player");
    boat.addComponent<Cruise>();
    auto& hidden = w.createObject("Hidden");
    // Gives a probe an object that exists but is inactive, which is a different answer from none.
    hidden.setActive(false);
  });
}

}  // namespace trawler::app
