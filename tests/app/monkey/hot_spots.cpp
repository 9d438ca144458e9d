/*
 * Takes the scene names and screen size from a first engine, then gives each scene a new engine,
 * runs it briefly and collects its active buttons and host-call receivers. Buttons are kept per
 * scene, while receivers from all scenes merge into one set.
 */
#include "tests/app/monkey/hot_spots.h"

#include <memory>
#include <set>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/runtime/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_lookup.h"
#include "game/host/adss.h"
#include "game/host/host_switches.h"
#include "game/scenes/level_scene.h"
#include "game/scenes/menu_scenes.h"
#include "tests/support/log_capture.h"

namespace trawler::monkey {
namespace {

// Objects sharing a name, in one scene or several, give one entry per method, since the set drops
// repeats.
template <class T>
void answersOf(engine::World& world, const char* method, std::set<std::pair<std::string, std::string>>& out) {
  for (T* c : world.findComponents<T>()) out.insert({c->object().name(), method});
}

}  // namespace

Playground discoverPlayground() {
  testing_support::LogCapture quiet;
  Playground p;
  // ADSS is entered by hand; the other receivers are found by component type.
  std::set<std::pair<std::string, std::string>> answers{{"ADSS", "RVCallBack"}};
  std::vector<std::string> names;
  {
    engine::EngineOptions o;
    o.prefsInMemory = true;
    o.seed = 1;
    o.host = engine::HostKind::Script;
    engine::Engine probe(std::move(o));
    registerMenuScenes(probe.world());
    registerLevelScenes(probe.world());
    p.width = probe.screen().width();
    p.height = probe.screen().height();
    for (std::size_t i = 0; i < probe.world().scenes().count(); ++i)
      names.push_back(probe.world().scenes().nameOf(static_cast<int>(i)));
  }
  for (const std::string& scene : names) {
    // Fixed seed and in-memory prefs keep one scene's saves from reaching the next.
    engine::EngineOptions o;
    o.prefsInMemory = true;
    o.seed = 1;
    o.host = engine::HostKind::Script;
    engine::Engine e(std::move(o));
    registerMenuScenes(e.world());
    registerLevelScenes(e.world());
    // A scene that fails to load adds no name, spots or answers.
    if (!e.world().loadSceneNow(scene)) continue;
    p.scenes.push_back(scene);
    for (int i = 0; i < 3; ++i) e.frame(1.0f / 60.0f);
    for (engine::Button* b : e.world().findComponents<engine::Button>()) {
      if (!b->object().activeInHierarchy()) continue;
      if (auto at = engine::uiCentre(b->object()))
        p.spots.push_back({scene, b->object().name(), at->x, at->y});
    }
    answersOf<PolicyManager>(e.world(), "setPolicy", answers);
    answersOf<EmailManager>(e.world(), "setEmail", answers);
    answersOf<HWZhuXiao>(e.world(), "setZhuXiao", answers);
    answersOf<MoreGameManager>(e.world(), "setMoreGame", answers);
  }
  // The set's sorted order matters: the monkey picks answers by index, so a seed replays only if
  // the order holds.
  for (const auto& [object, method] : answers) p.answers.push_back({object, method});
  return p;
}

}  // namespace trawler::monkey
