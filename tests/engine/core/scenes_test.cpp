/*
 * Checks how scenes replace one another, at once, at the next frame or spread over several. The
 * fixture registers two builders, which make one labelled Recorder apiece, and notes the name of a
 * scene as it loads. Tests then read the outcome from object lookups, from that list and from the
 * shared journal, which is cleared before each test.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "support/recorder.h"
#include "tests/support/log_capture.h"

using engine::World;
using testing_support::journal;
using testing_support::Recorder;

namespace {
class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    journal().clear();
    // The order of registration sets the build index: A is 0 and B is 1, which the tests rely on.
    world.scenes().add("A", [](World& w) {
      auto& r = w.createObject("inA").addComponent<Recorder>();
      r.label = "A";
      // Without entries for every frame the journal can be compared as a whole, however many
      // frames run.
      r.recordFrames = false;
    });
    world.scenes().add("B", [](World& w) {
      auto& r = w.createObject("inB").addComponent<Recorder>();
      r.label = "B";
      r.recordFrames = false;
    });
    world.onSceneLoaded([this](const engine::SceneInfo& s) { loaded.push_back(s.name); });
  }
  void run(int n) {
    for (int i = 0; i < n; ++i) world.frame(1.0f / 60);
  }
  World world;
  std::vector<std::string> loaded;
};
}  // namespace

TEST_F(Scenes, LoadsReplaceTheSceneButKeepSurvivors) {
  ASSERT_TRUE(world.loadSceneNow("A"));
  auto& keeper = world.createObject("keeper");
  world.keepAcrossLoads(keeper);
  EXPECT_EQ(world.activeScene().index, 0);
  ASSERT_TRUE(world.loadScene("B"));
  EXPECT_NE(world.find("inA"), nullptr);  // applied at the start of the next frame
  run(1);
  EXPECT_EQ(world.find("inA"), nullptr);
  EXPECT_NE(world.find("inB"), nullptr);
  EXPECT_EQ(world.find("keeper"), &keeper);
  EXPECT_EQ(world.activeScene().name, "B");
  EXPECT_EQ(loaded, (std::vector<std::string>{"A", "B"}));
  // A never saw a frame, so it never started.
  EXPECT_EQ(journal(), (std::vector<std::string>{"A:create", "A:enable", "A:disable", "A:destroy", "B:create",
                                                 "B:enable", "B:start"}));
}

TEST_F(Scenes, UnknownNameLogsAndTheSceneKeepsRunning) {
  testing_support::LogCapture capture;
  std::vector<std::string>& lines = capture.lines;
  world.loadSceneNow("A");
  EXPECT_FALSE(world.loadScene("Nowhere"));
  EXPECT_FALSE(world.loadScene(7));
  // A load that had been queued would apply at the start of the next frame, so running on shows
  // that neither call left one behind.
  run(2);
  EXPECT_NE(world.find("inA"), nullptr);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("Nowhere"), std::string::npos);
}

TEST_F(Scenes, AsyncLoadReportsProgressOverFrames) {
  world.loadSceneNow("A");
  world.setAsyncLoadFrames(3);
  auto load = world.loadSceneAsync("B");
  EXPECT_FLOAT_EQ(load->progress(), 0.0f);
  std::vector<float> seen;
  while (!load->isDone()) {
    run(1);
    seen.push_back(load->progress());
    // Stops the loop if the load never finishes, so that the test fails rather than hangs.
    ASSERT_LT(seen.size(), 10u);
  }
  // One sample a frame, as set above: progress rises and reaches 1 in the third, with B already in
  // place.
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_LT(seen[0], seen[1]);
  EXPECT_FLOAT_EQ(seen.back(), 1.0f);
  EXPECT_NE(world.find("inB"), nullptr);
}

TEST_F(Scenes, LoadByBuildIndex) {
  world.loadScene(1);
  run(1);
  EXPECT_EQ(world.activeScene().name, "B");
}
