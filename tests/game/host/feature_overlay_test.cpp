// The persistent feature overlay: it survives loads, it is seen only while a scene carries its toggle (so a
// level's HUD is never covered), a newer overlay replaces an older one, and a player's taps go through.
#include "game/host/feature_overlay.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui_lookup.h"
#include "game/core/pref_keys.h"
#include "tests/game/host/feature_test_world.h"
#include "tests/support/log_capture.h"

namespace trawler {
namespace {

class Overlay : public test::FeatureWorld {
 protected:
  int activeChildren() {
    int n = 0;
    for (engine::Transform* c : root().transform().children()) n += c->object().activeSelf();
    return n;
  }
};

TEST_F(Overlay, ToggleOpensAndClosesTheHomeBar) {
  enter("Menu");
  EXPECT_EQ(root().name(), "AdMore");
  EXPECT_FALSE(at({"主页"}).activeSelf());
  click(*world->find("福利"));
  EXPECT_TRUE(at({"主页"}).activeSelf());
  click(*world->find("福利"));
  EXPECT_FALSE(at({"主页"}).activeSelf());
  features().isShow(true);
  EXPECT_TRUE(at({"主页"}).activeSelf());
}

TEST_F(Overlay, HiddenWhileALevelRunsAndBackAsItWasInTheMenus) {
  enter("Menu");
  click(*world->find("福利"));
  click(at({"主页", "幸运转盘"}));
  click(at({"抽奖", "主抽奖", "领取"}));
  engine::SceneObject* overlay = &root();

  enter("Level1");
  EXPECT_EQ(&root(), overlay) << "the overlay survives the load";
  EXPECT_TRUE(features().isMoving);
  EXPECT_EQ(activeChildren(), 0);
  // The spin ends during the level and its claim comes due: it stays out of the HUD's way too.
  for (int i = 0; i < 20 * 60; ++i) frame();
  EXPECT_FALSE(features().isMoving);
  EXPECT_EQ(activeChildren(), 0);
  // So does a panel the features open by themselves (no stamina left).
  prefs->setInt(keys::TiLi, 0);
  EXPECT_FALSE(features().judgeHaveTiLi());
  frame();
  EXPECT_EQ(activeChildren(), 0);
  for (const char* name : {"每日签到", "主抽奖", "双倍领取", "guang", "视频体力"})
    EXPECT_EQ(engine::findUiElement(*world, name), nullptr) << name;

  enter("Upgrade");
  EXPECT_TRUE(at({"主页"}).activeSelf());
  EXPECT_TRUE(at({"签到"}).activeSelf());
  EXPECT_TRUE(at({"抽奖", "主抽奖"}).activeSelf());
  EXPECT_TRUE(at({"抽奖", "领取"}).activeSelf()) << "the claim that came due waits for the player";
  EXPECT_TRUE(at({"体力"}).activeSelf());
}

TEST_F(Overlay, BuiltWhereNoToggleIsStaysHiddenUntilOneComes) {
  world->scenes().add("Bare", [](engine::World& w) { buildFeatureOverlay(w); });
  enter("Bare");
  EXPECT_EQ(activeChildren(), 0);
  EXPECT_TRUE(root().getComponent<FeatureOverlay>()->suspended());
  enter("Upgrade");
  EXPECT_TRUE(at({"签到"}).activeSelf())
      << "the panel opened by itself is shown once the overlay may be seen";
}

TEST_F(Overlay, OneOverlayARunKeepsWhatItHolds) {
  enter("Menu");
  click(*world->find("福利"));
  engine::SceneObject* first = &root();
  enter("Level1");
  // This menu builds an overlay each time it is entered: the newer one goes at once.
  enter("Menu");
  std::vector<AdMore*> all = world->findComponents<AdMore>();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(&all.front()->object(), first) << "the overlay of the run stays";
  EXPECT_TRUE(first->survivesLoads());
  EXPECT_TRUE(at({"主页"}).activeSelf()) << "the home bar as the player left it";
  EXPECT_FALSE(root().getComponent<FeatureOverlay>()->suspended());
}

// The whole path by pointer, over the real engine owner: taps at the centres of the elements through the
// input service and the event system, as a player's finger or the headless script's `click` gives them.
TEST(OverlayByPointer, SignInOpensOncePerProcessAndAClaimPaysIntoCoin) {
  testing_support::LogCapture quiet;
  engine::EngineOptions options;
  options.prefsInMemory = true;
  options.seed = 1;
  engine::Engine e(std::move(options));
  e.deviceClock().setOverride(test::momentOf(2024, 3, 6, 10, 0, 0, 8), 8 * 3600);
  test::registerFeatureScenes(e.world());
  const float dt = e.fixedFrameDelta();

  auto tap = [&](const std::string& name) {
    engine::SceneObject* o = engine::findUiElement(e.world(), name);
    ASSERT_NE(o, nullptr) << name;
    const glm::vec2 p = *engine::uiCentre(*o);
    e.input().pointerDown(0, p.x, p.y);
    e.frame(dt);
    e.input().pointerUp(0, p.x, p.y);
    e.frame(dt);
  };
  auto shown = [&](const std::string& name) { return engine::findUiElement(e.world(), name) != nullptr; };

  ASSERT_TRUE(e.world().loadSceneNow("Menu"));
  e.frame(dt);
  ASSERT_TRUE(shown("签到"));
  tap("guang");
  ASSERT_TRUE(shown("领取"));
  tap("单倍领取");
  EXPECT_EQ(e.prefs().getInt(keys::Coin), 5);
  EXPECT_FALSE(e.prefs().hasKey(keys::totalCoins));
  EXPECT_TRUE(shown("签到成功"));
  tap("签到成功");
  tap("关闭签到");
  EXPECT_FALSE(shown("签到"));

  // Upgrade, then the menu again: the panel does not open by itself a second time.
  ASSERT_TRUE(e.world().loadScene("Upgrade"));
  e.frame(dt);
  ASSERT_TRUE(e.world().loadScene("Menu"));
  e.frame(dt);
  e.frame(dt);
  EXPECT_FALSE(shown("签到"));
  tap("福利");
  tap("每日签到");
  EXPECT_TRUE(shown("签到"));
  EXPECT_FALSE(shown("guang")) << "today's claim is taken";
  EXPECT_EQ(e.prefs().getInt(keys::Coin), 5);
}

}  // namespace
}  // namespace trawler
