// Every screen and every panel a player can open, laid out at the screen shapes the game ships for: no two
// elements that take taps overlap, none lies partly off screen, and a tap at a button's centre reaches that
// button. Buttons behind a modal shade are out of play and skipped.
#include "engine/ui/layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/screen.h"
#include "engine/runtime/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/scenes/level_scene.h"
#include "game/scenes/menu_scenes.h"
#include "tests/support/log_capture.h"

namespace {

struct Size {
  int width;
  int height;
};
constexpr Size kSizes[] = {{1280, 720}, {1920, 1080}, {2340, 1080}, {1024, 768}};

// A screen and what is opened on it: each entry a path of names from an ancestor down to the object shown.
struct State {
  const char* scene;
  const char* label;
  std::vector<std::vector<const char*>> open;
  float settle = 2.5f;  // seconds for slide-ins to end (the start screen and the menu move on by themselves)
};

const std::vector<State>& states() {
  static const std::vector<State> s = {
      {"Start", "start", {}, 1.0f},
      {"Policy", "privacy notice", {{"Splansh2024", "policy"}}},
      {"Menu", "menu", {}, 0.8f},
      {"Menu", "settings", {{"SettingPage"}}, 0.1f},
      {"Loading", "loading", {}},
      {"Upgrade", "boat selection", {}},
      {"Upgrade", "reward pop-up", {{"RewardPopUp"}}},
      {"Upgrade", "share pop-up", {{"SharePopUp"}}},
      {"Upgrade", "welfare bar", {{"主页"}}},
      {"Upgrade", "daily sign-in", {{"签到"}}},
      {"Upgrade", "sign-in claim", {{"签到"}, {"签到", "领取"}}},
      {"Upgrade", "lucky wheel", {{"抽奖", "主抽奖"}}},
      {"Upgrade", "wheel claim", {{"抽奖", "领取"}}},
      {"Upgrade", "stamina", {{"体力"}}},
      {"Upgrade", "not enough coins", {{"金币不足"}}},
      {"LevelSelection", "level selection", {}},
      {"Home", "home", {}},
      {"Home", "exit question", {{"ExitPanel"}}},
      {"Level1", "level", {}},
      {"Level1", "level while hauling", {{"CollectFish_Btn"}}},
      {"Level1", "pause", {{"PausePopUp"}}},
      {"Level1", "controls help", {{"HelpPanel"}}},
      {"Level1", "won", {{"LC_PopUp"}}},
      {"Level1", "failed", {{"LF_PopUp"}}},
  };
  return s;
}

struct Box {
  float x0, y0, x1, y1;
  float area() const { return std::max(0.0f, x1 - x0) * std::max(0.0f, y1 - y0); }
  glm::vec2 centre() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }
};

Box boxOf(engine::RectTransform& r) {
  auto c = r.worldCorners();
  Box b{c[0].x, c[0].y, c[0].x, c[0].y};
  for (const glm::vec2& p : c) {
    b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y);
    b.x1 = std::max(b.x1, p.x), b.y1 = std::max(b.y1, p.y);
  }
  return b;
}

bool activeInHierarchy(const engine::SceneObject& o) {
  for (const engine::SceneObject* p = &o; p; p = p->parent())
    if (!p->activeSelf()) return false;
  return true;
}

bool isWithin(const engine::SceneObject* o, const engine::SceneObject& ancestor) {
  for (; o; o = o->parent())
    if (o == &ancestor) return true;
  return false;
}

std::string pathOf(const engine::SceneObject& o) {
  std::string s = o.name();
  for (const engine::SceneObject* p = o.parent(); p; p = p->parent()) s = p->name() + "/" + s;
  return s;
}

class Layout : public ::testing::Test {
 protected:
  testing_support::LogCapture quiet;
  void SetUp() override {
    engine::EngineOptions o;
    o.prefsInMemory = true;
    o.seed = 1;
    eng = std::make_unique<engine::Engine>(std::move(o));
    trawler::registerMenuScenes(eng->world());
    trawler::registerLevelScenes(eng->world());
  }
  void TearDown() override { eng.reset(); }
  void run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) eng->frame(1.0f / 60);
  }
  engine::World& world() { return eng->world(); }

  // The object at the end of `path`: a name, then names found somewhere below the one before.
  engine::SceneObject* find(const std::vector<const char*>& path) {
    engine::SceneObject* from = nullptr;
    for (const char* name : path) {
      engine::SceneObject* hit = nullptr;
      for (engine::SceneObject* o : world().objects())
        if (o->name() == name && !o->destroyQueued() && (!from || isWithin(o, *from))) {
          hit = o;
          break;
        }
      if (!hit) return nullptr;
      from = hit;
    }
    return from;
  }

  std::unique_ptr<engine::Engine> eng;
};

bool coversScreen(const Box& b, glm::vec2 screen) {
  return b.x0 <= 0.5f && b.y0 <= 0.5f && b.x1 >= screen.x - 0.5f && b.y1 >= screen.y - 0.5f;
}

