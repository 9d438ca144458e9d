/*
 * Sets up a scene with a self-moving boat that can be controlled by named operations as well as by
 * a button on screen. Both routes use the same names: the button is wired to the boat with the
 * text "Faster", which Cruise looks up in its operation table. The resulting speed is used in the
 * next frame's movement and shown on a label found by its object name.
 */
#include "game/scenes/test/driver_test_scenes.h"

#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"

namespace trawler {
namespace {

// Moves its object forward at `speed` units per second of game time; the host can change the speed.
class Cruise : public engine::ComponentOf<Cruise> {
 public:
  float speed = 2.0f;
  bool receive(std::string_view op, const engine::Value& v) override {
    // Built once and shared by every Cruise. A new operation needs an entry here to be callable by
    // name.
    static const engine::Operations<Cruise> ops{
        {"SetSpeed", &Cruise::SetSpeed}, {"Announce", &Cruise::Announce}, {"Faster", &Cruise::Faster}};
    return ops.call(*this, op, v);
  }
  void SetSpeed(float s) { speed = s; }
  void Announce(const std::string& what) { engine::log("announce: " + what); }
  // The scene's button: each press makes the boat faster and says so on the label.
  void Faster() {
    speed += 1.0f;
    // Without an object of that name only the speed changes. The cast drops the fraction, so 2.5
    // becomes 3.5 and shows as 3. SetSpeed leaves the label alone.
    if (auto* label = world().find("SpeedLabel"))
      label->getComponent<engine::Text>()->text = "速度 " + std::to_string(static_cast<int>(speed));
  }

 protected:
  // Scaling by the frame time keeps the pace independent of the frame rate: at speed 2, a frame of
  // 0.02 s moves 0.04 units.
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
    hidden.setActive(false);

    auto& canvas = w.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    auto& button = w.createObject("Faster", &canvas);
    auto& rect = button.addComponent<engine::RectTransform>();
    rect.anchoredPosition = {-600, -300};
    rect.sizeDelta = {240, 120};
    button.addComponent<engine::Image>();
    button.addComponent<engine::Button>().onClick.addWired(boat, "Faster");
    auto& label = w.createObject("SpeedLabel", &canvas);
    label.addComponent<engine::RectTransform>().anchoredPosition = {0, 400};
    // Written by hand to match Cruise's starting speed of 2; change both together.
    label.addComponent<engine::Text>().text = "速度 2";
  });
}

}  // namespace trawler
