// The scenes from launch to the first level and back, driven only through taps on the UI and the clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/game_manager.h"
#include "game/core/global_variables.h"
#include "game/menus/menu_page_handler.h"
#include "menu_test_world.h"

namespace trawler::test {
namespace {

using SceneFlow = MenuWorld;

TEST_F(SceneFlow, BuildOrderPutsTheStartScreenFirstAndTheMenuAtIndexTwo) {
  const std::vector<std::string> order = {"Start",          "Policy", "Menu", "Loading", "Upgrade",
                                          "LevelSelection", "Home",   "1",    "Level1"};
  for (std::size_t i = 0; i < order.size(); ++i)
    EXPECT_EQ(world().scenes().nameOf(static_cast<int>(i)), order[i]);
}

TEST_F(SceneFlow, FromLaunchToTheFirstLevelAndBackToTheBoatSelection) {
  start(world().scenes().nameOf(0));
  run(2.2f);
  ASSERT_EQ(world().activeScene().name, "Policy");
  EXPECT_NEAR(sceneTimes[1] - sceneTimes[0], 2.0, 0.1);

  // The notice shows 3 s after the splash starts; agreeing loads build index 2.
  run(2.7f);
  EXPECT_FALSE(shown("policy"));
  run(0.4f);
  ASSERT_TRUE(shown("policy"));
  click("Agree");
  frame();
  ASSERT_EQ(world().activeScene().name, "Menu");
  EXPECT_EQ(world().activeScene().index, 2);

  // One second later, by itself, through the loading scene to the boat selection.
  run(1.3f);
  ASSERT_EQ(world().activeScene().name, "Upgrade");
  EXPECT_NEAR(sceneTimes[3] - sceneTimes[2], 1.0, 0.05);

  click("BTN_PLAY");
  run(0.5f);
  ASSERT_EQ(world().activeScene().name, "LevelSelection");
  click("LevelButton1");
  frames(6);
  ASSERT_EQ(world().activeScene().name, "Level1");
  EXPECT_EQ(GlobalVariables::of(world()).iCurrentLevel, 1);

  // Home from the pause panel: the menu, which passes on to the boat selection again.
  click("pHome");
  run(1.5f);
  EXPECT_EQ(world().activeScene().name, "Upgrade");
  EXPECT_EQ(scenes, (std::vector<std::string>{"Start", "Policy", "Menu", "Loading", "Upgrade", "Loading",
                                              "LevelSelection", "Loading", "Level1", "Loading", "Menu",
                                              "Loading", "Upgrade"}));
  // The splash switched the log off for the rest of the process.
  EXPECT_FALSE(logged("load scene : Upgrade"));
  EXPECT_FALSE(engine::Log::enabled());
}

TEST_F(SceneFlow, RefusingLeavesThePlayerOnThePolicyScreen) {
  start("Policy");
  run(3.2f);
  click("Refuse");
  run(1.0f);
  EXPECT_EQ(world().activeScene().name, "Policy");
  EXPECT_TRUE(shown("policy"));
}

TEST_F(SceneFlow, TheHomeScreensStartButtonLeadsThroughSceneOneToTheBoatSelection) {
  start("Home");
  frame();
  click("开始游戏");
  frame();
  ASSERT_EQ(world().activeScene().name, "1");
  EXPECT_NE(MenuPageHandler::Instance(world()), nullptr);  // "1" is the menu under a second name
  run(1.3f);
  EXPECT_EQ(world().activeScene().name, "Upgrade");
}

// Every scene carries the game manager, so a run may start in any of them; the first one stays for the run.
class EveryScene : public MenuWorld, public ::testing::WithParamInterface<const char*> {};

TEST_P(EveryScene, StartsWithTheGameManagerAndKeepsItAcrossLoads) {
  start(GetParam());
  frames(3);
  GameManager* first = GameManager::Instance(world());
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->object().survivesLoads());
  EXPECT_EQ(first->totalCoins, 100);
  ASSERT_TRUE(world().loadScene("Loading"));
  frames(2);
  EXPECT_EQ(GameManager::Instance(world()), first);
  EXPECT_EQ(world().findComponents<GameManager>().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(MenuScenes, EveryScene,
                         ::testing::Values("Start", "Policy", "Menu", "Loading", "Upgrade", "LevelSelection",
                                           "Home", "1"));

}  // namespace
}  // namespace trawler::test
