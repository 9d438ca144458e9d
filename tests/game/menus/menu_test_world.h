#pragma once
// The whole engine, as the program owns it, with the menu scenes registered and a stand-in for the first
// level: tests tap the UI through the input like a finger (down at an element's centre, a frame, up, a frame)
// and watch the scenes load. The script's host records every call; the test answers with hostAnswer(). Log
// lines go to the journal. Everything that lives for a run (the scene hand-off, the splash's flag) is the
// fresh engine's session; the log is put back after each test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui_lookup.h"
#include "game/core/global_variables.h"
#include "game/host/ad_more.h"
#include "game/host/splansh2024.h"
#include "game/scenes/menu_scene_builders.h"
#include "game/scenes/menu_scenes.h"
#include "game/scenes/prefab_kit.h"
#include "game/scenes/ui_kit.h"
#include "tests/support/event_capture.h"
#include "tests/support/log_capture.h"

namespace trawler::test {

// What the level's pause panel does with "pHome": the hand-off "Menu", then the loading scene.
class StandInHud : public engine::ComponentOf<StandInHud> {
 public:
  bool receive(std::string_view op, const engine::Value& v) override {
    static const engine::Operations<StandInHud> ops{{"pHome", &StandInHud::pHome}};
    return ops.call(*this, op, v);
  }
  void pHome() {
    GlobalVariables::of(world()).sSceneToBeLoaded = "Menu";
    world().loadScene("Loading");
  }
};

// The daily sign-in opens by itself once a run, over the menus: these tests are about the menus, so in a
// fresh run it counts as already shown (the sign-in has tests of its own).
inline void signInAlreadyShown(engine::World& w) {
  AdMore::onceGame(w) = false;
}

class MenuWorld : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  // `onlyTheMenu`: no scene but "Menu" is registered, so the menu's own move on fails and it stays.
  explicit MenuWorld(engine::SettingsValues settings = {}, bool onlyTheMenu = false) {
    engine::EngineOptions options;
    options.prefsInMemory = true;
    options.seed = 1;
    options.host = engine::HostKind::Script;
    options.settings.values = std::move(settings);
    options.hostListener = [this](const std::string& method, const std::vector<std::string>&) {
      hostCalls.push_back(method);
    };
    engine_ = std::make_unique<engine::Engine>(std::move(options));
    signInAlreadyShown(world());
    events = std::make_unique<testing_support::EventCapture>(world());
    world().onSceneLoaded([this](const engine::SceneInfo& s) {
      scenes.push_back(s.name);
      sceneTimes.push_back(world().clock().unscaledTime());
    });
    if (onlyTheMenu) {
      world().scenes().add("Menu", scenes::buildMenu);
      return;
    }
    registerMenuScenes(world());
    // The first level as the level scenes will be: here only a game manager and the pause panel's way home.
    world().scenes().add("Level1", [](engine::World& w) {
      ui::gameManager(w);
      engine::SceneObject& hud = w.createObject("LevelHud");
      hud.addComponent<StandInHud>();
      engine::SceneObject& canvas = kit::canvas(w, "HudCanvas");
      kit::button(w, "pHome", canvas, {{1.0f, 1.0f}, {-100, -100}, {120, 120}}, "home", hud, "pHome");
    });
  }

  ~MenuWorld() override {
    events.reset();
    engine_.reset();
  }

  engine::Engine& engine() { return *engine_; }
  engine::World& world() { return engine_->world(); }
  engine::PreferenceStore& prefs() { return engine_->prefs(); }

  void start(const std::string& scene) { ASSERT_TRUE(world().loadSceneNow(scene)) << scene; }
  void frame() { engine_->frame(kFrame); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Whole frames covering that many seconds.
  void run(float seconds) { frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

  // A tap at the centre of the first active UI element of that name: down, a frame, up, a frame.
  void click(const std::string& name) {
    engine::SceneObject* element = engine::findUiElement(world(), name);
    ASSERT_NE(element, nullptr) << "no active UI element " << name;
    const glm::vec2 at = *engine::uiCentre(*element);
    engine_->input().pointerDown(0, at.x, at.y);
    frame();
    engine_->input().pointerUp(0, at.x, at.y);
    frame();
  }
  // The host calls back `method` on the object `object`, delivered before the next frame.
  void hostAnswer(const std::string& object, const std::string& method) {
    engine_->host().deliver(object, method, "");
  }

  bool shown(const std::string& name) {
    engine::SceneObject* o = world().findAny(name);
    return o && o->activeInHierarchy();
  }
  // The component on the first object of that name, active or not; null when there is none.
  template <class T>
  T* component(const std::string& objectName) {
    engine::SceneObject* o = world().findAny(objectName);
    return o ? o->getComponent<T>() : nullptr;
  }
  bool logged(const std::string& line) const {
    for (const std::string& l : journal)
      if (l == line) return true;
    return false;
  }

  testing_support::LogCapture log;
  std::vector<std::string>& journal = log.lines;
  std::unique_ptr<testing_support::EventCapture> events;  // of the engine's world; goes before it
  std::vector<std::string> hostCalls;
  std::vector<std::string> scenes;
  std::vector<double> sceneTimes;

 private:
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace trawler::test
