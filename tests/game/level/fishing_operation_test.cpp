#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.h"
#include "engine/physics/sphere_collider.h"
#include "level_fixture.h"

using level_testing::LevelFixture;
using level_testing::LevelOptions;
using trawler::Fishing_Operation;

namespace {

class FishingTest : public LevelFixture {
 protected:
  // A level whose tagged objects have been found (1 s after the start), with the boat on a spot.
  void ready(const LevelOptions& o = {}) {
    build(o);
    run(1.0f);
    ASSERT_EQ(fishing->FilledFishNet.get(), boat().net);
    ASSERT_EQ(fishing->Pulley.get(), boat().pulley);
    ASSERT_EQ(fishing->CollectedFish.get(), boat().caught);
    ui->CollectFish_Btn->setActive(true);
    controller()->isAnchorDown = true;
  }
  // The collect button's wired operation.
  void press() { ASSERT_TRUE(fishing->object().sendMessage("OnCollectFishPressed")); }
  trawler::BoatController* controller() const { return trawler::BoatController::instance(*world).get(); }
  float netHeight() const { return boat().net->transform().position().y; }
  bool pulleyTurning() const { return boat().pulley->getComponent<trawler::MoverRotator>()->enabled(); }
  bool sharkNetActive() const { return boat().sharkNet->activeSelf(); }
  // Runs until `game` seconds of game time have passed since `from`.
  void until(float from, float game) {
    while (now() - from < game - 1e-4f) frames(1);
  }
  engine::Collider& shark(const char* name = "Shark") {
    engine::SceneObject& s = world->createObject(name);
    s.setTag("shark");
    return s.addComponent<engine::SphereCollider>();
  }
  trawler::SharkCatchNet& net() const { return *trawler::SharkCatchNet::instance(*world); }
};

}  // namespace

TEST_F(FishingTest, HaulTimelineRiseHoldReleaseAndRest) {
  ready();
  engine::Random::seed(7);
  const float t0 = now();
  press();
  EXPECT_TRUE(fishing->CollectBtnPressed);
  EXPECT_TRUE(controller()->isAnchorDown);
  EXPECT_FALSE(active(ui->CollectFish_Btn));
  EXPECT_FALSE(sharkNetActive());
  EXPECT_TRUE(pulleyTurning());
  const int drawn = fishing->FishAmountCollection;

  until(t0, 2.0f);  // rising at 1.5 units/s from the start depth
  EXPECT_NEAR(netHeight(), -3.28f + 1.5f * 2.0f, 0.05f);
  until(t0, 4.0f);  // 5.28 units take 3.52 s: at the top, where it stops
  EXPECT_TRUE(fishing->ShouldStopMoving);
  const float top = netHeight();
  EXPECT_GE(top, 2.0f);
  EXPECT_LT(top, 2.0f + 1.5f * 2 * level_testing::kDt);
  until(t0, 5.0f - level_testing::kDt);
  EXPECT_FALSE(ui->FishCollectText->object().activeSelf());
  until(t0, 5.05f);  // the catch is announced while the net is up
  EXPECT_TRUE(ui->FishCollectText->object().activeSelf());
  EXPECT_EQ(ui->FishCollectText->text, std::to_string(drawn) + "千克鱼被收集");
  EXPECT_EQ(fishing->TotalFishCollection, drawn);
  EXPECT_EQ(ui->star_text->text, " " + std::to_string(drawn) + "/5千克");
  EXPECT_NEAR(level->GreenBar->fillAmount(), drawn / 5.0f, 1e-6f);
  EXPECT_TRUE(fishing->CollectBtnPressed);

  until(t0, 6.05f);  // the first reset ends the haul; everything holds for a second
  EXPECT_FALSE(fishing->CollectBtnPressed);
  EXPECT_FALSE(pulleyTurning());
  EXPECT_TRUE(controller()->isAnchorDown);
  EXPECT_FLOAT_EQ(netHeight(), top);
  EXPECT_TRUE(boat().net->activeSelf());
  EXPECT_FALSE(boat().caught->getComponent<engine::MeshRenderer>()->enabled());

  until(t0, 7.05f);  // release: the net drops out of sight and sinks, the catch shows, the boat is free
  EXPECT_FALSE(boat().net->activeSelf());
  EXPECT_FALSE(controller()->isAnchorDown);
  EXPECT_TRUE(boat().caught->getComponent<engine::MeshRenderer>()->enabled());
  EXPECT_LT(netHeight(), top);
  EXPECT_FALSE(sharkNetActive());
  until(t0, 9.05f);  // the message goes 4 s after the announcement
  EXPECT_FALSE(ui->FishCollectText->object().activeSelf());

  // The resets keep arriving until about 12 s, each clearing DownTranslate: the net goes on sinking below
  // -3.28 until they stop, 2.0 - 1.5 × 5 ≈ -5.5, and rests there once the last release step has run.
  until(t0, 13.5f);
  EXPECT_TRUE(boat().net->activeSelf());
  EXPECT_TRUE(sharkNetActive());
  EXPECT_TRUE(logged("STOP TRANSLATE"));
  const float rest = netHeight();
  EXPECT_NEAR(rest, -5.5f, 0.1f);
  EXPECT_FALSE(world->scheduler().hasPendingCall(*fishing, "SetTextOFF"));
  run(5.0f);
  EXPECT_FLOAT_EQ(netHeight(), rest);

  // The next haul starts from that depth and still reaches the top within its six seconds.
  ui->CollectFish_Btn->setActive(true);
  const float t1 = now();
  press();
  until(t1, 5.95f);
  EXPECT_TRUE(fishing->ShouldStopMoving);
  EXPECT_GE(netHeight(), 2.0f);
}

