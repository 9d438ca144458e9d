// The loading scene and the load-next-scene routine.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/operations.h"
#include "engine/ui/image.h"
#include "game/core/global_variables.h"
#include "game/menus/scene_handoff.h"
#include "menu_test_world.h"

namespace trawler::test {
namespace {

// Covers both halves of a scene change: the loading scene, which reads the target name from the
// hand-off and shows progress on a bar, and the routine that writes the hand-off, waits and then
// opens a scene. The routine runs on the component that starts it, so it lives only as long as
// that component's scene.
class LoadingScene : public MenuWorld {
 protected:
  engine::Image& bar() { return *component<engine::Image>("_ProgressBarSlider"); }
};

TEST_F(LoadingScene, TheBarFollowsTheLoadPlusATenthUntilTheSceneReplacesIt) {
  GlobalVariables::of(world()).sSceneToBeLoaded = "Upgrade";
  start("Loading");
  EXPECT_FLOAT_EQ(bar().fillAmount(), 0.0f);
  EXPECT_TRUE(logged("load scene : Upgrade"));
  frame();
  // The load's progress plus a fixed tenth: 0.3 shows as 0.4 here and 0.6 as 0.7 a frame later.
  // The third frame swaps the scene.
  EXPECT_NEAR(bar().fillAmount(), 0.3f + 0.1f, 1e-5);
  frame();
  EXPECT_NEAR(bar().fillAmount(), 0.6f + 0.1f, 1e-5);
  frame();
  EXPECT_EQ(world().activeScene().name, "Upgrade");
  EXPECT_EQ(GlobalVariables::of(world()).sSceneToBeLoaded, "Upgrade");  // the hand-off keeps the last name
}

TEST_F(LoadingScene, AnEmptyHandOffLoadsNothingAndTheBarStaysEmptyWhileTheWheelSpins) {
  GlobalVariables::of(world()).sSceneToBeLoaded = "";
  start("Loading");
  engine::Transform& wheel = world().find("LoadingWheel")->transform();
  run(0.5f);
  EXPECT_EQ(world().activeScene().name, "Loading");
  EXPECT_FLOAT_EQ(bar().fillAmount(), 0.0f);
  for (const std::string& line : journal) EXPECT_EQ(line.rfind("load scene", 0), std::string::npos) << line;
  // Clockwise at 100 degrees a second.
  EXPECT_NEAR(wheel.localEulerAngles().z, 360.0f - 50.0f, 0.01f);
}

// Starts the load-next-scene routine on demand.
class Launcher : public engine::ComponentOf<Launcher> {
 public:
  // The scene to open and the hand-off are separate arguments, and they differ when the scene
  // opened is not the loading scene.
  void go(float wait, const std::string& scene, const std::string& handOff) {
    startRoutine(RequestToLoadNextScene(world(), wait, scene, handOff));
  }
};

TEST_F(LoadingScene, TheRoutineWritesTheHandOffAtOnceAndLoadsAfterItsWait) {
  start("Home");
  Launcher& launcher = world().createObject("Launcher").addComponent<Launcher>();
  launcher.go(0.0f, "LevelSelection", "Upgrade");
  EXPECT_EQ(GlobalVariables::of(world()).sSceneToBeLoaded, "Upgrade");
  frame();
  EXPECT_EQ(world().activeScene().name, "Home");
  frame();
  EXPECT_EQ(world().activeScene().name, "LevelSelection");  // a scene other than "Loading": only recorded
  EXPECT_EQ(GlobalVariables::of(world()).sSceneToBeLoaded, "Upgrade");
}

TEST_F(LoadingScene, TheRoutineEndsWithItsOwnersScene) {
  start("Home");
  world().createObject("Launcher").addComponent<Launcher>().go(1.0f, "LevelSelection", "Upgrade");
  frame();
  ASSERT_TRUE(world().loadScene("Policy"));
  // Longer than the whole one-second wait, so a routine that had survived the change to "Policy"
  // would have opened "LevelSelection" by now.
  run(1.5f);
  EXPECT_EQ(world().activeScene().name, "Policy");
}

}  // namespace
}  // namespace trawler::test
