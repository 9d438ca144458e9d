// The level selection in its scene: which buttons are playable, and where a press leads.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/image.h"
#include "game/core/global_variables.h"
#include "menu_test_world.h"

namespace trawler::test {
namespace {

// Checks the level selection against the stored count of unlocked levels, which decides what each
// button looks like and whether a press does anything. Tests write that count before enter, since
// the scene reads it as it starts. An accepted press writes the target into the hand-off and goes
// on through the loading scene; a refused one leaves the session as it was.
class LevelSelectionScreen : public MenuWorld {
 protected:
  void enter() {
    start("LevelSelection");
    frame();
  }
  bool playable(int level) {
    engine::SceneObject* button = world().findAny("LevelButton" + std::to_string(level));
    // EXPECT and a return instead of ASSERT, because gtest's fatal assertions only work in
    // functions that return void.
    EXPECT_NE(button, nullptr) << level;
    if (!button) return false;
    const bool picture = button->getComponent<engine::Image>()->sprite == "button";
    // The button's first child is its number; a change in the order of the children breaks this
    // lookup.
    const bool number = button->transform().child(0).object().activeSelf();
    EXPECT_EQ(picture, number) << "level " << level << ": the picture and the number disagree";
    return picture;
  }
  int unlocked() { return prefs().getInt(GlobalVariables::sTotalUnlockedLevels); }
};

TEST_F(LevelSelectionScreen, TheFirstVisitStoresOneUnlockedLevel) {
  EXPECT_FALSE(prefs().hasKey(GlobalVariables::sTotalUnlockedLevels));
  enter();
  EXPECT_EQ(unlocked(), 1);
  EXPECT_TRUE(playable(1));
  for (int level = 2; level <= 11; ++level) EXPECT_FALSE(playable(level)) << level;
}

TEST_F(LevelSelectionScreen, LevelsUpToTheStoredCountArePlayable) {
  // A stored 0 is kept and leaves even level 1 locked, unlike a missing key, which becomes 1. With
  // 5 stored, levels 1 to 5 are playable and 6 to 11 are not.
  for (int count : {0, 5, 11}) {
    prefs().setInt(GlobalVariables::sTotalUnlockedLevels, count);
    enter();
    for (int level = 1; level <= 11; ++level)
      EXPECT_EQ(playable(level), level <= count) << count << " " << level;
  }
}

TEST_F(LevelSelectionScreen, PressingALockedLevelChangesNothing) {
  // A marker that no press in this test could write, so finding 7 later shows that the current
  // level was left alone.
  GlobalVariables::of(world()).iCurrentLevel = 7;
  enter();
  click("LevelButton2");
  frames(3);
  EXPECT_EQ(world().activeScene().name, "LevelSelection");
  EXPECT_EQ(GlobalVariables::of(world()).iCurrentLevel, 7);
  EXPECT_EQ(GlobalVariables::of(world()).sSceneToBeLoaded, "GameUI");
  EXPECT_TRUE(logged("Level 2 is locked"));
}

TEST_F(LevelSelectionScreen, PressingLevelOneLoadsItThroughTheLoadingScene) {
  GlobalVariables::of(world()).iCurrentLevel = 7;
  enter();
  click("LevelButton1");
  EXPECT_EQ(GlobalVariables::of(world()).sSceneToBeLoaded, "Level1");
  EXPECT_EQ(GlobalVariables::of(world()).iCurrentLevel, 1);
  frame();
  EXPECT_EQ(world().activeScene().name, "Loading");
  frames(3);
  EXPECT_EQ(world().activeScene().name, "Level1");
}

TEST_F(LevelSelectionScreen, TheLastLevelOnceAllAreUnlocked) {
  prefs().setInt(GlobalVariables::sTotalUnlockedLevels, 11);
  enter();
  click("LevelButton11");
  EXPECT_EQ(GlobalVariables::of(world()).sSceneToBeLoaded, "Level11");
  EXPECT_EQ(GlobalVariables::of(world()).iCurrentLevel, 11);
}

TEST_F(LevelSelectionScreen, BackLoadsTheBoatSelectionThroughTheLoadingScene) {
  enter();
  click("OnBackClick");
  EXPECT_EQ(GlobalVariables::of(world()).sSceneToBeLoaded, "Upgrade");
  frames(5);
  // The list holds every scene in the order it loaded, so it also shows that the loading scene was
  // not skipped.
  EXPECT_EQ(scenes, (std::vector<std::string>{"LevelSelection", "Loading", "Upgrade"}));
}

}  // namespace
}  // namespace trawler::test
