// The lucky wheel: the weighted draw, the spin that lasts at least 8 s and always ends in the drawn segment's
// window, the claim 2 s later, and a press, a close or a second spin while the disc turns.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "game/core/pref_keys.h"
#include "tests/game/host/feature_test_world.h"

namespace trawler {
namespace {

// Opens the wheel through the menu as a player would, then follows a spin from draw to payout. A
// random number from 0 to 100 picks a segment, the disc turns until both the time and the angle
// allow a stop, and a delayed call then opens the claim panel, whose buttons pay into the feature
// wallet. Tests that need a certain prize seed the shared random generator just before the spin,
// since the draw is its next use. Others set the spin's state directly to isolate one rule.
class LuckyWheel : public test::FeatureWorld {
 protected:
  LuckyWheel() {
    enter("Menu");
    click(*world->find("福利"));
    click(at({"主页", "幸运转盘"}));
    EXPECT_TRUE(at({"抽奖", "主抽奖"}).activeSelf());
  }

  engine::Transform& disc() { return at({"抽奖", "主抽奖", "wheelVideo"}).transform(); }
  engine::SceneObject& claimPanel() { return at({"抽奖", "领取"}); }

  // A seed whose first draw lands in `segment`.
  static std::uint64_t seedFor(int segment) {
    // The search reseeds the shared generator and uses up a draw, so on return it is already past
    // the wanted number. Callers must seed again with the result.
    for (std::uint64_t s = 1; s < 100000; ++s) {
      engine::Random::seed(s);
      if (AdMore::segmentForDraw(engine::Random::range(0, 101)) == segment) return s;
    }
    ADD_FAILURE() << "no seed draws segment " << segment;
    return 1;
  }

  // Frames of `dt` until the disc stops or `limit` seconds of spin have passed.
  void spinUntilStopped(float dt = 1.0f / 60.0f, float limit = 30.0f) {
    // The limit counts spin time, so a disc that never finds its window ends the loop with
    // isMoving still true, which callers check.
    while (features().isMoving && features().curTime < limit) {
      host->deliverPending(*world);
      world->frame(dt);
    }
  }

  void runFor(float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) frame();
  }

  int draws() const { return static_cast<int>(entriesStartingWith("log 随机到 ").size()); }
};

TEST(WheelDraw, TableAtItsBounds) {
  struct Row {
    int n;
    int segment;
    int prize;
  };
  // Both ends of each segment's range, from the top down. The ranges fill 0 to 100 without gaps:
  // 96 to 100 gives 40 coins in 5 of 101 draws, while 11 to 55 gives 15 coins in 45 of 101.
  const Row rows[] = {
      {100, 1, 40}, {96, 1, 40}, {95, 0, 35}, {86, 0, 35}, {85, 6, 30}, {76, 6, 30}, {75, 5, 25}, {66, 5, 25},
      {65, 2, 20},  {56, 2, 20}, {55, 7, 15}, {11, 7, 15}, {10, 4, 10}, {4, 4, 10},  {3, 3, 5},   {0, 3, 5},
  };
  const AdMore defaults;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.n);
    const int segment = AdMore::segmentForDraw(r.n);
    EXPECT_EQ(segment, r.segment);
    EXPECT_EQ(defaults.抽奖金币[static_cast<std::size_t>(segment)], r.prize);
  }
}

TEST(WheelDraw, SpeedCurveNeverReachesZero) {
  const engine::AnimationCurve curve = wheelSpeedCurve();
  // At zero speed a disc outside its window would stand still and the spin could not end.
  for (float s = 0.0f; s <= 4.0f; s += 0.005f) EXPECT_GT(curve.evaluate(s), 0.0f) << s;
}

TEST_F(LuckyWheel, DrawsCoverZeroToOneHundred) {
  std::set<int> seen;
  for (int i = 0; i < 3000; ++i) {
    // A spin in progress blocks the next one; clearing the flag allows a new draw without running
    // any frames.
    features().isMoving = false;
    features().Spin();
  }
  for (const std::string& e : entriesStartingWith("log 随机到 "))
    seen.insert(std::stoi(e.substr(std::string("log 随机到 ").size())));
  // About 30 draws fall on each value. With 0 as the smallest and 100 as the largest, 101 distinct
  // integers leave no gap.
  EXPECT_EQ(seen.size(), 101u);
  EXPECT_EQ(*seen.begin(), 0);
  EXPECT_EQ(*seen.rbegin(), 100);
}

TEST_F(LuckyWheel, NeverStopsBeforeEightSecondsWhateverItsAngle) {
  // A disc that does not turn and already sits in its window still waits for the 8 s.
  features().curve = engine::AnimationCurve::constant(0.0f);
  features().Spin();
  disc().setLocalEulerAngles({0.0f, 0.0f, static_cast<float>(features().targetR)});
  while (features().isMoving) {
    // Allows one frame past 8 s plus rounding, and also keeps a spin that never stops from looping
    // forever.
    ASSERT_LE(features().curTime, 8.0f + 1.0f / 60.0f + 1e-4f);
    frame();
  }
  EXPECT_GT(features().curTime, 8.0f);
}