// Whether the object belongs to a panel with a shade over the whole screen.
bool insideModal(engine::SceneObject& o, glm::vec2 screen) {
  for (engine::SceneObject* p = &o; p; p = p->parent()) {
    for (engine::SceneObject* q : {p}) {
      auto* g = q->getComponent<engine::Graphic>();
      auto* r = q->getComponent<engine::RectTransform>();
      if (g && g->raycastTarget && r && coversScreen(boxOf(*r), screen)) return true;
    }
    for (engine::Transform* c : p->transform().children()) {
      engine::SceneObject& sibling = c->object();
      auto* g = sibling.getComponent<engine::Graphic>();
      auto* r = sibling.getComponent<engine::RectTransform>();
      if (g && g->raycastTarget && r && activeInHierarchy(sibling) && coversScreen(boxOf(*r), screen))
        return true;
    }
  }
  return false;
}

// The problems of the screen as it is now laid out, one line each.
std::vector<std::string> problems(engine::World& world, glm::vec2 screen) {
  engine::layoutCanvases(world);
  engine::EventSystem& events = *world.services().events;
  struct Tap {
    engine::SceneObject* object;
    Box box;
  };
  std::vector<Tap> taps;
  std::vector<std::string> out;
  for (engine::Button* b : world.componentsOf<engine::Button>()) {
    engine::SceneObject& o = b->object();
    auto* rt = o.getComponent<engine::RectTransform>();
    auto* g = o.getComponent<engine::Graphic>();
    if (!rt || !g || !g->raycastTarget || !b->enabled() || o.destroyQueued() || !activeInHierarchy(o))
      continue;
    const Box box = boxOf(*rt);
    // A full-screen catcher (a modal's shade, a dismiss-anywhere notice) takes taps by design.
    if (coversScreen(box, screen)) continue;
    // Wholly off screen: waiting to slide in, out of play.
    if (box.x1 <= 0.0f || box.y1 <= 0.0f || box.x0 >= screen.x || box.y0 >= screen.y) continue;
    engine::SceneObject* hit = events.raycast(box.centre());
    if (!isWithin(hit, o)) {
      if (hit && insideModal(*hit, screen)) continue;  // out of play while the panel is open
      out.push_back("a tap at the centre of " + pathOf(o) + " reaches " + (hit ? pathOf(*hit) : "nothing"));
      continue;
    }
    if (box.x0 < -0.5f || box.y0 < -0.5f || box.x1 > screen.x + 0.5f || box.y1 > screen.y + 0.5f) {
      std::ostringstream s;
      s << pathOf(o) << " lies partly off screen (" << box.x0 << ", " << box.y0 << " to " << box.x1 << ", "
        << box.y1 << ")";
      out.push_back(s.str());
    }
    taps.push_back({&o, box});
  }
  for (std::size_t i = 0; i < taps.size(); ++i)
    for (std::size_t j = i + 1; j < taps.size(); ++j) {
      const Box& a = taps[i].box;
      const Box& b = taps[j].box;
      const Box both{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
      // One button inside another's subtree (a close button on its card) is its own business.
      if (isWithin(taps[i].object, *taps[j].object) || isWithin(taps[j].object, *taps[i].object)) continue;
      if (both.area() > 1.0f) out.push_back(pathOf(*taps[i].object) + " overlaps " + pathOf(*taps[j].object));
    }
  return out;
}

TEST_F(Layout, EveryScreenAndPanelKeepsItsButtonsApartAndOnScreen) {
  for (const Size size : kSizes) {
    ASSERT_TRUE(eng->screen().setSize(size.width, size.height));
    const glm::vec2 screen(static_cast<float>(size.width), static_cast<float>(size.height));
    std::string loaded;
    for (const State& st : states()) {
      const std::string where = std::string(st.scene) + " (" + st.label + ") at " +
                                std::to_string(size.width) + " x " + std::to_string(size.height);
      SCOPED_TRACE(where);
      // The menu first, so the feature overlay it makes is there for the screens after it.
      if (loaded.empty()) {
        ASSERT_TRUE(world().loadSceneNow("Menu"));
        run(0.5f);
      }
      ASSERT_TRUE(world().loadSceneNow(st.scene));
      loaded = st.scene;
      run(st.settle);
      std::vector<engine::SceneObject*> opened;
      for (const auto& path : st.open) {
        engine::SceneObject* o = find(path);
        ASSERT_NE(o, nullptr) << path.back();
        for (engine::SceneObject* p = o; p; p = p->parent())
          if (!p->activeSelf()) {
            p->setActive(true);
            opened.push_back(p);
          }
      }
      run(st.open.empty() ? 0.0f : std::min(st.settle, 0.1f) + 0.6f);
      for (const std::string& p : problems(world(), screen)) ADD_FAILURE() << where << ": " << p;
      for (engine::SceneObject* o : opened) o->setActive(false);
    }
  }
}

}  // namespace
