/*
 * Drives the level's HUD component by panel events and button names, then reads the panels, the
 * saved preferences, the clock and the active scene. Results come either through the boat's finish
 * rule, through a time-out, or by calling the win and fail handlers directly. Balances build on
 * the fixture's 1000 starting coins. Tests that watch a reload or a scene change register build()
 * as a scene first, so the fixture's pointers are renewed each time that scene is made.
 */
#include <gtest/gtest.h>

#include <optional>

#include "level_fixture.h"

using level_testing::LevelFixture;
using level_testing::LevelOptions;
using trawler::GlobalVariables;

namespace {

class InGameUITest : public LevelFixture {
 protected:
  // Writes the totals directly instead of hauling, so build() must have run: the shark net
  // instance is dereferenced without a check.
  void setCatch(int fish, int sharks = 0) {
    fishing->TotalFishCollection = fish;
    trawler::SharkCatchNet::instance(*world)->BigFishCount = sharks;
  }
  // The completion rule as the boat evaluates it at the finish, stopped.
  bool arriveStopped() { return trawler::BoatController::instance(*world)->TestLevelComplete(); }
  // Registers the level under a name and loads it, so reloads and scene changes can be observed.
  void loadAsScene(const char* name, const LevelOptions& o = {}) {
    // The options are captured by value because the builder runs again on every reload, long after
    // this call has returned. Each run goes through build(), which points ui, fishing and level at
    // the new objects.
    world->scenes().add(name, [this, o](engine::World&) { build(o); });
    // An empty scene is enough: nothing here moves on to the next one, so a test can still find
    // "Loading" active and read the hand-off name.
    world->scenes().add("Loading", [](engine::World&) {});
    ASSERT_TRUE(world->loadSceneNow(name));
  }
};

}  // namespace

TEST_F(InGameUITest, WinPaysCatchSharksAndSecondsLeft) {
  build();
  // The default level lasts 150 s, so 78 s of play leave 72 s, shown as 01:12.
  run(78.0f);  // 1:12 left
  setCatch(5, 2);
  ASSERT_TRUE(arriveStopped());
  EXPECT_TRUE(gm->isGameOver);
  EXPECT_TRUE(active(ui->LC_PopUp));
  // 5 kg at 1000 each, 2 sharks at 100 each and 72 seconds at 1 each: 5000 + 200 + 72 = 5272. With
  // the 1000 starting coins the balance becomes 6272.
  EXPECT_EQ(ui->CollectedCoinsINLEVEL, 5272);
  EXPECT_EQ(ui->LC_Distance->text, "72");
  EXPECT_EQ(ui->LC_Coins->text, "200");
  EXPECT_EQ(ui->LC_FISHCOINS->text, "5000");
  EXPECT_EQ(ui->LC_CollectedCoinsINLevel->text, "5272");
  EXPECT_EQ(gm->totalCoins, 6272);
  EXPECT_EQ(prefs->getInt("totalCoins"), 6272);
  ASSERT_EQ(events->count("level"), 1);
  const engine::GameEvent end = events->last("level");
  EXPECT_EQ(end.text("outcome"), "won");
  EXPECT_EQ(end.number("catch"), 5);
  EXPECT_EQ(end.number("sharks"), 2);
  EXPECT_EQ(end.number("payout"), 5272);
  EXPECT_EQ(end.number("balance"), 6272);
  // The clock stays frozen at the time paid out.
  run(5.0f);
  // A clock still running would show 01:07 after these five seconds.
  EXPECT_EQ(ui->Time_text->text, "时间 01:12");
  EXPECT_FALSE(arriveStopped());  // once only
  EXPECT_EQ(prefs->getInt("totalCoins"), 6272);
}

TEST_F(InGameUITest, TheCompletePanelPlaysTheGameOverSound) {
  // Without the audio option oneShots() is empty whatever the game plays, so this test has to ask
  // for it.
  build({.audio = true});
  setCatch(5);
  ASSERT_TRUE(arriveStopped());
  EXPECT_EQ(oneShots(), std::vector<std::string>{"gameOver"});
}

TEST_F(InGameUITest, ArrivingOneKilogramShortKeepsTheLevelRunning) {
  build({.target = 5});
  setCatch(4);
  EXPECT_FALSE(arriveStopped());
  EXPECT_FALSE(gm->isGameOver);
  EXPECT_FALSE(active(ui->LC_PopUp));
  // The refused arrival must not stop the clock: one second on, 150 s has become 149 s.
  run(1.0f);
  EXPECT_EQ(ui->Time_text->text, "时间 02:29");
}

// A lost level pays 500 per kilogram: 3 kg give 1500, and 2 kg with 3 sharks still give only 1000.
struct FailCase {
  int fish;
  int sharks;
  int coins;
};

