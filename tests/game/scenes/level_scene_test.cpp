// Level scenes built from their files, through the real engine.
#include "game/scenes/level_scene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "game/boat/boat_controller.h"
#include "game/level/in_game_ui.h"
#include "game/level/level_manager.h"
#include "tests/support/log_capture.h"

namespace fs = std::filesystem;

namespace {

// Tests that need their own level call useLevelFile before loading the scene; the others read the
// shipped files.
class LevelScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::EngineOptions o;
    // Preferences kept in memory start out empty for each test, so no boat choice carries over
    // from an earlier run.
    o.prefsInMemory = true;
    o.seed = 1;
    eng = std::make_unique<engine::Engine>(std::move(o));
    trawler::registerLevelScenes(eng->world());
  }
  void TearDown() override {
    // The engine goes first, while its data folder still exists. The folder is removed only if
    // useLevelFile made one.
    eng.reset();
    unsetenv("TRAWLER_DATA_DIR");
    if (!dir.empty()) fs::remove_all(dir);
  }
  // A data folder of the test's own holding level1.json.
  void useLevelFile(const std::string& text) {
    // The process id keeps test processes that run side by side out of each other's folders.
    dir = fs::temp_directory_path() / ("trawler-levels-" + std::to_string(::getpid()));
    fs::create_directories(dir / "levels");
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // scene loads. A second call overwrites the file.
    std::ofstream(dir / "levels" / "level1.json") << text;
    setenv("TRAWLER_DATA_DIR", dir.c_str(), 1);
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) eng->frame(1.0f / 60);
  }
  std::unique_ptr<engine::Engine> eng;
  testing_support::LogCapture captured;
  // An alias of the capture's own list, so clearing it clears the capture. It must stay declared
  // after captured, which has to be constructed first.
  std::vector<std::string>& logs = captured.lines;
  fs::path dir;
};

// Has no outer braces, so that a test can add fields of its own: it supplies the opening brace, a
// comma and the closing brace.
const char* kBase = R"("LevelTime": 150, "TargetFishCollection": 5, "boat": {"position": [0, -60]},
  "water": [{"center": [0, -5, 0], "size": [400, 10, 400]}], "spots": [[10, 20]], "finish": {"position": [0, 80]})";

}  // namespace

TEST_F(LevelScene, EveryShippedLevelStartsWithTheChosenBoatAndTheClockRunning) {
  for (int level = 1; level <= trawler::kLevelCount; ++level) {
    logs.clear();
    ASSERT_TRUE(eng->world().loadSceneNow(trawler::levelSceneName(level)));
    run(2);
    ASSERT_TRUE(trawler::LevelManager::instance(eng->world())) << level;
    ASSERT_TRUE(trawler::BoatController::instance(eng->world())) << level;
    EXPECT_EQ(trawler::BoatController::instance(eng->world())->object().name(), "Boat0") << level;
    // All levels load in turn into one engine, so a count of one also shows that the previous
    // level's boat is gone.
    EXPECT_EQ(eng->world().findAllWithTag("Player").size(), 1u) << level;
    EXPECT_NE(eng->world().find("EndStation"), nullptr) << level;
    EXPECT_NE(eng->world().find("GameManager"), nullptr) << level;
    for (const std::string& l : logs) EXPECT_EQ(l.find("cannot"), std::string::npos) << l;
  }
}

TEST_F(LevelScene, TrafficFromTheFileTravelsItsPath) {
  useLevelFile(std::string("{") + kBase + R"(,
    "paths": [{"name": "Lane", "points": [[-40, 30], [40, 30]]}],
    "movers": [{"name": "Ferry", "look": "boat", "obstacle": true, "mover": "hoMove", "path": "Lane",
                "speed": 8, "loop": "pingPong", "orientToPath": true}]})");
  ASSERT_TRUE(eng->world().loadSceneNow("Level1"));
  run(2);
  engine::SceneObject* ferry = eng->world().find("Ferry");
  ASSERT_NE(ferry, nullptr);
  EXPECT_EQ(ferry->tag(), "Obstacle");
  EXPECT_NE(eng->world().find("WaypointManager"), nullptr);
  glm::vec3 start = ferry->transform().position();
  // Two seconds at speed 8 cover at most 16 of the lane's 80 units, so the ferry cannot have
  // turned round and come back near its start.
  run(120);
  EXPECT_GT(glm::length(ferry->transform().position() - start), 5.0f);
}

