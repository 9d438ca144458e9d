// The splash, consent and home screens at the start of a run, over small scenes of their own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "game/core/pref_keys.h"
#include "game/host/home_src.h"
#include "game/host/splansh2024.h"
#include "game/host/vivo_start.h"
#include "tests/support/log_capture.h"

namespace trawler {
namespace {

// The constructor registers small scenes and records each load; a test then loads a scene and
// steps frames. The world is declared last, so it is destroyed before the preference store and the
// scene list it refers to.
class SplashAndConsent : public ::testing::Test {
 protected:
  SplashAndConsent() {
    world.services().prefs = prefs.get();
    world.onSceneLoaded([this](const engine::SceneInfo& s) { scenes.push_back(s.name); });
    // Registration order is the build index: Start 0, Policy 1, Menu 2. Agreeing loads index 2, so
    // a scene added ahead of Menu would change where it leads.
    engine::SceneRegistry& r = world.scenes();
    r.add("Start",
          [](engine::World& w) { w.createObject("VivoStart").addComponent<VivoStart>().m_index = 0; });
    r.add("Policy", [](engine::World& w) {
      engine::SceneObject& splash = w.createObject("Splansh2024");
      splash.addComponent<Splansh2024>();
      engine::SceneObject& notice = w.createObject("policy", &splash);
      notice.setActive(false);
      w.createObject("VivoStart", &notice).addComponent<VivoStart>().m_index = 1;
    });
    r.add("Menu", {});
    r.add("Home", [](engine::World& w) { w.createObject("开始游戏").addComponent<homeSrc>(); });
    r.add("1", {});
    r.add("5", {});
  }
  ~SplashAndConsent() override { world.clear(); }

  void run(float seconds) {
    // Rounded to the nearest frame, so 1.95 s is 117 frames and 0.1 s is 6; plain truncation could
    // lose a frame to float error.
    for (int i = 0, n = static_cast<int>(seconds * 60.0f + 0.5f); i < n; ++i) world.frame(1.0f / 60.0f);
  }
  bool noticeShown() {
    // findAny also finds inactive objects. The notice lies under the splash, so activeInHierarchy
    // asks that both be on.
    engine::SceneObject* notice = world.findAny("policy");
    return notice && notice->activeInHierarchy();
  }

  testing_support::LogCapture captured;  // on again afterwards: the splash switches it off
  std::vector<std::string>& journal = captured.lines;
  std::vector<std::string> scenes;
  std::unique_ptr<engine::PreferenceStore> prefs = engine::PreferenceStore::inMemory();
  engine::World world;
};

TEST_F(SplashAndConsent, TheFirstScreenOpensThePolicySceneAfterTwoSeconds) {
  ASSERT_TRUE(world.loadSceneNow("Start"));
  run(1.95f);
  EXPECT_EQ(world.activeScene().name, "Start");
  run(0.1f);
  EXPECT_EQ(world.activeScene().name, "Policy");
}

TEST_F(SplashAndConsent, ThePolicyScenesOwnConsentNeverMovesOnByItself) {
  ASSERT_TRUE(world.loadSceneNow("Policy"));
  // The notice comes up after three seconds, so by the end its consent has been active for longer
  // than the two seconds after which the first screen moves on.
  run(6.0f);
  EXPECT_EQ(scenes, std::vector<std::string>{"Policy"});
}

TEST_F(SplashAndConsent, TheNoticeShowsThreeSecondsAfterTheSplashStartsAndTheLogGoesOff) {
  ASSERT_TRUE(world.loadSceneNow("Policy"));
  run(1.0f / 60.0f);
  EXPECT_FALSE(engine::Log::enabled());
  run(2.9f);
  EXPECT_FALSE(noticeShown());
  run(0.15f);
  EXPECT_TRUE(noticeShown());
  EXPECT_TRUE(Splansh2024::isNoFirst(world));
  EXPECT_TRUE(journal.empty());  // not even the splash's own lines
}

TEST_F(SplashAndConsent, SeenASecondTimeInAProcessTheSplashHidesAtOnceAndTheNoticeNeverShows) {
  ASSERT_TRUE(world.loadSceneNow("Policy"));
  run(3.2f);
  ASSERT_TRUE(noticeShown());
  ASSERT_TRUE(world.loadScene("Policy"));
  // Two frames are enough for the requested load and for the new splash to hide itself.
  run(1.0f / 30.0f);
  EXPECT_FALSE(world.findAny("Splansh2024")->activeSelf());
  run(4.0f);
  EXPECT_FALSE(noticeShown());
}

TEST_F(SplashAndConsent, AgreeingLoadsBuildIndexTwoAndNothingIsLoggedAfterwards) {
  ASSERT_TRUE(world.loadSceneNow("Start"));
  VivoStart& consent = *world.find("VivoStart")->getComponent<VivoStart>();
  // The whole exchange lasts about 0.2 s, well short of the first screen's two-second timer, so
  // the change of scene comes from Agree.
  consent.Refuse();
  run(0.1f);
  EXPECT_EQ(world.activeScene().name, "Start");
  consent.Agree();
  EXPECT_EQ(journal, std::vector<std::string>{"Agree: loading the main menu (build index 2)"});
  run(0.1f);
  EXPECT_EQ(world.activeScene().index, 2);
  EXPECT_EQ(world.activeScene().name, "Menu");
  engine::log("a line after the agreement");
  EXPECT_EQ(journal.size(), 1u);
}

TEST_F(SplashAndConsent, TheHomeStartButtonLoadsTheSceneNamedByTheStoredLevelPlusOne) {
  struct Case {
    bool stored;
    int level;
    const char* scene;
  };
  for (const Case c : {Case{false, 0, "1"}, Case{true, 4, "5"}}) {
    // Without a stored level the button opens "1"; a stored 4 opens 4 + 1 = "5". The unset case
    // must run first, as both share one store.
    if (c.stored) prefs->setInt(keys::Level, c.level);
    ASSERT_TRUE(world.loadSceneNow("Home"));
    world.find("开始游戏")->sendMessage("开始游戏");
    run(1.0f / 60.0f);
    EXPECT_EQ(world.activeScene().name, c.scene);
  }
}

}  // namespace
}  // namespace trawler