TEST_F(FishingTest, EveryHaulStepQueuesOneResetAndEveryResetOneReleaseStep) {
  ready();
  const float t0 = now();
  press();
  int steps = 1;  // the press
  while (fishing->CollectBtnPressed) {
    frames(1);
    ++steps;  // each frame of the haul runs one more step, the last one just before the first reset
  }
  EXPECT_NEAR(now() - t0, 6.0f, level_testing::kDt);
  // Every step queued one reset; each reset that has run queued one release step; plus the hide of the
  // announcement made at 5 s.
  EXPECT_EQ(world->scheduler().pendingCalls(), static_cast<std::size_t>(steps + 1));
  until(t0, 6.5f);
  EXPECT_TRUE(world->scheduler().hasPendingCall(*fishing, "SetTextOFF"));
  EXPECT_EQ(world->scheduler().pendingCalls(), static_cast<std::size_t>(steps + 1));
}

TEST_F(FishingTest, PauseFreezesTheNetAndDelaysEveryScheduledStep) {
  ready();
  const float t0 = now();
  press();
  until(t0, 2.0f);
  const float h = netHeight();
  world->clock().setTimeScale(0.0f);
  run(10.0f);
  EXPECT_FLOAT_EQ(netHeight(), h);
  EXPECT_TRUE(fishing->CollectBtnPressed);
  EXPECT_FALSE(ui->FishCollectText->object().activeSelf());
  world->clock().setTimeScale(1.0f);
  // Game time did not move during the pause: every step comes the pause's length later in real time.
  until(t0, 4.95f);
  EXPECT_FALSE(ui->FishCollectText->object().activeSelf());
  until(t0, 5.05f);
  EXPECT_TRUE(ui->FishCollectText->object().activeSelf());
  until(t0, 5.95f);
  EXPECT_TRUE(fishing->CollectBtnPressed);
  until(t0, 6.05f);
  EXPECT_FALSE(fishing->CollectBtnPressed);
  until(t0, 7.05f);
  EXPECT_FALSE(controller()->isAnchorDown);
}

TEST_F(FishingTest, APressDuringAHaulDrawsNoSecondCatch) {
  ready();
  press();
  run(1.0f);
  press();
  run(6.0f);
  EXPECT_EQ(fishing->TotalFishCollection, fishing->FishAmountCollection);
  EXPECT_EQ(loggedCount(std::to_string(fishing->FishAmountCollection) + "千克鱼被收集"),
            0);  // not a log line
}

TEST_F(FishingTest, WithoutTheTaggedObjectsThereIsNoHaul) {
  build();
  press();  // before SearchTag has run
  EXPECT_FALSE(fishing->CollectBtnPressed);
  EXPECT_FALSE(world->scheduler().hasPendingCall(*fishing, "DelayFishing"));
  ASSERT_FALSE(log.lines.empty());
  EXPECT_NE(log.lines.back().find("FILLED_FISH"), std::string::npos) << log.lines.back();
}

TEST_F(FishingTest, CatchesAreOneToFiveKilograms) {
  build();
  engine::Random::seed(12345);
  std::set<int> seen;
  for (int i = 0; i < 400; ++i) {
    fishing->generateRandomNum();
    seen.insert(fishing->FishAmountCollection);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5}));
}

TEST_F(FishingTest, TheCounterMayPassTheQuotaAndTheBarStaysFull) {
  build({.target = 5});
  fishing->TotalFishCollection = 4;
  fishing->FishAmountCollection = 3;
  fishing->DelayFishing();
  EXPECT_EQ(ui->FishCollectText->text, "3千克鱼被收集");
  EXPECT_EQ(ui->star_text->text, " 7/5千克");
  EXPECT_FLOAT_EQ(fishing->TargetCompletion, 1.4f);
  EXPECT_FLOAT_EQ(level->GreenBar->fillAmount(), 1.0f);
}

TEST_F(FishingTest, AFishCatchReplacesTheSharkMessageAndItsHideRemovesTheLineEarly) {
  ready();
  engine::Collider& s = shark();
  net().onTriggerEnter(s);  // t = 0: the shark's message, hidden at 15 s
  EXPECT_EQ(ui->FishCollectText->text, "大鱼被抓了");
  EXPECT_TRUE(boat().bigFish->activeSelf());
  const float t0 = now();
  run(2.0f);
  fishing->FishAmountCollection = 3;
  fishing->DelayFishing();  // t = 2: replaces the text, hides it at 6 s
  EXPECT_EQ(ui->FishCollectText->text, "3千克鱼被收集");
  until(t0, 6.05f);
  EXPECT_FALSE(ui->FishCollectText->object().activeSelf());
  EXPECT_TRUE(boat().bigFish->activeSelf());
  until(t0, 15.05f);
  EXPECT_FALSE(boat().bigFish->activeSelf());
}

TEST_F(FishingTest, ASharkCatchReplacesTheFishMessageWhoseHideStillComesAtItsTime) {
  ready();
  fishing->FishAmountCollection = 2;
  fishing->DelayFishing();  // hidden at 4 s
  const float t0 = now();
  run(1.0f);
  net().onTriggerEnter(shark());
  EXPECT_EQ(ui->FishCollectText->text, "大鱼被抓了");
  until(t0, 4.05f);
  EXPECT_FALSE(ui->FishCollectText->object().activeSelf());
  EXPECT_TRUE(boat().bigFish->activeSelf());
}
