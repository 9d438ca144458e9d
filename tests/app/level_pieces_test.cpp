// The pieces a level carries beyond its rules, each shown acting in a running level (headless, in this
// process, so the camera, the sounds and the drawing can be looked at): the camera views, the way pointer,
// the coin sound and sparkle, the merged scenery, the harbour music, the frame-rate readout, the swinging and
// turning scenery, and the controls help.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/runtime/engine.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_lookup.h"
#include "game/boat/boat_controller.h"
#include "game/boat/camera_smooth_follow_with_rotation.h"
#include "game/boat/camera_views.h"
#include "game/boat/rcc_car_camera.h"
#include "game/core/global_variables.h"
#include "game/level/combine_children.h"
#include "game/level/fishing_operation.h"
#include "game/level/in_game_ui.h"
#include "game/level/level_manager.h"
#include "game/scenes/level_parts.h"
#include "game/scenes/level_scene.h"
#include "tests/support/log_capture.h"

namespace fs = std::filesystem;
using trawler::GlobalVariables;

namespace {

// Spots at (0, -30) and (30, 0) north of the boat, the finish far north.
const char* kLevel = R"({"LevelTime": 200, "TargetFishCollection": 4,
  "boat": {"position": [0, -60], "heading": 0},
  "water": [{"center": [0, -5, 0], "size": [400, 10, 400]}], "spots": [[0, -30], [30, 0]],
  "finish": {"position": [0, 120]},
  "obstacles": [{"kind": "rock", "position": [40, -50], "size": 4}, {"kind": "rock", "position": [-40, -50], "size": 5},
                {"kind": "rock", "position": [-40, 20], "size": 3}, {"kind": "buoy", "position": [50, 40], "size": 1.5}],
  "scenery": [{"kind": "island", "position": [-120, 40]}, {"kind": "lighthouse", "position": [30, 130]},
              {"kind": "tree", "position": [-118, 46]}, {"kind": "figure", "position": [12, 128]}]})";

class LevelPieces : public ::testing::Test {
 protected:
  testing_support::LogCapture quiet;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("trawler-pieces-" + std::to_string(::getpid()));
    fs::create_directories(dir / "levels");
    std::ofstream(dir / "levels" / "level1.json") << kLevel;
    setenv("TRAWLER_DATA_DIR", dir.c_str(), 1);
  }
  // `handOff`: the scene hand-off as the screen before left it.
  void start(bool showFps = false, const std::string& handOff = "GameUI") {
    engine::EngineOptions o;
    o.prefsInMemory = true;
    o.seed = 1;
    o.settings.values.showFps = showFps;
    eng = std::make_unique<engine::Engine>(std::move(o));
    trawler::registerLevelScenes(eng->world());
    GlobalVariables::of(eng->world()).sSceneToBeLoaded = handOff;
    ASSERT_TRUE(eng->world().loadSceneNow("Level1"));
  }
  void TearDown() override {
    eng.reset();
    unsetenv("TRAWLER_DATA_DIR");
    fs::remove_all(dir);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) eng->frame(eng->fixedFrameDelta());
  }
  // A finger's tap on the named element, as a player makes it.
  void tap(const std::string& name) {
    engine::SceneObject* o = engine::findUiElement(eng->world(), name);
    ASSERT_NE(o, nullptr) << name;
    const glm::vec2 at = *engine::uiCentre(*o);
    eng->input().pointerDown(0, at.x, at.y);
    frames(1);
    eng->input().pointerUp(0, at.x, at.y);
    frames(1);
  }
  engine::SceneObject& named(const std::string& name) {
    engine::SceneObject* o = eng->world().findAny(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  engine::Transform& camera() { return eng->world().findWithTag("MainCamera")->transform(); }
  int sounds(const std::string& clip) const {
    int n = 0;
    for (const auto& s : eng->audio().oneShots()) n += s.clip == clip;
    return n;
  }

  fs::path dir;
  std::unique_ptr<engine::Engine> eng;
};

// The flat angle in degrees between the object's forward axis and the way to `target`.
double bearingError(const engine::Transform& t, const glm::vec3& target) {
  const glm::vec3 f = t.forward();
  const glm::vec3 d = target - t.position();
  const double a = std::atan2(f.x, f.z) - std::atan2(d.x, d.z);
  return std::abs(std::remainder(a, 2.0 * 3.14159265358979)) * 180.0 / 3.14159265358979;
}

}  // namespace

