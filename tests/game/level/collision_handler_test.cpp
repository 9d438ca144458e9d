/*
 * Drives the level's boat into boxes placed in its path and checks what the contact does: an
 * "Obstacle" crashes it, a "Fuel" trigger drops the anchor and offers the collect button. The
 * fixture builds a level with physics and audio; a test puts a box ahead, pushes the body forward
 * frame by frame, then reads the recorded events, the panels, the boat's children and the one-shot
 * sounds. The isGameOver flag is shared state between the two outcomes: set beforehand, it stops a
 * crash but not the taking of a spot.
 */
#include <gtest/gtest.h>

#include "level_fixture.h"

using level_testing::LevelFixture;
using trawler::CollisionHandler;
using trawler::GlobalVariables;

namespace {

class CollisionTest : public LevelFixture {
 protected:
  void SetUp() override {
    build({.physics = true, .audio = true});
    frames(1);
    rb = boat().root->getComponent<engine::RigidBody>();
    ASSERT_NE(rb, nullptr);
  }
  // A static box ahead of the boat (along +z), tagged as given.
  engine::SceneObject& ahead(const std::string& name, const std::string& tag, bool trigger = false) {
    engine::SceneObject& o = world->createObject(name);
    o.setTag(tag);
    // The box is 2 deep and centred at z = 8, so its near face, where the hull meets it, is at 8 -
    // 1 = 7.
    o.transform().setPosition({0.0f, 0.0f, 8.0f});
    auto& box = o.addComponent<engine::BoxCollider>();
    box.size = {4.0f, 4.0f, 2.0f};
    box.isTrigger = trigger;
    return o;
  }
  // Drives ahead at 8 units/s for at most `seconds`, or until `done` holds after a frame.
  template <class Done>
  void driveUntil(float seconds, Done done) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      // The velocity is set again before each frame, so a contact that slowed the body does not
      // end the drive.
      rb->setVelocity({0.0f, 0.0f, 8.0f});
      frames(1);
      if (done()) return;
    }
  }
  void driveForward(float seconds) {
    driveUntil(seconds, [] { return false; });
  }
  // Looks at the boat root's direct children, where the crash marker and the effects are attached.
  engine::SceneObject* childNamed(const std::string& name) const {
    for (engine::Transform* c : boat().root->transform().children())
      if (c->object().name() == name) return &c->object();
    return nullptr;
  }
  engine::RigidBody* rb = nullptr;
};

}  // namespace

TEST_F(CollisionTest, HittingAnObstacleCrashesTheBoat) {
  ahead("Rock", "Obstacle");
  driveUntil(1.0f, [this] { return gm->isGameOver; });
  ASSERT_EQ(events->ends("crash"), 1);
  EXPECT_TRUE(gm->isGameOver);
  EXPECT_TRUE(active(ui->LF_PopUp));
  EXPECT_EQ(GlobalVariables::of(*world).mGameState, trawler::eGAME_STATE::LevelFailed);
  EXPECT_EQ(GlobalVariables::of(*world).mCameraMode, trawler::e_CAMERA_MODE::CrashView);

  // The camera marker and the explosion sit at the impact, on the boat, and move with it.
  engine::SceneObject* marker = childNamed("LevelFailedCameraView");
  ASSERT_NE(marker, nullptr);
  engine::SceneObject* blast = childNamed("Explosion(Clone)");
  ASSERT_NE(blast, nullptr);
  EXPECT_TRUE(blast->activeSelf());
  EXPECT_NEAR(marker->transform().position().z, 7.0f, 0.3f);  // the rock's near face
  EXPECT_NEAR(glm::distance(blast->transform().position(), marker->transform().position()), 0.0f, 1e-4f);
  EXPECT_EQ(follow->target.get(), &marker->transform());
  const glm::vec3 before = marker->transform().position();
  boat().root->transform().setPosition(boat().root->transform().position() + glm::vec3(5.0f, 0.0f, 0.0f));
  EXPECT_NEAR(marker->transform().position().x, before.x + 5.0f, 1e-4f);

  // Blast now, the game-over sound 2.5 s later.
  ASSERT_EQ(oneShots(), std::vector<std::string>{"blast"});
  const double blastAt = audio->oneShots().front().time;
  // Checks at 2.4 s and then 2.6 s bracket the delay of 2.5 s. The exact gap may be off by one and
  // a half frames, as a sound starts on a frame.
  run(2.4f);
  EXPECT_EQ(oneShots().size(), 1u);
  run(0.2f);
  ASSERT_EQ(oneShots(), (std::vector<std::string>{"blast", "gameOver"}));
  EXPECT_NEAR(audio->oneShots().back().time - blastAt, 2.5, 1.5 / 60);
}

