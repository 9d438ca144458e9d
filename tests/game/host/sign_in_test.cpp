// The daily sign-in: one claim per calendar day (the day of the month only), the seven-day cycle, the
// panel that opens by itself once per process, and a wallet of its own.
#include <gtest/gtest.h>

#include "game/core/pref_keys.h"
#include "tests/game/host/feature_test_world.h"

namespace trawler {
namespace {

class SignIn : public test::FeatureWorld {
 protected:
  bool highlighted(int day) { return feature::childPath(&dayCell(day), {"guang"})->activeSelf(); }
  bool claimed(int day) { return feature::childPath(&dayCell(day), {"ylq"})->activeSelf(); }

  // Today's highlight, then the claim button.
  void claimToday(int day, bool isDouble) {
    click(*feature::childPath(&dayCell(day), {"guang"}));
    ASSERT_TRUE(at({"签到", "领取"}).activeSelf());
    click(at({"签到", "领取", isDouble ? "双倍领取" : "单倍领取"}));
  }
};

TEST_F(SignIn, FreshInstallOpensThePanelAndPaysTheFirstDay) {
  struct Row {
    bool isDouble;
    int coins;
  };
  for (Row row : {Row{false, 5}, Row{true, 10}}) {
    SCOPED_TRACE(row.isDouble ? "double" : "single");
    world.reset();  // the old run goes before its store
    prefs = engine::PreferenceStore::inMemory();
    prefs->setInt(keys::totalCoins, 100);
    restart();
    enter("Menu");

    EXPECT_TRUE(at({"签到"}).activeSelf());
    EXPECT_TRUE(logged("isNewDay"));
    EXPECT_TRUE(highlighted(0));
    for (int d = 1; d < 7; ++d) EXPECT_FALSE(highlighted(d) || claimed(d)) << d;

    claimToday(0, row.isDouble);
    EXPECT_TRUE(logged("一次"));
    EXPECT_EQ(stored(keys::Coin), row.coins);
    EXPECT_EQ(stored(keys::WEEK), 1);
    EXPECT_EQ(stored(keys::DAY), 6);
    EXPECT_EQ(stored(keys::totalCoins), 100);
    EXPECT_FALSE(highlighted(0));
    EXPECT_TRUE(claimed(0));
    EXPECT_FALSE(at({"签到", "领取"}).activeSelf());
    EXPECT_TRUE(at({"签到", "签到成功"}).activeSelf());
    EXPECT_EQ(textOf(features().金币Txt.get()), std::to_string(row.coins));
    EXPECT_TRUE(logged("签到成功，奖励处理"));
  }
}

TEST_F(SignIn, SameDayAgainOffersNothing) {
  enter("Menu");
  claimToday(0, false);
  restart();
  enter("Menu");
  EXPECT_TRUE(at({"签到"}).activeSelf()) << "a new process opens the panel again";
  EXPECT_TRUE(logged("oldDay"));
  EXPECT_TRUE(claimed(0));
  for (int d = 0; d < 7; ++d) EXPECT_FALSE(highlighted(d)) << d;
  // The claim buttons were never wired: pressing one pays nothing.
  at({"签到", "领取"}).setActive(true);
  click(at({"签到", "领取", "单倍领取"}));
  EXPECT_EQ(stored(keys::Coin), 5);
  EXPECT_EQ(stored(keys::WEEK), 1);
}

TEST_F(SignIn, NextDayHighlightsTheSecondCell) {
  enter("Menu");
  claimToday(0, false);
  setToday(2024, 3, 7);
  restart();
  enter("Menu");
  EXPECT_TRUE(claimed(0));
  EXPECT_TRUE(highlighted(1));
  claimToday(1, true);
  EXPECT_EQ(stored(keys::Coin), 5 + 20);
  EXPECT_EQ(stored(keys::WEEK), 2);
  EXPECT_EQ(stored(keys::DAY), 7);
}

TEST_F(SignIn, MissedDaysNeitherResetNorAdvanceTheCycle) {
  prefs->setInt(keys::WEEK, 3);
  prefs->setInt(keys::DAY, 1);
  enter("Menu");
  for (int d = 0; d < 3; ++d) EXPECT_TRUE(claimed(d)) << d;
  EXPECT_TRUE(highlighted(3));
  claimToday(3, false);
  EXPECT_EQ(stored(keys::Coin), 20);
}

TEST_F(SignIn, SeventhClaimThenANewCycle) {
  prefs->setInt(keys::WEEK, 6);
  prefs->setInt(keys::DAY, 5);
  enter("Menu");
  EXPECT_TRUE(highlighted(6));
  claimToday(6, true);
  EXPECT_EQ(stored(keys::Coin), 70);
  EXPECT_EQ(stored(keys::WEEK), 7);
  for (int d = 0; d < 7; ++d) EXPECT_TRUE(claimed(d)) << d;

  setToday(2024, 3, 7);
  restart();
  enter("Menu");
  EXPECT_EQ(stored(keys::WEEK), 0);
  EXPECT_TRUE(highlighted(0));
  for (int d = 0; d < 7; ++d) EXPECT_FALSE(claimed(d)) << d;
  claimToday(0, false);
  EXPECT_EQ(stored(keys::Coin), 75);
  EXPECT_EQ(stored(keys::WEEK), 1);
}

TEST_F(SignIn, FifthOfMarchThenFifthOfApril) {
  setToday(2024, 3, 5);
  enter("Menu");
  claimToday(0, false);
  setToday(2024, 4, 5);
  restart();
  enter("Menu");
  EXPECT_TRUE(logged("oldDay"));
  EXPECT_FALSE(highlighted(1));
  EXPECT_EQ(stored(keys::WEEK), 1);
}

TEST_F(SignIn, SecondCreationInTheProcessKeepsThePanelShut) {
  enter("Menu");
  engine::SceneObject* first = &root();
  enter("Upgrade");
  EXPECT_EQ(&root(), first) << "the overlay survives the load";
  // With the first overlay gone, the menu builds another, which leaves the panel shut.
  world->destroy(*first);
  enter("Menu");
  ASSERT_EQ(world->findComponents<AdMore>().size(), 1u);
  EXPECT_FALSE(at({"签到"}).activeSelf());
  EXPECT_TRUE(highlighted(0)) << "today's claim is still open, just not shown by itself";
}

TEST_F(SignIn, DamagedCycleCountNeverReadsPastTheGrid) {
  // A negative count has no cell to highlight: a new cycle begins, with a line, and the rest of the overlay's
  // set-up (wheel, stamina) still runs.
  prefs->setInt(keys::WEEK, -3);
  prefs->setInt(keys::DAY, 5);
  enter("Menu");
  EXPECT_TRUE(
      logged("sign-in: the stored \"WEEK\" -3 is outside the seven-day cycle; the next new day starts a "
             "new cycle"));
  EXPECT_EQ(stored(keys::WEEK), 0);
  EXPECT_TRUE(highlighted(0));
  for (int d = 1; d < 7; ++d) EXPECT_FALSE(highlighted(d)) << d;

  // A claim counted past the seventh pays nothing rather than reading past the reward table.
  prefs->setInt(keys::WEEK, 7);
  features().OnClickSingInBtn(*feature::childPath(&dayCell(0), {"guang"}), true);
  EXPECT_EQ(stored(keys::WEEK), 8);
  EXPECT_FALSE(prefs->hasKey(keys::Coin));
}

}  // namespace
}  // namespace trawler