TEST_F(LuckyWheel, EverySpinEndsInItsSegmentsWindow) {
  for (int segment = 0; segment < 8; ++segment) {
    // The coarse step checks that a slow frame rate does not carry the disc past its 45-degree
    // window.
    for (float dt : {1.0f / 60.0f, 1.0f / 10.0f}) {
      for (float start : {0.0f, 137.0f, 290.0f}) {
        SCOPED_TRACE("segment " + std::to_string(segment) + " dt " + std::to_string(dt) + " start " +
                     std::to_string(start));
        disc().setLocalEulerAngles({0.0f, 0.0f, start});
        engine::Random::seed(seedFor(segment));
        features().Spin();
        ASSERT_EQ(features().r, segment);
        spinUntilStopped(dt);
        ASSERT_FALSE(features().isMoving) << "still turning after 30 s";
        EXPECT_GT(features().curTime, 8.0f);
        EXPECT_LT(features().curTime, 11.5f) << "a full turn after 8 s takes at most 3 s";
        // The difference is not wrapped at 360: segment 7 accepts 292.5 to 337.5, and segment 0
        // accepts 0 to 22.5 but not 350.
        EXPECT_LE(std::abs(static_cast<float>(segment * 45) - disc().eulerAngles().z), 22.5f);
      }
    }
  }
}

TEST_F(LuckyWheel, ClaimPaysTheDrawnPrizeIntoTheFeatureWallet) {
  struct Row {
    const char* button;
    int coins;
  };
  // A balance under the other coin key, which must still be 300 after both claims. The wallet goes
  // to 80, then 120.
  prefs->setInt(keys::totalCoins, 300);
  int wallet = 0;
  for (Row row : {Row{"双倍领取", 80}, Row{"单倍领取", 40}}) {
    SCOPED_TRACE(row.button);
    engine::Random::seed(seedFor(1));
    click(at({"抽奖", "主抽奖", "领取"}));
    EXPECT_TRUE(logged("40抽奖金币，目标值45"));
    EXPECT_EQ(textOf(feature::childPath(&claimPanel(), {"Text金币"})->getComponent<engine::Text>()),
              "40金币");
    spinUntilStopped();
    runFor(1.9f);
    EXPECT_FALSE(claimPanel().activeSelf()) << "the claim waits 2 s after the stop";
    runFor(0.2f);
    ASSERT_TRUE(claimPanel().activeSelf());

    click(at({"抽奖", "领取", row.button}));
    wallet += row.coins;
    EXPECT_EQ(stored(keys::Coin), wallet);
    EXPECT_EQ(stored(keys::totalCoins), 300);
    EXPECT_EQ(textOf(features().金币Txt.get()), std::to_string(wallet));
    EXPECT_FALSE(claimPanel().activeSelf());
    EXPECT_TRUE(at({"抽奖", "领取成功"}).activeSelf());
    click(at({"抽奖", "领取成功"}));
  }
}

TEST_F(LuckyWheel, ClaimBeforeAnySpinPaysNothing) {
  features().Claim(2);
  // Looks for the key itself, so even writing a zero balance would fail.
  EXPECT_FALSE(prefs->hasKey(keys::Coin));
  EXPECT_TRUE(logged("wheel: no segment drawn yet; nothing to claim"));
}

TEST_F(LuckyWheel, PressWhileSpinningIsIgnored) {
  click(at({"抽奖", "主抽奖", "领取"}));
  const int r = features().r;
  runFor(2.0f);
  const float spun = features().curTime;
  click(at({"抽奖", "主抽奖", "领取"}));
  // A second draw could land in the same segment by chance, so the draw lines are counted besides
  // comparing r.
  EXPECT_EQ(draws(), 1);
  EXPECT_EQ(features().r, r);
  EXPECT_FLOAT_EQ(features().curTime, spun);
  frame();
  EXPECT_GT(features().curTime, spun) << "the first spin goes on";
}

TEST_F(LuckyWheel, SpinCloseSpinOffersOnlyTheSecondClaim) {
  click(at({"抽奖", "主抽奖", "领取"}));
  runFor(1.0f);
  click(at({"抽奖", "主抽奖", "关闭"}));
  EXPECT_FALSE(features().isMoving);
  EXPECT_FALSE(at({"抽奖", "主抽奖"}).activeSelf());

  click(at({"主页", "幸运转盘"}));
  click(at({"抽奖", "主抽奖", "领取"}));
  EXPECT_EQ(draws(), 2);
  float sinceSecond = 0.0f;
  int claimsDue = 0;
  bool pending = false;
  // Long enough for the slowest case: under 11.5 s of spin plus the 2 s wait.
  while (sinceSecond < 20.0f) {
    frame();
    sinceSecond += 1.0f / 60.0f;
    const bool now = features().hasPendingCall("InveteFun");
    // Counts the moments the call becomes pending, not the frames it stays so; one 2 s wait spans
    // about 120 frames.
    if (now && !pending) ++claimsDue;
    pending = now;
    // The second claim cannot come before 8 + 2 = 10 s. The first spin began 1 s earlier, so a
    // leftover claim from it could appear from about 9 s and would be caught here.
    if (sinceSecond < 10.0f) EXPECT_FALSE(claimPanel().activeSelf()) << sinceSecond;
  }
  EXPECT_EQ(claimsDue, 1);
  EXPECT_TRUE(claimPanel().activeSelf());
}

}  // namespace
}  // namespace trawler
