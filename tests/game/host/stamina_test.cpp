// Stamina: the refill by whole two-minute periods of the device clock up to 10, the buttons that top it up
// or buy it with the feature wallet, spending a point, and a damaged refill moment.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/core/pref_keys.h"
#include "tests/game/host/feature_test_world.h"

namespace trawler {
namespace {

// Cases write the store of an earlier run, restart and enter the menu, where the refill is
// credited, or they move the device clock and call addTiLi directly.
class Stamina : public test::FeatureWorld {
 protected:
  std::int64_t now() const { return clock.nowMs(); }
  // A store from an earlier run: stamina `tili`, last refill `ago` milliseconds before now.
  void earlierRun(int tili, std::int64_t ago) {
    // With this mark set, entering the menu leaves the stored stamina alone instead of writing the
    // starting ten.
    prefs->setInt(keys::TiLiFirst, 1);
    prefs->setInt(keys::TiLi, tili);
    // A negative `ago` puts the moment in the future, as after the clock was set back.
    prefs->setString(keys::beforeTime, std::to_string(now() - ago));
  }
  // The fallback text tells a key that was never written from one that holds an empty string.
  std::string beforeTime() const { return prefs->getString(keys::beforeTime, "<absent>"); }
  std::string staminaText() { return textOf(features().体力Txt.get()); }
};

TEST_F(Stamina, FreshInstallStartsAtTenAndStoresNoRefill) {
  enter("Menu");
  EXPECT_EQ(stored(keys::TiLi), 10);
  EXPECT_EQ(stored(keys::TiLiFirst), 1);
  EXPECT_EQ(beforeTime(), "<absent>");
  EXPECT_EQ(staminaText(), "10");
  EXPECT_EQ(textOf(features().金币Txt.get()), "0");

  // A later run does not write the starting stamina again.
  prefs->setInt(keys::TiLi, 4);
  prefs->setString(keys::beforeTime, std::to_string(now()));
  restart();
  enter("Menu");
  EXPECT_EQ(stored(keys::TiLi), 4);
}

// The credit is the elapsed time divided by 120 000 ms, added up to ten: 660 000 gives 5, so 3
// becomes 8, while an hour gives 30 and 2 stops at 10. The moment moves to now when points are
// credited and otherwise stays.
TEST_F(Stamina, RefillCountsWholePeriodsUpToTen) {
  struct Row {
    const char* name;
    int tili;
    std::int64_t ago;
    int expected;
    bool periodRestarts;
  };
  const Row rows[] = {
      {"one ms short of a period", 9, 119'999, 9, false},
      {"exactly one period", 9, 120'000, 10, true},
      {"eleven minutes: five periods", 3, 660'000, 8, true},
      {"an hour is capped at ten", 2, 3'600'000, 10, true},
      {"above the cap nothing moves", 12, 3'600'000, 12, false},
      {"clock set back a minute", 9, -60'000, 9, false},
      {"clock set back ten periods", 3, -1'200'000, 3, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Rows with the same elapsed time log the same line, so a line left from an earlier row would
    // satisfy the check below.
    journal.clear();
    earlierRun(row.tili, row.ago);
    const std::string before = beforeTime();
    restart();
    enter("Menu");
    EXPECT_EQ(stored(keys::TiLi), row.expected);
    EXPECT_EQ(beforeTime(), row.periodRestarts ? std::to_string(now()) : before);
    EXPECT_EQ(staminaText(), std::to_string(row.expected));
    // The logged count is taken before the cap and truncates toward zero: 30 for an hour even at
    // stamina 12, 0 for 119 999 ms and for a minute back, -10 for ten periods back.
    EXPECT_TRUE(logged("增加的体力" + std::to_string(row.ago / 120'000)));
  }
}

TEST_F(Stamina, TimeBeyondTheWholePeriodsIsDropped) {
  earlierRun(3, 660'000);
  enter("Menu");
  ASSERT_EQ(stored(keys::TiLi), 8);
  // The sixty seconds past the fifth period were not kept: another minute is still short of a period.
  clock.advance(60'000);
  features().addTiLi();
  EXPECT_EQ(stored(keys::TiLi), 8);
  // The call that credited nothing left the moment alone, so the two separate minutes add up to
  // one period.
  clock.advance(60'000);
  features().addTiLi();
  EXPECT_EQ(stored(keys::TiLi), 9);
}

TEST_F(Stamina, TimerRefillsEveryTwoMinutesOfPlay) {
  earlierRun(5, 0);
  enter("Menu");
  clock.advance(120'000);
  for (int i = 0; i < 119 * 60; ++i) frame();
  EXPECT_EQ(stored(keys::TiLi), 5) << "the timer's first refill is 120 s after the creation";
  // This makes 180 s of frames in all, past the first refill at 120 s and short of a second at 240
  // s.
  for (int i = 0; i < 61 * 60; ++i) frame();
  EXPECT_EQ(stored(keys::TiLi), 6);
  EXPECT_EQ(staminaText(), "6");
}

TEST_F(Stamina, DamagedRefillMomentRestartsThePeriodNow) {
  // The whole text must be a decimal number that fits 64 bits: empty text, a trailing letter, a
  // leading space, a fraction and a twenty-digit number are refused.
  for (const char* damaged : {"abc", "", "12x", " 120000", "1.5e9", "99999999999999999999"}) {
    SCOPED_TRACE(std::string("\"") + damaged + "\"");
    journal.clear();
    prefs->setInt(keys::TiLiFirst, 1);
    prefs->setInt(keys::TiLi, 3);
    prefs->setString(keys::beforeTime, damaged);
    restart();
    enter("Menu");
    EXPECT_EQ(stored(keys::TiLi), 3) << "nothing is credited";
    EXPECT_EQ(beforeTime(), std::to_string(now()));
    EXPECT_TRUE(logged(
        "stamina: the stored \"beforeTime\" is not a decimal count of milliseconds; it is reset to now"));
    // From there the refill counts as usual.
    clock.advance(120'000);
    features().addTiLi();
    EXPECT_EQ(stored(keys::TiLi), 4);
  }
}

TEST_F(Stamina, IncentivesHaveNoUpperLimitAndTheRefillLeavesThemAlone) {
  enter("Menu");
  click(*world->find("福利"));
  click(at({"主页", "体力", "体力激励"}));
  click(at({"主页", "体力补给"}));
  click(at({"体力", "体力框", "视频体力"}));
  EXPECT_EQ(stored(keys::TiLi), 20);
  EXPECT_EQ(staminaText(), "20");
  clock.advance(3'600'000);
  features().addTiLi();
  EXPECT_EQ(stored(keys::TiLi), 20);
  EXPECT_EQ(beforeTime(), "<absent>");
}

TEST_F(Stamina, CoinIncentivesPayTenIntoTheFeatureWallet) {
  prefs->setInt(keys::totalCoins, 100);
  enter("Menu");
  click(*world->find("福利"));
  click(at({"主页", "金币", "金币激励"}));
  at({"金币不足"}).setActive(true);
  click(at({"金币不足", "金币激励"}));
  EXPECT_EQ(stored(keys::Coin), 20);
  EXPECT_EQ(textOf(features().金币Txt.get()), "20");
  EXPECT_EQ(stored(keys::totalCoins), 100);
}

// One point costs ten coins: 9 buys nothing and opens the shortage panel, 10 leaves 0 and 25
// leaves 15.
TEST_F(Stamina, PurchaseNeedsTenCoins) {
  struct Row {
    int coins;
    bool bought;
  };
  for (Row row : {Row{9, false}, Row{10, true}, Row{25, true}}) {
    SCOPED_TRACE(row.coins);
    prefs->setInt(keys::Coin, row.coins);
    // No time has passed since the refill, so a fifth point can come from the purchase alone.
    earlierRun(4, 0);
    restart();
    enter("Menu");
    click(*world->find("福利"));
    click(at({"主页", "体力补给"}));
    ASSERT_TRUE(at({"体力"}).activeSelf());
    click(at({"体力", "体力框", "金币体力"}));
    EXPECT_EQ(at({"金币不足"}).activeSelf(), !row.bought);
    EXPECT_EQ(at({"体力", "获得体力"}).activeSelf(), row.bought);
    EXPECT_EQ(stored(keys::Coin), row.bought ? row.coins - 10 : row.coins);
    EXPECT_EQ(stored(keys::TiLi), row.bought ? 5 : 4);
    EXPECT_EQ(textOf(features().金币Txt.get()), std::to_string(row.bought ? row.coins - 10 : row.coins));
  }
}

TEST_F(Stamina, SpendingAPoint) {
  earlierRun(0, 0);
  enter("Menu");
  int writes = 0;
  prefs->setWriteListener([&writes](const engine::PreferenceStore::Write&) { ++writes; });
  EXPECT_FALSE(features().judgeHaveTiLi());
  EXPECT_TRUE(at({"体力"}).activeSelf());
  EXPECT_EQ(writes, 0);

  prefs->setInt(keys::TiLi, 1);
  EXPECT_TRUE(features().judgeHaveTiLi());
  EXPECT_EQ(stored(keys::TiLi), 0);
  EXPECT_TRUE(logged("当前体力0"));
  // The listener holds a reference to the local counter, so it is taken off before the counter
  // goes out of scope.
  prefs->setWriteListener(nullptr);
}

TEST_F(Stamina, HomeButtonLeavesForTheHomeScene) {
  enter("Menu");
  at({"体力"}).setActive(true);
  // The button is reached by position, the first child three levels down, so reordering the panel
  // breaks this step.
  click(*feature::childAt(feature::childAt(feature::childAt(&at({"体力"}), 0), 0), 0));
  frame();
  EXPECT_EQ(world->activeScene().name, "Home");
  EXPECT_EQ(world->findComponents<AdMore>().size(), 1u) << "the overlay survives the load";
}

}  // namespace
}  // namespace trawler