TEST_F(LevelPieces, TheViewButtonStepsTheCameraThroughTheBoatsViewsAndTheChaseCamera) {
  start();
  frames(30);
  engine::SceneObject& main = *eng->world().findWithTag("MainCamera");
  auto* follow = main.getComponent<trawler::CameraSmoothFollowWithRotation>();
  auto* chase = main.getComponent<trawler::RCCCarCamera>();
  const engine::Transform& boat = trawler::BoatController::instance(eng->world())->transform();
  ASSERT_EQ(follow->target->object().name(), "View");
  struct Step {
    const char* target;  // the view point the camera goes to; empty: the chase camera
    float within;        // how near the camera comes to it
  };
  const Step steps[] = {
      {"DriverView", 1.5f}, {"TrainFrontView", 0.01f}, {"BridgeView", 0.01f}, {"DoorView", 11.5f}, {"", 0.0f},
      {"View", 31.0f}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.target);
    tap("CameraView");
    frames(90);
    if (*s.target == '\0') {
      EXPECT_TRUE(chase->enabled());
      EXPECT_FALSE(follow->enabled());
      EXPECT_EQ(chase->playerCar.get(), &boat);
      // Behind the boat, at the distance its length asks for.
      EXPECT_GT(glm::distance(camera().position(), boat.position()), 5.0f);
      continue;
    }
    EXPECT_FALSE(chase->enabled());
    ASSERT_TRUE(follow->enabled());
    ASSERT_NE(follow->target.get(), nullptr);
    EXPECT_EQ(follow->target->object().name(), s.target);
    EXPECT_EQ(follow->target->parent(), &boat) << "the view point of the boat in play";
    EXPECT_LE(glm::distance(camera().position(), follow->target->position()), s.within);
  }
}

TEST_F(LevelPieces, TheChaseCameraGivesWayToTheCrashView) {
  start();
  frames(10);
  for (int i = 0; i < 5; ++i) tap("CameraView");  // to the chase camera
  engine::SceneObject& main = *eng->world().findWithTag("MainCamera");
  ASSERT_TRUE(main.getComponent<trawler::RCCCarCamera>()->enabled());
  GlobalVariables::of(eng->world()).mCameraMode = trawler::e_CAMERA_MODE::CrashView;  // as the crash sets it
  frames(1);
  EXPECT_FALSE(main.getComponent<trawler::RCCCarCamera>()->enabled());
  EXPECT_TRUE(main.getComponent<trawler::CameraSmoothFollowWithRotation>()->enabled());
}

TEST_F(LevelPieces, ThePointerTurnsToTheNearestOpenSpotThenToTheFinish) {
  start();
  frames(2);
  const engine::Transform& pointer = named("Pointer").transform();
  engine::SceneObject& nearSpot = named("FishingSpot1");
  engine::SceneObject& farSpot = named("FishingSpot2");
  EXPECT_LT(bearingError(pointer, nearSpot.transform().position()), 1.0);
  // The near spot taken, the pointer turns to the other one.
  eng->world().destroy(nearSpot);
  frames(2);
  EXPECT_LT(bearingError(pointer, farSpot.transform().position()), 1.0);
  // The quota on board: to the finish, though a spot is still open.
  trawler::Fishing_Operation::instance(eng->world())->TotalFishCollection = 4;
  frames(1);
  EXPECT_LT(bearingError(pointer, named("EndStation").transform().position()), 1.0);
}

TEST_F(LevelPieces, ALandedCatchSoundsTheCoinAndPlaysTheBoatsSparkleWhichIsKeptForTheNext) {
  start();
  frames(2);
  engine::SceneObject& sparkle = named("CoinSparkle");
  EXPECT_FALSE(sparkle.activeSelf());
  auto* fishing = trawler::Fishing_Operation::instance(eng->world()).get();
  for (int catchNo = 1; catchNo <= 2; ++catchNo) {
    SCOPED_TRACE(catchNo);
    fishing->DelayFishing();  // the catch lands, as five seconds after the haul began
    frames(1);
    EXPECT_EQ(sounds("coin"), catchNo);
    EXPECT_TRUE(sparkle.activeSelf());
    frames(3 * 60);
    EXPECT_FALSE(sparkle.activeSelf()) << "spent, it is put away";
    EXPECT_EQ(eng->world().findAny("CoinSparkle"), &sparkle) << "and kept, not destroyed";
  }
}

