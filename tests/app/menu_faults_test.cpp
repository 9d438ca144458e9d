// Faults a player met on the menu screens, each played through the real program: the feature toggle under
// the menus' backgrounds, an open feature bar over the level buttons, the host switches under the browse
// arrow, a wheel prize lost when the menu is entered again, and the back key on the level selection.
#include <string>

#include "tests/app/program_run.h"

namespace trawler::test {
namespace {

class MenuFaults : public ProgramTest {};

TEST_F(MenuFaults, TheFeatureToggleTakesItsTapOnTheMenu) {
  // The sign-in opens by itself at the first menu of a run; it is closed first.
  ProgramRun r = run("frames 1\nclick 关闭签到\nclick 福利\nactive 主页\n", "--scene Menu");
  ASSERT_TRUE(r.clean()) << r.faults();
  EXPECT_TRUE(r.active("主页"));
}

TEST_F(MenuFaults, AFeatureBarLeftOpenCanBeClosedAndCoversNoLevel) {
  ProgramRun r =
      run("frames 1\nclick 关闭签到\nwait 2.5\n"
          "click 福利\nclick BTN_PLAY\nwait 2\n"  // opened on the boat selection, then on to the levels
          "active 主页\nclick 福利\nactive 主页\nclick 福利\nclick LevelButton1\nwait 2\n",
          "--scene Menu");
  ASSERT_TRUE(r.clean()) << r.faults();
  const std::vector<nlohmann::json> answers = r.all("active");
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0]["value"], true) << "the bar comes along open";
  EXPECT_EQ(answers[1]["value"], false) << "and closes there";
  const std::vector<std::string> scenes = r.scenes();
  EXPECT_EQ(scenes.back(), "Level1") << "level 1 took its tap with the bar open";
}

TEST_F(MenuFaults, TheSwitchesTakeTheirTapsWhicheverBoatIsOnShow) {
  ProgramRun r =
      run("click BTN_RIGHT_ARROW\nwait 0.5\ntext _shipnames\n"
          "click HWZhuXiao\nclick MoreGameManager\nclick PolicyManager\nwait 0.5\ntext _shipnames\n",
          "--scene Upgrade");
  ASSERT_TRUE(r.clean()) << r.faults();
  for (const char* method : {"CleanPackageData", "MoreGame", "Policy"})
    EXPECT_EQ(r.count("host", "method", method), 1) << method;
  const std::vector<nlohmann::json> names = r.all("text");
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[1]["value"], names[0]["value"]) << "the taps browsed no boat";
}

TEST_F(MenuFaults, AWheelPrizeWaitingToBeClaimedOutlivesTheMenuEnteredAgain) {
  ProgramRun r = run(
      "frames 1\nclick 关闭签到\nwait 2.5\n"
      "click 福利\nclick 幸运转盘\nclick 领取\nclick 关闭\n"  // on the boat selection: a spin, left turning
      "click BTN_BACK\nwait 3\n"                              // the menu again, then the boat selection again
      "wait 14\nactive Text金币\nclick 单倍领取\n",
      "--scene Menu");
  ASSERT_TRUE(r.clean()) << r.faults();
  const std::vector<std::string> scenes = r.scenes();
  ASSERT_EQ(std::count(scenes.begin(), scenes.end(), "Menu"), 2);
  EXPECT_TRUE(r.active("Text金币")) << "the claim came due after the menu was entered again";
  const std::vector<nlohmann::json> coins = r.all("pref");
  int paid = 0;
  for (const nlohmann::json& e : coins)
    if (e["key"] == "Coin") paid = e["value"].get<int>();
  EXPECT_GT(paid, 0) << "the prize went into the wallet";
}

struct BackKeyCase {
  const char* scene;
  std::vector<std::string> scenes;  // what the run loads, the start scene included, within half a second
};

TEST_F(MenuFaults, TheBackKeyGoesBackOnTheLevelSelectionAndNotOnTheMenu) {
  const BackKeyCase cases[] = {
      {"LevelSelection", {"LevelSelection", "Loading", "Upgrade"}},  // as its back button does
      {"Menu", {"Menu"}},  // inert; the menu passes on by itself at 1 s
  };
  for (const BackKeyCase& c : cases) {
    SCOPED_TRACE(c.scene);
    ProgramRun r = run("frames 1\nkey back\nwait 0.5\n", std::string("--scene ") + c.scene);
    ASSERT_TRUE(r.clean()) << r.faults();
    EXPECT_EQ(r.scenes(), c.scenes);
  }
}

}  // namespace
}  // namespace trawler::test