class FailPayout : public LevelFixture, public ::testing::WithParamInterface<FailCase> {};

TEST_P(FailPayout, PaysHalfAThousandPerKilogramAndNothingForSharksOrTime) {
  const FailCase& c = GetParam();
  // Three seconds of level time, so the four seconds run below go past the time-out without a long
  // simulation.
  build({.levelTime = 3});
  fishing->TotalFishCollection = c.fish;
  trawler::SharkCatchNet::instance(*world)->BigFishCount = c.sharks;
  // Level and unlocked count are equal, the state in which a win would raise both; the checks at
  // the end show that a loss moves neither.
  GlobalVariables::of(*world).iCurrentLevel = 4;
  prefs->setInt("UnloackedLevelsCount", 4);
  run(4.0f);  // time-out
  EXPECT_TRUE(active(ui->LF_PopUp));
  EXPECT_FALSE(active(ui->LC_PopUp));
  EXPECT_EQ(ui->LF_Coins->text, std::to_string(c.coins));
  EXPECT_EQ(ui->LF_CollectedCoinsINLevel->text, std::to_string(c.coins));
  EXPECT_EQ(prefs->getInt("totalCoins"), 1000 + c.coins);
  EXPECT_EQ(GlobalVariables::of(*world).iCurrentLevel, 4);
  EXPECT_EQ(prefs->getInt("UnloackedLevelsCount"), 4);
}

INSTANTIATE_TEST_SUITE_P(Catches, FailPayout,
                         ::testing::Values(FailCase{3, 0, 1500}, FailCase{0, 0, 0}, FailCase{2, 3, 1000}));

struct UnlockCase {
  const char* name;
  int level;
  std::optional<int> unlocked;  // stored before the win; none: the key is absent
  int nextLevel;
  int unlockedAfter;
};

class Unlocking : public LevelFixture, public ::testing::WithParamInterface<UnlockCase> {};

// The win handler is called directly, so neither quota nor arrival matters. The count rises by one
// at most, even when the level played is far ahead of it: level 5 with 1 stored gives 2, not 6.
// Replaying level 1 with 4 stored leaves 4, and level 11 leads back to level 1.
TEST_P(Unlocking, AWinAdvancesTheLevelAndUnlocksAtMostOneMore) {
  const UnlockCase& c = GetParam();
  build();
  GlobalVariables::of(*world).iCurrentLevel = c.level;
  if (c.unlocked) prefs->setInt("UnloackedLevelsCount", *c.unlocked);
  ui->OnLevelComplete();
  EXPECT_EQ(GlobalVariables::of(*world).iCurrentLevel, c.nextLevel);
  EXPECT_EQ(prefs->getInt("UnloackedLevelsCount"), c.unlockedAfter);
}

