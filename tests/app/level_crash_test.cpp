// A crash in a real level run headless in this process, where the sounds can be heard: the program's trace
// carries no sound, so the blast and the game-over sound are checked on the engine's audio here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/runtime/engine.h"
#include "game/boat/camera_smooth_follow_with_rotation.h"
#include "game/core/game_manager.h"
#include "game/core/global_variables.h"
#include "game/level/in_game_ui.h"
#include "game/scenes/level_scene.h"
#include "tests/support/log_capture.h"

namespace fs = std::filesystem;

namespace {

// Runs the engine inside the test process on a level file written for the purpose. The file and
// TRAWLER_DATA_DIR are in place before the engine is made, and TearDown undoes this in reverse.
class LevelCrash : public ::testing::Test {
 protected:
  testing_support::LogCapture quiet;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("trawler-crash-" + std::to_string(::getpid()));
    fs::create_directories(dir / "levels");
    // A rock twenty units ahead of the boat, on open water.
    std::ofstream(dir / "levels" / "level1.json") << R"({"LevelTime": 60, "TargetFishCollection": 5,
      "boat": {"position": [0, -60], "heading": 0},
      "water": [{"center": [0, -5, 0], "size": [300, 10, 300]}], "spots": [[60, 60]],
      "finish": {"position": [0, 100]}, "obstacles": [{"kind": "rock", "position": [0, -40], "size": 5}]})";
    // The last argument replaces a value already set in the environment, so the test's own level
    // is used.
    setenv("TRAWLER_DATA_DIR", dir.c_str(), 1);
    engine::EngineOptions o;
    // Keeps the preferences off the disk, so no earlier run can influence this one.
    o.prefsInMemory = true;
    o.seed = 1;
    eng = std::make_unique<engine::Engine>(std::move(o));
    trawler::registerLevelScenes(eng->world());
  }
  void TearDown() override {
    // The engine goes first, while its data directory and the variable that names it still exist.
    eng.reset();
    unsetenv("TRAWLER_DATA_DIR");
    fs::remove_all(dir);
  }
  // Advances by the engine's fixed step, not by real time; 60 calls make one second, which the
  // loops below count on.
  void frame() { eng->frame(eng->fixedFrameDelta()); }
  // Returns copies, so a list taken earlier can still be compared after more frames have run.
  std::vector<engine::AudioSystem::OneShot> sounds(const std::string& clip) const {
    std::vector<engine::AudioSystem::OneShot> out;
    for (const auto& s : eng->audio().oneShots())
      if (s.clip == clip) out.push_back(s);
    return out;
  }

  fs::path dir;
  std::unique_ptr<engine::Engine> eng;
};

}  // namespace

TEST_F(LevelCrash, TheBlastSoundsAtTheImpactAndTheGameOverTwoAndAHalfSecondsLater) {
  ASSERT_TRUE(eng->world().loadSceneNow("Level1"));
  // Full ahead on the throttle lever's axis, as a player holds it.
  eng->input().setAxisSource("Vertical", "player", 1.0f);
  trawler::GameManager* game = nullptr;
  // Gives the boat at most 600 frames, ten seconds, to reach the rock. The manager is looked up
  // again after each frame, and a null one just lets the loop go on.
  for (int i = 0; i < 10 * 60; ++i) {
    frame();
    game = trawler::GameManager::Instance(eng->world());
    if (game && game->isGameOver) break;
  }
  ASSERT_TRUE(game && game->isGameOver) << "the boat never reached the rock";
  // Read right after the frame that ended the game, so it can differ from the blast's own time by
  // a frame.
  const double impact = eng->world().clock().preciseUnscaledTime();

  trawler::InGameUI* ui = trawler::InGameUI::instance(eng->world()).get();
  ASSERT_NE(ui, nullptr);
  EXPECT_TRUE(ui->LF_PopUp->activeInHierarchy());
  EXPECT_FALSE(ui->LC_PopUp->activeInHierarchy());
  EXPECT_EQ(trawler::GlobalVariables::of(eng->world()).mCameraMode, trawler::e_CAMERA_MODE::CrashView);
  trawler::CameraSmoothFollowWithRotation* camera =
      trawler::CameraSmoothFollowWithRotation::Instance(eng->world());
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(camera->target.get(), nullptr);
  EXPECT_EQ(camera->target->object().name(), "LevelFailedCameraView");

  const std::vector<engine::AudioSystem::OneShot> blast = sounds("blast");
  ASSERT_EQ(blast.size(), 1u);
  // The tolerance is a frame and a half, 0.025 seconds: one frame of slip passes, two do not.
  EXPECT_NEAR(blast[0].time, impact, 1.5 / 60);
  EXPECT_TRUE(sounds("gameover").empty());  // not yet

  // 180 frames are three seconds, half a second more than the delay, so the second sound must have
  // played by then.
  for (int i = 0; i < 3 * 60; ++i) frame();
  const std::vector<engine::AudioSystem::OneShot> over = sounds("gameover");
  ASSERT_EQ(over.size(), 1u);
  // Measured from the blast's recorded time, so the gap must lie between 2.475 and 2.525 seconds.
  EXPECT_NEAR(over[0].time - blast[0].time, 2.5, 1.5 / 60);
  EXPECT_EQ(sounds("blast").size(), 1u);  // one crash, one blast
}
