// The level's win at the finish: the boat, at rest in "EndStation", asks the level, which checks its quota
// and that it is still running.
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "game/boat/boat_controller.h"
#include "game/boat/boat_fixture.h"
#include "game/core/global_variables.h"
#include "game/level/fishing_operation.h"
#include "game/level/in_game_ui.h"
#include "game/level/level_manager.h"

namespace trawler {
namespace {

using boat_testing::BoatWorld;

// The finish: a level's quota, the game manager's flag and a trigger named "EndStation" around the boat.
class FinishTest : public BoatWorld {
 protected:
  void SetUp() override {
    water();
    gm = &gameManager();
    // The level's components only as the records the rule reads; their objects stay inactive.
    engine::SceneObject& level = world.createObject("Level");
    level.setActive(false);
    fishing = &level.addComponent<Fishing_Operation>();
    manager = &level.addComponent<LevelManager>();
    ui = &level.addComponent<InGameUI>();
    Fishing_Operation::instance(world) = fishing;
    LevelManager::instance(world) = manager;
    InGameUI::instance(world) = ui;
    manager->TargetFishCollection = 5;
    fishing->TotalFishCollection = 5;
    b = &boat();
  }
  engine::SceneObject& finish() {
    engine::SceneObject& o = world.createObject("EndStation");
    auto& c = o.addComponent<engine::BoxCollider>();
    c.size = {200.0f, 10.0f, 200.0f};
    c.isTrigger = true;
    return o;
  }
  int completions() const { return reports.ends("won"); }

  GameManager* gm = nullptr;
  Fishing_Operation* fishing = nullptr;
  LevelManager* manager = nullptr;
  InGameUI* ui = nullptr;
  BoatController* b = nullptr;
};

TEST_F(FinishTest, TheRuleNeedsAStopTheQuotaAndARunningLevel) {
  struct Case {
    const char* what;
    float speed;
    int fish;
    bool gameOver;
    bool completes;
  } cases[] = {
      {"stopped with the quota", 0.0f, 5, false, true}, {"just under the limit", 0.44f, 5, false, true},
      {"moving at 0.5", 0.5f, 5, false, false},         {"quota short by one", 0.0f, 4, false, false},
      {"more than the quota", 0.2f, 9, false, true},    {"level already over", 0.0f, 5, true, false},
  };
  frame();  // the body joins the physics world
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case is a level of its own: the previous case's result is not this level's.
    gm->isGameOver = c.gameOver;
    manager->resultTaken = false;
    fishing->TotalFishCollection = c.fish;
    b->rb->setVelocity({c.speed, 0.0f, 0.0f});
    const int before = completions();
    EXPECT_EQ(b->TestLevelComplete(), c.completes);
    EXPECT_EQ(completions() - before, c.completes ? 1 : 0);
    EXPECT_EQ(gm->isGameOver, c.gameOver || c.completes);
  }
}

TEST_F(FinishTest, StoppingInsideTheFinishCompletesTheLevelOnce) {
  finish();
  run(3.0f);
  EXPECT_TRUE(gm->isGameOver);
  EXPECT_EQ(completions(), 1);
  EXPECT_EQ(GlobalVariables::of(world).iCurrentLevel, 2);  // one payout, from level 1
  EXPECT_EQ(gm->totalCoins, 5 * 1000);
  EXPECT_FLOAT_EQ(b->audioS->volume(), 0.0f);
}

TEST_F(FinishTest, DrivingThroughTheFinishDoesNotComplete) {
  engine::SceneObject& end = finish();
  end.transform().setPosition({0.0f, 0.0f, 130.0f});  // the box spans z 30 .. 230
  throttle(1.0f);
  bool wasInside = false;
  for (int i = 0; i < 60 * 20 && b->transform().position().z < 240.0f; ++i) {
    frame();
    if (end.getComponent<engine::BoxCollider>()->bounds().contains(b->transform().position()))
      wasInside = true;
  }
  EXPECT_TRUE(wasInside);
  EXPECT_GT(b->transform().position().z, 240.0f);
  EXPECT_FALSE(gm->isGameOver);
  EXPECT_EQ(completions(), 0);
}

TEST_F(FinishTest, WaterWithoutAFinishNeverCompletes) {
  run(3.0f);
  EXPECT_EQ(completions(), 0);
  EXPECT_FALSE(gm->isGameOver);
}

}  // namespace
}  // namespace trawler
