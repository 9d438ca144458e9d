// The main menu: its one-second auto-advance, the delayed button dispatch, the press bounce, the light and
// the slide-ins.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/tween/tween_engine.h"
#include "game/core/global_variables.h"
#include "game/menus/menu_page_handler.h"
#include "menu_test_world.h"

namespace trawler::test {
namespace {

using MainMenu = MenuWorld;

// The wait is probed from both sides: 57 frames (0.95 s) leave the menu and the hand-off
// untouched, and 6 more (1.05 s) have the loading scene open.
TEST_F(MainMenu, WithoutInputItRequestsTheLoadingSceneForTheBoatSelectionOnceAfterOneSecond) {
  start("Menu");
  run(0.95f);
  EXPECT_EQ(world().activeScene().name, "Menu");
  EXPECT_EQ(GlobalVariables::of(world()).sSceneToBeLoaded, "GameUI");
  run(0.1f);
  EXPECT_EQ(world().activeScene().name, "Loading");
  EXPECT_EQ(GlobalVariables::of(world()).sSceneToBeLoaded, "Upgrade");
  run(3.0f);
  EXPECT_EQ(scenes, (std::vector<std::string>{"Menu", "Loading", "Upgrade"}));
  // One line in the journal after three further seconds: the advance goes by the play button's
  // name and does not repeat.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "BTN_PLAY"), 1);
}

// A menu that stays: with no loading scene registered its move on goes nowhere.
class LingeringMenu : public MenuWorld {
 protected:
  // Default settings, and true for registering only "Menu". The advance at one second then finds
  // nothing to load, so these tests can run past it.
  LingeringMenu() : MenuWorld({}, true) {}
  void SetUp() override {
    start("Menu");
    // This first frame counts towards the menu's time: a test body begins at 1/60 s, not at 0.
    frame();
  }
  MenuPageHandler& menu() { return *MenuPageHandler::Instance(world()); }
  engine::SceneObject& object(const std::string& name) { return *world().findAny(name); }
  long count(const std::string& line) const { return std::count(journal.begin(), journal.end(), line); }
};

TEST_F(LingeringMenu, AButtonActsOneSecondAfterItsPressAndTwoPressesActTwice) {
  // click taps the element's centre, which lies far to the side until the slide-in is over.
  run(3.2f);  // the settings button has slid in
  click("BTN_SETTING");
  click("BTN_SETTING");
  // Both presses are still waiting: 48 frames plus the 4 of the two clicks make 52, and a press
  // needs 60. The next 18 frames take the second press past its second as well.
  run(0.8f);
  EXPECT_FALSE(shown("SettingPage"));
  EXPECT_EQ(count("BTN_SETTING"), 0);
  run(0.3f);
  EXPECT_TRUE(shown("SettingPage"));
  EXPECT_EQ(count("BTN_SETTING"), 2);
}

TEST_F(LingeringMenu, SettingsThenBackLeavesTheSettingsPageHidden) {
  menu().OnClickComplete("BTN_SETTING");
  EXPECT_TRUE(shown("SettingPage"));
  run(0.6f);
  click("BTN_BACK_SETTINGS");
  run(1.1f);
  EXPECT_FALSE(shown("SettingPage"));
  EXPECT_EQ(count("Settings Back"), 1);
}

TEST_F(LingeringMenu, LikeRateUsMoreGamesAndUnknownNamesChangeNoState) {
  run(1.1f);  // past the auto-advance, which found no loading scene
  // Read after the advance has had its turn, so a change made by the advance is not blamed on the
  // buttons below.
  const std::string handOff = GlobalVariables::of(world()).sSceneToBeLoaded;
  // "btn_play" is here because names are matched by case: it must not act like "BTN_PLAY".
  for (const char* name : {"BTN_LIKE", "BTN_RATEUS", "BTN_MG", "btn_play", "Nothing"}) {
    menu().OnClickComplete(name);
    frame();
    EXPECT_FALSE(shown("SettingPage")) << name;
    EXPECT_EQ(GlobalVariables::of(world()).sSceneToBeLoaded, handOff) << name;
    EXPECT_EQ(world().activeScene().name, "Menu") << name;
  }
  EXPECT_EQ(count("BTN_RATEUS"), 1);
  EXPECT_EQ(count("MG Pressed"), 1);
}

// A bounce lasts between 0.3 and about 0.6 s: it is still running at the first check and gone at
// the last. The scale must end at exactly 1, or repeated presses would slowly change the button's
// size.
TEST_F(LingeringMenu, APressDuringTheBounceGivesNoSecondBounce) {
  engine::TweenEngine& tweens = engine().tweens();
  engine::SceneObject& play = object("BTN_PLAY");
  menu().OnButtonActiveEffect("BTN_PLAY");
  EXPECT_EQ(tweens.count(play), 1u);
  run(0.3f);
  const glm::vec3 midway = play.transform().localScale();
  menu().OnButtonActiveEffect("BTN_PLAY");
  EXPECT_EQ(tweens.count(play), 1u);
  frame();
  EXPECT_NE(play.transform().localScale(), glm::vec3(1.0f));
  EXPECT_NE(play.transform().localScale(), midway);  // it carried on, it did not start over
  run(0.3f);
  EXPECT_EQ(tweens.count(play), 0u);
  EXPECT_EQ(play.transform().localScale(), glm::vec3(1.0f));

  menu().OnButtonActiveEffect("NoSuchButton");  // nothing to bounce
  menu().OnButtonActiveEffect("BTN_PLAY");
  // Removes a bounce that has only just started, where the one above was left to run out.
  menu().OnRemoveTween(&play);
  EXPECT_EQ(tweens.count(play), 0u);
  menu().OnRemoveTween(&play);  // nothing left to remove
}

TEST_F(LingeringMenu, TheLightIsOnForOneSecondFromOneAndAHalfSeconds) {
  engine::Animator* light = component<engine::Animator>("playBG");
  ASSERT_NE(light, nullptr);
  struct Moment {
    float at;
    bool on;
  };
  // SetUp has already run one frame. Each step below then runs only the difference to its moment,
  // for example 1.6 - 1.4 = 0.2 s, and the moments sit a tenth of a second either side of each
  // switch.
  float now = 1.0f / 60.0f;
  for (const Moment m : {Moment{1.4f, false}, Moment{1.6f, true}, Moment{2.4f, true}, Moment{2.6f, false}}) {
    run(m.at - now);
    now = m.at;
    EXPECT_EQ(light->enabled(), m.on) << m.at << " s";
  }
}

TEST_F(LingeringMenu, TheLikeAndSettingsButtonsSlideInAfterTwoSeconds) {
  engine::Transform& like = object("BTN_LIKE").transform();
  engine::Transform& setting = object("BTN_SETTING").transform();
  // Just before the two seconds are up both buttons are still at their starting places, 1300 to
  // either side. At 3.1 s they have come to rest at 357, mirrored.
  run(1.9f);
  EXPECT_FLOAT_EQ(like.localPosition().x, -1300.0f);
  EXPECT_FLOAT_EQ(setting.localPosition().x, 1300.0f);
  run(1.2f);
  EXPECT_FLOAT_EQ(like.localPosition().x, -357.0f);
  EXPECT_FLOAT_EQ(setting.localPosition().x, 357.0f);
}

}  // namespace
}  // namespace trawler::test
