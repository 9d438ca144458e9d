#pragma once
// The host test world with the feature overlay's scenes: "Menu" (canvas, toggle, overlay), "Upgrade" (canvas,
// toggle, switches) and "Level1" (a canvas and nothing of the overlay's). Each fixture starts as a new
// process would: the sign-in panel may open once more.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/random.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/host/ad_more.h"
#include "game/host/feature_lookup.h"
#include "game/host/feature_prefabs.h"
#include "tests/game/host/host_test_world.h"

namespace trawler::test {

// A menu scene's screen canvas.
inline engine::SceneObject& menuCanvas(engine::World& w) {
  engine::SceneObject& c = w.createObject("Canvas");
  c.addComponent<engine::Canvas>();
  return c;
}

inline void registerFeatureScenes(engine::World& world) {
  world.scenes().add("Menu", [](engine::World& w) {
    placeFeatureToggle(w, menuCanvas(w));
    buildFeatureOverlay(w);
  });
  world.scenes().add("Upgrade", [](engine::World& w) {
    engine::SceneObject& canvas = menuCanvas(w);
    placeFeatureToggle(w, canvas);
    placeHostSwitches(w, canvas);
  });
  world.scenes().add("Level1", [](engine::World& w) { menuCanvas(w).setName("HUD"); });
  world.scenes().add("Home", [](engine::World& w) { w.createObject("HomeScreen"); });
}

class FeatureWorld : public HostTestWorld {
 protected:
  FeatureWorld() {
    engine::Random::seed(1);
    registerFeatureScenes(*world);
  }

  // A new process on the same store: a new world, and the sign-in may open by itself again.
  void restart() {
    newWorld();
    registerFeatureScenes(*world);
  }

  // The device's local date, at ten in the morning in Beijing.
  void setToday(int year, int month, int day) {
    clock.setOverride(momentOf(year, month, day, 10, 0, 0, 8), 8 * 3600);
  }

  // Loads a scene as the game does and runs the frame in which it starts.
  void enter(const std::string& scene) {
    ASSERT_TRUE(world->loadScene(scene));
    frame();
  }

  AdMore& features() {
    std::vector<AdMore*> all = world->findComponents<AdMore>();
    EXPECT_FALSE(all.empty());
    return *all.back();
  }
  engine::SceneObject& root() { return features().object(); }

  // A direct-child path under the feature root; fails the test when a piece is missing.
  engine::SceneObject& at(std::initializer_list<std::string_view> path) {
    engine::SceneObject* o = feature::childPath(&root(), path);
    EXPECT_NE(o, nullptr);
    return o ? *o : root();
  }
  engine::SceneObject& dayCell(int i) {
    return *feature::childAt(&at({"签到", "主签到"}), static_cast<std::size_t>(i));
  }

  // A click as the event system delivers it: nothing happens on a hidden or disabled button.
  static void click(engine::SceneObject& o) {
    engine::Button* b = o.getComponent<engine::Button>();
    ASSERT_NE(b, nullptr) << o.name();
    b->onPointerClick({});
  }

  int stored(std::string_view key) const { return prefs->getInt(key); }
  static std::string textOf(engine::Text* t) { return t ? t->text : std::string("<none>"); }

  bool logged(const std::string& line) const {
    for (const std::string& e : journal)
      if (e == "log " + line) return true;
    return false;
  }
};

}  // namespace trawler::test