INSTANTIATE_TEST_SUITE_P(Rules, Unlocking,
                         ::testing::Values(UnlockCase{"Level3With3UnlocksThe4th", 3, 3, 4, 4},
                                           UnlockCase{"ReplayingLevel1ChangesNothing", 1, 4, 2, 4},
                                           UnlockCase{"Level5With1RaisesItTo2Only", 5, 1, 6, 2},
                                           UnlockCase{"Level11WrapsTo1AndKeepsTheCount", 11, 11, 1, 11},
                                           UnlockCase{"AbsentCountStartsAt0", 1, std::nullopt, 2, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(InGameUITest, PauseStopsGameTimeAndCloseResumesIt) {
  build();
  run(1.0f);
  ui->OnClick("Pause");
  EXPECT_TRUE(active(ui->PausePopUp));
  EXPECT_EQ(world->clock().timeScale(), 0.0f);
  const float t = now();
  // These frames still pass in real time, but at scale 0 they add nothing to game time, hence the
  // exact comparison.
  run(3.0f);
  EXPECT_EQ(now(), t);
  ui->OnClick("pClose");
  EXPECT_FALSE(active(ui->PausePopUp));
  EXPECT_EQ(world->clock().timeScale(), 1.0f);
}

TEST_F(InGameUITest, PauseIsAcceptedAfterAResultPanelAndCloseOnlyHidesIt) {
  build();
  ui->OnLevelFail();
  ui->OnClick("Pause");
  EXPECT_TRUE(active(ui->PausePopUp));
  ui->OnClick("pClose");
  EXPECT_FALSE(active(ui->PausePopUp));
  EXPECT_TRUE(active(ui->LF_PopUp));
  EXPECT_EQ(world->clock().timeScale(), 1.0f);
}

TEST_F(InGameUITest, RetryFromThePauseRestoresTimeAndReloadsTheLevel) {
  loadAsScene("Level3");
  run(10.0f);
  // Held by reference rather than by address: the new manager may well be made where the old one was.
  engine::Ref<trawler::LevelManager> first = trawler::LevelManager::instance(*world);
  ASSERT_TRUE(first);
  ui->OnClick("Pause");
  ui->OnClick("pRetry");
  EXPECT_EQ(world->clock().timeScale(), 1.0f);
  frames(2);
  EXPECT_EQ(world->activeScene().name, "Level3");
  ASSERT_NE(trawler::LevelManager::instance(*world).get(), nullptr);
  // The handle turns false once its object is gone, which proves a real reload rather than a reset
  // of the old manager.
  EXPECT_FALSE(first) << "the level was not made again";
  // The full 150 s again; the ten seconds played before the retry do not carry over.
  EXPECT_EQ(ui->Time_text->text, "时间 02:30");
  run(1.0f);
  EXPECT_EQ(ui->Time_text->text, "时间 02:29");
}

TEST_F(InGameUITest, RetryAfterFailingClearsGameOverAndStartsAfresh) {
  loadAsScene("Level2");
  fishing->TotalFishCollection = 3;
  // Failing with 3 kg pays 1500, which makes the saved balance 1000 + 1500 = 2500 before the
  // reload.
  ui->OnLevelFail();
  gm->isGameOver = true;
  ui->OnClick("Pause");  // the retry behind the pause panel still gives a running level
  ui->OnClick("LF_Retry");
  EXPECT_FALSE(gm->isGameOver);
  EXPECT_EQ(world->clock().timeScale(), 1.0f);
  frames(2);
  EXPECT_EQ(world->activeScene().name, "Level2");
  // build() has reassigned this pointer during the reload, so the zero is read from the new
  // component.
  EXPECT_EQ(fishing->TotalFishCollection, 0);
  EXPECT_EQ(prefs->getInt("totalCoins"), 2500);  // the saved coins stay
}

struct LeaveCase {
  const char* button;
  const char* handOff;
};

class Leaving : public InGameUITest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(Leaving, GoesThroughTheLoadingScene) {
  const LeaveCase& c = GetParam();
  loadAsScene("Level1");
  // Pausing sets the time scale to 0, so the final check shows that each button restores it before
  // leaving.
  ui->OnClick("Pause");
  gm->isGameOver = true;
  ui->OnClick(c.button);
  frames(1);
  EXPECT_EQ(world->activeScene().name, "Loading");
  EXPECT_EQ(GlobalVariables::of(*world).sSceneToBeLoaded, c.handOff);
  EXPECT_EQ(world->clock().timeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Buttons, Leaving,
                         ::testing::Values(LeaveCase{"pHome", "Menu"}, LeaveCase{"LC_Next", "Upgrade"},
                                           LeaveCase{"LC_Close", "Menu"}, LeaveCase{"LF_Close", "Menu"}),
                         [](const auto& p) { return std::string(p.param.button); });

TEST_F(InGameUITest, OtherNamesDoNothing) {
  loadAsScene("Level1", {.audio = true});
  // Names are matched exactly, including case: "pause" and "LC_next" are not "Pause" and
  // "LC_Next".
  for (const char* name : {"pSound", "pause", "PAUSE", "LC_next", "", "Retry"}) ui->OnClick(name);
  frames(1);
  EXPECT_EQ(world->activeScene().name, "Level1");
  EXPECT_EQ(world->clock().timeScale(), 1.0f);
  EXPECT_FALSE(active(ui->PausePopUp));
  EXPECT_TRUE(oneShots().empty());
  // A known name at the end shows that sounds are being recorded, so the empty list above means
  // silence and not a missing audio service.
  ui->OnClick("Horn");
  EXPECT_EQ(oneShots(), std::vector<std::string>{"horn"});
}

TEST_F(InGameUITest, ButtonsDispatchByTheirOwnNameAndTheAnchorButtonsSetTheFlag) {
  build();
  // Goes by message name, as a wired button does, so the handler's registration is tested along
  // with its effect.
  EXPECT_TRUE(ui->object().sendMessage("OnClick", engine::Value("Pause")));
  EXPECT_EQ(world->clock().timeScale(), 0.0f);
  // The clock is still stopped and no frame runs in between: the anchor flag has to change within
  // the call itself.
  EXPECT_TRUE(ui->object().sendMessage("AnchorDown"));
  EXPECT_TRUE(trawler::BoatController::instance(*world)->isAnchorDown);
  EXPECT_TRUE(ui->object().sendMessage("AnchorUp"));
  EXPECT_FALSE(trawler::BoatController::instance(*world)->isAnchorDown);
}
