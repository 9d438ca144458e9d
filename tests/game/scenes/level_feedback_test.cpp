// The level's feedback read from what the level publishes: the failed panel says why the level was lost, a
// crash throws a splash where it happened, and none of it draws from the game's random generator.
#include "game/scenes/level_feedback.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/runtime/engine.h"
#include "engine/ui/text.h"
#include "game/scenes/level_scene.h"
#include "tests/support/log_capture.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Loss {
  const char* name;
  std::function<void(json&)> change;
  const char* reason;
  bool splash;
};

const Loss kLosses[] = {
    {"time running out", [](json& l) { l["LevelTime"] = 2; }, trawler::LevelFeedback::timeReason(), false},
    {"a crash",
     [](json& l) {
       l["obstacles"] = json::array({{{"kind", "rock"}, {"position", l["boat"]["position"]}, {"size", 5}}});
     },
     trawler::LevelFeedback::crashReason(), true},
};

class LevelFeedbackTest : public ::testing::Test {
 protected:
  testing_support::LogCapture quiet;
  void TearDown() override {
    unsetenv("TRAWLER_DATA_DIR");
    if (!dir.empty()) fs::remove_all(dir);
  }
  std::unique_ptr<engine::Engine> start(const Loss& loss) {
    dir = fs::temp_directory_path() / ("trawler-feedback-" + std::to_string(::getpid()));
    fs::create_directories(dir / "levels");
    json level = json::parse(std::ifstream(fs::path(TRAWLER_SOURCE_DATA) / "levels" / "level1.json"));
    loss.change(level);
    std::ofstream(dir / "levels" / "level1.json") << level.dump();
    setenv("TRAWLER_DATA_DIR", dir.c_str(), 1);
    engine::EngineOptions o;
    o.prefsInMemory = true;
    o.seed = 1;
    auto eng = std::make_unique<engine::Engine>(std::move(o));
    trawler::registerLevelScenes(eng->world());
    return eng;
  }
  fs::path dir;
};

TEST_F(LevelFeedbackTest, TheFailedPanelSaysWhyAndACrashSplashes) {
  for (const Loss& loss : kLosses) {
    SCOPED_TRACE(loss.name);
    auto eng = start(loss);
    ASSERT_TRUE(eng->world().loadSceneNow("Level1"));
    bool splashed = false;
    for (int i = 0; i < 60 * 5; ++i) {
      eng->frame(1.0f / 60);
      splashed = splashed || eng->world().find("CrashSplash");
    }
    engine::SceneObject* reason = eng->world().find("LF_Reason");
    ASSERT_NE(reason, nullptr) << "the failed panel is not shown";
    EXPECT_EQ(reason->getComponent<engine::Text>()->text, loss.reason);
    EXPECT_EQ(splashed, loss.splash);
    eng.reset();
    TearDown();
  }
}

// The splash's drops are scattered by the feedback's own generator: the game's draws after a crash are the
// ones a run without the splash would make.
TEST_F(LevelFeedbackTest, ASplashLeavesTheGamesRandomDrawsAlone) {
  auto eng = start(kLosses[1]);
  ASSERT_TRUE(eng->world().loadSceneNow("Level1"));
  engine::SceneObject* feedback = eng->world().find("LevelFeedback");
  ASSERT_NE(feedback, nullptr);
  for (int i = 0; i < 2; ++i) eng->frame(1.0f / 60);
  engine::Random::seed(7);
  const float expected = engine::Random::value();
  engine::Random::seed(7);
  for (int i = 0; i < 3 && !eng->world().find("CrashSplash"); ++i) eng->frame(1.0f / 60);
  ASSERT_NE(eng->world().find("CrashSplash"), nullptr);
  EXPECT_EQ(engine::Random::value(), expected);
}

}  // namespace