TEST_F(CollisionTest, TheCrashHappensOnceAndNotAfterTheLevelHasEnded) {
  ahead("Rock", "Obstacle");
  driveForward(1.0f);
  ASSERT_EQ(events->ends("crash"), 1);
  // Back off and hit it again: the game is over, nothing more happens.
  boat().root->transform().setPosition({0.0f, 0.0f, -5.0f});
  gm->isGameOver = true;
  for (int i = 0; i < 60; ++i) {
    rb->setVelocity({0.0f, 0.0f, 8.0f});
    frames(1);
  }
  EXPECT_EQ(events->ends("crash"), 1);
  ASSERT_EQ(events->count("level"), 1);
  EXPECT_EQ(events->last("level").number("balance"), 1000);  // paid once
}

TEST_F(CollisionTest, AWonLevelCannotCrash) {
  // The flag is set before any contact, so the hit leaves no crash event, panel or camera marker.
  gm->isGameOver = true;  // won or timed out
  ahead("Rock", "Obstacle");
  for (int i = 0; i < 60; ++i) {
    rb->setVelocity({0.0f, 0.0f, 8.0f});
    frames(1);
  }
  EXPECT_EQ(events->ends("crash"), 0);
  EXPECT_FALSE(active(ui->LF_PopUp));
  EXPECT_EQ(childNamed("LevelFailedCameraView"), nullptr);
}

class OtherTags : public CollisionTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(OtherTags, NeverCrashTheBoat) {
  ahead("Thing", GetParam());
  driveForward(1.0f);
  EXPECT_EQ(events->ends("crash"), 0);
  EXPECT_FALSE(gm->isGameOver);
  EXPECT_TRUE(oneShots().empty());
}

// "obstacle" shows that the tag match is case-sensitive. "Fuel" is a solid box here, not the
// trigger of the spot tests, and does not crash the boat either.
INSTANTIATE_TEST_SUITE_P(Tags, OtherTags, ::testing::Values("shark", "Untagged", "obstacle", "Fuel"));

TEST_F(CollisionTest, TakingASpotDropsTheAnchorAndShowsTheCollectButton) {
  engine::SceneObject& spot = ahead("Spot", "Fuel", true);
  // The spot is destroyed on contact, which would leave the plain reference dangling; the Ref
  // turns false instead.
  engine::Ref<engine::SceneObject> spotRef(spot);
  EXPECT_FALSE(trawler::BoatController::instance(*world)->isAnchorDown);
  // Driving stops in the frame the button appears, because the burst hangs on the boat and further
  // frames would carry it away from z = 8.
  driveUntil(0.7f, [this] { return active(ui->CollectFish_Btn); });
  EXPECT_FALSE(spotRef);  // destroyed: each spot is taken once
  EXPECT_TRUE(trawler::BoatController::instance(*world)->isAnchorDown);
  EXPECT_TRUE(active(ui->CollectFish_Btn));
  EXPECT_FALSE(gm->isGameOver);
  engine::SceneObject* effect = childNamed("Burst(Clone)");
  ASSERT_NE(effect, nullptr);
  EXPECT_TRUE(effect->activeSelf());
  EXPECT_NEAR(glm::distance(effect->transform().position(), glm::vec3(0.0f, 0.0f, 8.0f)), 0.0f, 1e-4f);
  int bursts = 0;
  for (engine::Transform* c : boat().root->transform().children())
    bursts += c->object().name() == "Burst(Clone)";
  EXPECT_EQ(bursts, 1);
}

TEST_F(CollisionTest, ASpotTakenAfterTheLevelEndedStillShowsTheButton) {
  // Unlike the crash, taking a spot does not depend on whether the level has ended.
  gm->isGameOver = true;
  ahead("Spot", "Fuel", true);
  driveForward(0.7f);
  EXPECT_TRUE(active(ui->CollectFish_Btn));
  EXPECT_TRUE(trawler::BoatController::instance(*world)->isAnchorDown);
}

TEST_F(CollisionTest, MissingEffectTemplatesAreReportedAndTheCrashStillHappens) {
  auto* handler = CollisionHandler::mee(*world).get();
  ASSERT_NE(handler, nullptr);
  // The template is dropped before the drive, so the crash has to skip the effect and still open
  // the failed-level panel.
  handler->_Particle.reset();
  ahead("Rock", "Obstacle");
  driveForward(1.0f);
  EXPECT_TRUE(active(ui->LF_PopUp));
  EXPECT_TRUE(logged("CollisionHandler on \"Boat0\" has no _Particle template; no effect is shown"));
}

TEST_F(CollisionTest, DisableColliderSwitchesTheHullOff) {
  CollisionHandler::mee(*world)->DisableCollider();
  // With this collider off, driving into the rock gives no contact to act on, so no crash is
  // recorded.
  EXPECT_FALSE(CollisionHandler::mee(*world)->_cCollider->enabled());
  ahead("Rock", "Obstacle");
  driveForward(1.0f);
  EXPECT_EQ(events->ends("crash"), 0);
}