// A boat crossing the lanes holds while the player's boat lies ahead of it (at anchor, say), and goes on once
// the way is clear; one that only passes by is not held.
TEST_F(LevelScene, ACrossingBoatHoldsForTheBoatInItsWay) {
  // Written out in full because the boat must start elsewhere than in kBase: at x = -28 on the
  // ferry's lane, 12 units ahead of its first point. The passer's lane runs 60 units to the side.
  useLevelFile(std::string("{") +
               R"("LevelTime": 150, "TargetFishCollection": 5, "boat": {"position": [-28, 30]},
    "water": [{"center": [0, -5, 0], "size": [400, 10, 400]}], "spots": [[10, 20]], "finish": {"position": [0, 80]},
    "paths": [{"name": "Lane", "points": [[-40, 30], [40, 30]]}, {"name": "Far", "points": [[-40, -30], [40, -30]]}],
    "movers": [{"name": "Ferry", "look": "boat", "obstacle": true, "mover": "hoMove", "path": "Lane",
                "speed": 8, "orientToPath": true, "pathType": "linear"},
               {"name": "Passer", "look": "boat", "obstacle": true, "mover": "hoMove", "path": "Far",
                "speed": 8, "orientToPath": true, "pathType": "linear"}]})");
  ASSERT_TRUE(eng->world().loadSceneNow("Level1"));
  run(2);
  engine::SceneObject* ferry = eng->world().find("Ferry");
  engine::SceneObject* passer = eng->world().find("Passer");
  ASSERT_NE(ferry, nullptr);
  ASSERT_NE(passer, nullptr);
  const float ferryStart = ferry->transform().position().x;
  const float passerStart = passer->transform().position().x;
  run(180);
  EXPECT_LT(ferry->transform().position().x - ferryStart, 1.0f);
  // Three seconds at speed 8 make 24 units when nothing is in the way, so 20 leaves little room
  // for a hold.
  EXPECT_GT(passer->transform().position().x - passerStart, 20.0f);
  // Moves the boat 30 units off the lane. The ferry then has two seconds, at most 16 units, to
  // cover more than 10, so it must set off again promptly.
  trawler::BoatController::instance(eng->world())->transform().setPosition({-28.0f, 0.0f, 60.0f});
  run(120);
  EXPECT_GT(ferry->transform().position().x - ferryStart, 10.0f);
}

TEST_F(LevelScene, AMalformedFileNamesTheFileAndTheFieldAndTheGameGoesOn) {
  struct Case {
    std::string text;
    const char* fragment;
  };
  // The first text lacks a required field; the second has the required fields but names a look
  // that does not exist.
  const Case cases[] = {
      {"{ \"LevelTime\": 150 }", "TargetFishCollection: missing"},
      {std::string("{") + kBase +
           R"(, "movers": [{"name": "X", "look": "whale", "mover": "hoMove", "path": "L"}],
        "paths": [{"name": "L", "points": [[0, 0], [1, 1]]}]})",
       "whale"},
  };
  for (const Case& c : cases) {
    useLevelFile(c.text);
    logs.clear();
    // The result is left unchecked, as the test judges by the log and the world afterwards. The
    // same engine serves both cases, so it has to survive the first failure.
    eng->world().loadSceneNow("Level1");
    run(3);
    bool named = false;
    for (const std::string& l : logs)
      if (l.find("level1.json") != std::string::npos && l.find(c.fragment) != std::string::npos) named = true;
    // File name and fragment must stand in the same log line.
    EXPECT_TRUE(named) << c.fragment;
    EXPECT_FALSE(trawler::LevelManager::instance(eng->world()));  // the level did not start
    EXPECT_NE(eng->world().find("LevelError"), nullptr);
  }
}