TEST_F(LevelPieces, MergedSceneryDrawsTheSameTrianglesWithFewerDrawCalls) {
  // What the frame would draw, per material: triangles and the world box they fill.
  struct Drawn {
    std::size_t triangles = 0;
    engine::Bounds box{glm::vec3(1e9f), glm::vec3(-1e9f)};
  };
  auto drawn = [&](std::size_t& calls) {
    std::map<std::string, Drawn, std::less<>> out;
    const engine::RenderList& list = eng->renderer().renderList();
    calls = 0;
    for (const engine::RenderItem& item : list.items()) {
      // Only what the merge is about: the still parts, then what they were merged into.
      const engine::Transform* parent = item.renderer->object().transform().parent();
      if (!parent || parent->object().name() != trawler::kStaticSceneryName) continue;
      const std::string material(item.renderer->materialName(0));
      ++calls;
      Drawn& d = out[material];
      d.triangles += item.mesh->triangleCount();
      d.box.min = glm::min(d.box.min, item.worldBounds.min);
      d.box.max = glm::max(d.box.max, item.worldBounds.max);
    }
    return out;
  };
  start();
  eng->setRenderer(std::make_unique<engine::NullRenderer>(eng->world(), true));
  engine::SceneObject& still = named(std::string(trawler::kStaticSceneryName));
  auto* merge = still.getComponent<trawler::CombineChildren>();
  ASSERT_NE(merge, nullptr);
  merge->setEnabled(false);  // the parts as they were built
  frames(1);
  std::size_t before = 0;
  const auto apart = drawn(before);
  merge->setEnabled(true);  // its start merges them
  frames(2);
  std::size_t after = 0;
  const auto merged = drawn(after);
  ASSERT_FALSE(apart.empty());
  EXPECT_LT(after, before);
  EXPECT_EQ(after, merged.size()) << "one draw per material";
  ASSERT_EQ(merged.size(), apart.size());
  for (const auto& [material, d] : apart) {
    SCOPED_TRACE(material);
    ASSERT_TRUE(merged.contains(material));
    EXPECT_EQ(merged.at(material).triangles, d.triangles);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(merged.at(material).box.min[axis], d.box.min[axis], 0.05f);
      EXPECT_NEAR(merged.at(material).box.max[axis], d.box.max[axis], 0.05f);
    }
  }
  // What moves stays out of it: the waving figure and the turning beacon keep their own parts.
  EXPECT_NE(eng->world().findAny("Beacon")->transform().parent()->object().name(),
            trawler::kStaticSceneryName);
}

TEST_F(LevelPieces, TheHarbourMusicFadesWithTheDistanceToTheCamera) {
  start();
  frames(2);
  engine::SceneObject& radio = named("HarbourMusic");
  auto* music = radio.getComponent<engine::AudioSource>();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->isPlaying());
  const float far = glm::distance(radio.transform().position(), camera().position());
  ASSERT_GT(far, 100.0f);
  EXPECT_NEAR(music->volume(), 50.0f / far, 1e-3f);
  // Hold the camera where it is put.
  GlobalVariables::of(eng->world()).mCameraMode = trawler::e_CAMERA_MODE::InitialView;
  camera().setPosition(radio.transform().position() + glm::vec3(0.0f, 0.0f, 25.0f));
  frames(1);
  EXPECT_GE(music->volume(), 1.0f);
}

TEST_F(LevelPieces, TheFrameRateReadoutIsOffUntilFOrTheSettingShowsIt) {
  start();
  frames(2);
  engine::SceneObject& label = named("FPS_text");
  EXPECT_FALSE(label.activeSelf());
  eng->input().tapKey(engine::Key::F);
  frames(40);
  EXPECT_TRUE(label.activeSelf());
  EXPECT_EQ(label.getComponent<engine::Text>()->text, "FPS 60");
  eng->input().tapKey(engine::Key::F);
  frames(2);
  EXPECT_FALSE(label.activeSelf());

  eng.reset();
  start(/*showFps=*/true);
  frames(2);
  EXPECT_TRUE(named("FPS_text").activeSelf());
}

TEST_F(LevelPieces, TheMooredDinghySwingsAndTheBeaconTurns) {
  start();
  frames(2);
  const glm::vec3 dinghy = named("MooredDinghy").transform().position();
  const glm::quat beacon = named("Beacon").transform().rotation();
  frames(120);
  EXPECT_GT(glm::distance(named("MooredDinghy").transform().position(), dinghy), 0.3f);
  EXPECT_LT(std::abs(glm::dot(named("Beacon").transform().rotation(), beacon)), 0.99f);
}

TEST_F(LevelPieces, TheHelpGreetsAPlayersFirstLevelPausedAndOpensFromThePausePanel) {
  start(false, "Level1");  // arriving through the loading screen
  frames(2);
  engine::SceneObject& help = named("HelpPanel");
  EXPECT_TRUE(help.activeSelf());
  EXPECT_EQ(eng->world().clock().timeScale(), 0.0f);
  EXPECT_EQ(eng->prefs().getInt("ControlsHelpShown"), 1);
  tap("Help_Close");
  frames(1);
  EXPECT_FALSE(help.activeSelf());
  EXPECT_EQ(eng->world().clock().timeScale(), 1.0f);

  // Once only: the next start of a level shows nothing by itself.
  ASSERT_TRUE(eng->world().loadSceneNow("Level1"));
  frames(2);
  EXPECT_FALSE(named("HelpPanel").activeSelf());
  EXPECT_EQ(eng->world().clock().timeScale(), 1.0f);

  // From the pause panel, over it; the back key closes it, and the next press resumes.
  tap("Pause");
  tap("Help");
  EXPECT_TRUE(named("HelpPanel").activeInHierarchy());
  eng->input().backKey();
  frames(2);
  EXPECT_FALSE(named("HelpPanel").activeSelf());
  EXPECT_TRUE(named("PausePopUp").activeSelf());
  EXPECT_EQ(eng->world().clock().timeScale(), 0.0f);
  eng->input().backKey();
  frames(2);
  EXPECT_FALSE(named("PausePopUp").activeSelf());
  EXPECT_EQ(eng->world().clock().timeScale(), 1.0f);
}
