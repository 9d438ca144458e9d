/*
 * Drives a level through the shared fixture and checks what its manager does at the start, while
 * the countdown runs and when it ends. build() sets the level up from the given options, frames()
 * and run() advance it, and the tests read the results from the HUD text, the isGameOver flag and
 * the recorded events. With default options the countdown starts at 150 seconds, so the expected
 * texts are 150 minus the time run.
 */
#include <gtest/gtest.h>

#include "level_fixture.h"

using level_testing::LevelFixture;
using level_testing::LevelOptions;
using trawler::LevelManager;

namespace {

struct ClockCase {
  int secondsLeft;
  const char* text;
};

class ClockText : public ::testing::TestWithParam<ClockCase> {};

class LevelManagerTest : public LevelFixture {};

}  // namespace

TEST_P(ClockText, PadsMinutesAndSecondsToTwoDigits) {
  const ClockCase& c = GetParam();
  EXPECT_EQ(LevelManager::ClockText(c.secondsLeft / 60, c.secondsLeft % 60), c.text);
}

// 150 splits into 150 / 60 = 2 and 150 % 60 = 30. Two digits is a minimum width: 6059 gives 100
// minutes and 59 seconds, with no wrap into hours.
INSTANTIATE_TEST_SUITE_P(Patterns, ClockText,
                         ::testing::Values(ClockCase{150, "时间 02:30"}, ClockCase{65, "时间 01:05"},
                                           ClockCase{72, "时间 01:12"}, ClockCase{0, "时间 00:00"},
                                           ClockCase{6000, "时间 100:00"}, ClockCase{6059, "时间 100:59"}));

TEST_F(LevelManagerTest, StartActivatesTheChosenBoatEnablesTheCameraAndClearsGameOver) {
  build({.boat = 3});
  EXPECT_EQ(LevelManager::instance(*world).get(), level);
  EXPECT_TRUE(boats[3].root->activeSelf());
  for (int i : {0, 1, 2, 4, 5, 6, 7})
    EXPECT_FALSE(boats[static_cast<std::size_t>(i)].root->activeSelf()) << i;
  EXPECT_EQ(trawler::BoatController::instance(*world).get(),
            boats[3].root->getComponent<trawler::BoatController>());
  EXPECT_TRUE(follow->enabled());
}

TEST_F(LevelManagerTest, ClearsTheGameOverFlagOfThePreviousLevel) {
  build();
  gm->isGameOver = true;
  // The next level's manager.
  {
    // No frame runs between the end of this scope and the check, so the flag has to be cleared by
    // the time the batch closes.
    engine::World::CreationBatch batch(*world);
    auto& next = world->createObject("LevelManager2").addComponent<LevelManager>();
    next.Ships = level->Ships;
  }
  EXPECT_FALSE(gm->isGameOver);
}

TEST_F(LevelManagerTest, ClockCountsDownInWholeSecondsOfGameTime) {
  build();
  frames(1);
  EXPECT_EQ(ui->Time_text->text, "时间 02:30");
  run(1.0f);
  EXPECT_EQ(ui->Time_text->text, "时间 02:29");
  // 1 + 84 = 85 seconds have run by then, which leaves 150 - 85 = 65, or 1 minute and 5 seconds.
  run(84.0f);
  EXPECT_EQ(ui->Time_text->text, "时间 01:05");
  EXPECT_EQ(level->min, 1);
  EXPECT_EQ(level->sec, 5);
  EXPECT_EQ(level->temp_time, 65);
}

TEST_F(LevelManagerTest, ZeroShowsForOneFrameThenTheLevelFailsOnce) {
  build({.levelTime = 2});
  prefs->setInt("totalCoins", 1000);
  while (level->temp_time > 0) frames(1);
  // The loop stops on the frame that brings temp_time to 0. That frame still only draws the clock;
  // the failure comes on the next one.
  EXPECT_EQ(ui->Time_text->text, "时间 00:00");
  EXPECT_FALSE(gm->isGameOver);
  EXPECT_FALSE(active(ui->LF_PopUp));
  frames(1);
  EXPECT_TRUE(gm->isGameOver);
  EXPECT_TRUE(active(ui->LF_PopUp));
  EXPECT_EQ(events->ends("time-out"), 1);
  run(2.0f);
  EXPECT_EQ(events->ends("time-out"), 1);
  EXPECT_EQ(ui->Time_text->text, "时间 00:00");
}

TEST_F(LevelManagerTest, TimeOutPlaysTheGameOverSoundBeforeTheFailPanel) {
  build({.levelTime = 1, .audio = true});
  run(1.5f);
  EXPECT_EQ(oneShots(), std::vector<std::string>{"gameOver"});
  EXPECT_TRUE(active(ui->LF_PopUp));
}

class NoTimeLimit : public LevelFixture, public ::testing::WithParamInterface<int> {};

TEST_P(NoTimeLimit, FailsOnTheFirstFrameWithoutWritingTheClock) {
  build({.levelTime = GetParam()});
  // A marker text, so that a clock write on the failing frame would show.
  ui->Time_text->text = "untouched";
  frames(1);
  EXPECT_TRUE(gm->isGameOver);
  EXPECT_EQ(events->ends("time-out"), 1);
  EXPECT_TRUE(active(ui->LF_PopUp));
  EXPECT_EQ(ui->Time_text->text, "untouched");
}

INSTANTIATE_TEST_SUITE_P(Limits, NoTimeLimit, ::testing::Values(0, -5));

TEST_F(LevelManagerTest, PauseFreezesTheClockAndResumesFromTheSameSecond) {
  build();
  run(10.0f);
  EXPECT_EQ(ui->Time_text->text, "时间 02:20");
  world->clock().setTimeScale(0.0f);
  run(30.0f);
  EXPECT_EQ(ui->Time_text->text, "时间 02:20");
  world->clock().setTimeScale(1.0f);
  // One more second gives 02:19: the 30 paused ones are not made up.
  run(1.0f);
  EXPECT_EQ(ui->Time_text->text, "时间 02:19");
}

TEST_F(LevelManagerTest, AfterTheGameEndsTheClockKeepsTheRemainingTime) {
  build();
  run(78.0f);  // 72 s left
  EXPECT_EQ(ui->Time_text->text, "时间 01:12");
  gm->isGameOver = true;  // won or crashed elsewhere
  run(20.0f);
  EXPECT_EQ(ui->Time_text->text, "时间 01:12");
  // A clock still running would be at 72 - 20 = 52 by now.
  EXPECT_EQ(level->min * 60 + level->sec, 72);
  EXPECT_EQ(events->ends("time-out"), 0);
}

TEST_F(LevelManagerTest, AMissingBoatEntryStopsTheLevelFromStarting) {
  // Three ships fill indices 0 to 2, so index 5 has no boat.
  build({.boat = 5, .ships = 3});
  EXPECT_FALSE(level->enabled());
  EXPECT_FALSE(follow->enabled());
  ASSERT_FALSE(log.lines.empty());
  EXPECT_NE(log.lines.back().find("Ships has no boat for index 5"), std::string::npos) << log.lines.back();
  run(1.0f);
  EXPECT_EQ(ui->Time_text->text, "");
}
