// The boat in a running world: floating, driving, the anchor and the engine sound.
#include "game/boat/boat_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/audio/generated_clips.h"
#include "engine/math/math.h"
#include "game/boat/boat_fixture.h"
#include "game/boat/steering_wheel.h"

namespace trawler {
namespace {

using boat_testing::BoatWorld;
using boat_testing::expectVec;

class BoatControllerTest : public BoatWorld {
 protected:
  // A wheel held at `angle` degrees: its object stays inactive so it never springs back.
  SteeringWheel& heldWheel(float angle) {
    engine::SceneObject& o = world.createObject("SteeringWheel");
    o.setActive(false);
    auto& w = o.addComponent<SteeringWheel>();
    w.wheelAngle = angle;
    return w;
  }
  float heading(const BoatController& b) { return b.transform().eulerAngles().y; }
  // Signed forward speed.
  float forwardSpeed(const BoatController& b) { return glm::dot(b.rb->velocity(), b.transform().forward()); }
};

TEST_F(BoatControllerTest, CreationSetsUpTheBodyAndStartsTheEngineLoop) {
  engine::SceneObject& o = world.createObject("Boat");
  o.setActive(false);  // creation waits for the fields, as in a scene build
  auto& b = o.addComponent<BoatController>();
  b.engineSound = engine::GeneratedClips::get("engine");
  b.mass = 2500.0f;
  o.setActive(true);

  EXPECT_EQ(BoatController::instance(world).get(), &b);
  ASSERT_TRUE(b.rb);
  EXPECT_EQ(b.rb.get(), o.getComponent<engine::RigidBody>());
  EXPECT_FLOAT_EQ(b.rb->mass, 2500.0f);
  EXPECT_FLOAT_EQ(b.rb->linearDrag, 0.1f);
  EXPECT_FLOAT_EQ(b.rb->angularDrag, 0.8f);
  expectVec(b.rb->centerOfMass, {0.0f, -0.5f, 0.0f}, 0.0f);
  EXPECT_TRUE(b.rb->interpolate);
  // No collider on the object: the hull box is added, or the boat would never meet the water.
  auto* hull = o.getComponent<engine::BoxCollider>();
  ASSERT_NE(hull, nullptr);
  expectVec(hull->size, {3.0f, 3.0f, 6.0f}, 0.0f);

  ASSERT_TRUE(b.audioS);
  EXPECT_EQ(b.audioS->clip(), b.engineSound);
  EXPECT_TRUE(b.audioS->loop());
  EXPECT_TRUE(b.audioS->isPlaying());
}

TEST_F(BoatControllerTest, KeepsTheBodyAndSourceItFindsAndTheLastBoatIsTheInstance) {
  engine::SceneObject& o = world.createObject("Boat");
  o.setActive(false);
  auto& body = o.addComponent<engine::RigidBody>();
  auto& source = o.addComponent<engine::AudioSource>();
  auto& first = o.addComponent<BoatController>();
  o.setActive(true);
  EXPECT_EQ(first.rb.get(), &body);
  EXPECT_EQ(first.audioS.get(), &source);
  EXPECT_EQ(o.getComponents<engine::RigidBody>().size(), 1u);

  BoatController& second = boat({30.0f, 0.5f, 0.0f});
  EXPECT_EQ(BoatController::instance(world).get(), &second);
}

TEST_F(BoatControllerTest, ComesToRestWithItsPivotHalfAUnitAboveFlatWater) {
  water();
  BoatController& b = boat({0.0f, 1.5f, 0.0f});  // dropped from a unit higher
  run(15.0f);
  EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(glm::length(b.rb->velocity()), 0.0f, 0.02f);
  // Level: no roll or pitch from still water.
  EXPECT_NEAR(glm::dot(b.transform().up(), glm::vec3(0, 1, 0)), 1.0f, 1e-3f);
}

TEST_F(BoatControllerTest, OutOfTheWaterItFallsLikeAnyBodyWhateverTheControls) {
  BoatController& b = boat({0.0f, 50.0f, 0.0f});
  b._steerControl = &heldWheel(200.0f);
  // The same body without the controller.
  engine::SceneObject& ref = world.createObject("Reference");
  ref.transform().setPosition({20.0f, 50.0f, 0.0f});
  ref.addComponent<engine::BoxCollider>().size = {3.0f, 3.0f, 6.0f};
  auto& refBody = ref.addComponent<engine::RigidBody>();
  refBody.mass = 3000.0f;
  refBody.linearDrag = 0.1f;
  refBody.angularDrag = 0.8f;
  refBody.centerOfMass = {0.0f, -0.5f, 0.0f};
  throttle(1.0f);
  const float volumeBefore = b.audioS->volume();

  run(1.0f);
  EXPECT_FALSE(b.waterSurface);
  const glm::vec3 v = b.rb->velocity();
  EXPECT_LT(v.y, -9.0f);
  EXPECT_FLOAT_EQ(v.y, refBody.velocity().y);
  EXPECT_EQ(v.x, 0.0f);
  EXPECT_EQ(v.z, 0.0f);
  expectVec(b.rb->angularVelocity(), glm::vec3(0.0f), 1e-6f);
  EXPECT_FLOAT_EQ(b.audioS->volume(), volumeBefore);  // no sound update either
  EXPECT_FLOAT_EQ(b.rpmPitch, 0.0f);
}

TEST_F(BoatControllerTest, FullThrottleDrivesAheadAndRaisesTheEngine) {
  water();
  BoatController& b = boat();
  throttle(1.0f);
  run(3.0f);
  EXPECT_GT(forwardSpeed(b), 1.0f);
  EXPECT_GT(b.transform().position().z, 1.0f);
  EXPECT_NEAR(b.transform().position().x, 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(b.audioS->volume(), 1.5f);
  // rpmPitch = Lerp(rpmPitch, 1, 0.02 * 0.4) once per step in the water: about 150 steps in 3 s.
  EXPECT_GT(b.rpmPitch, 1.0f - std::pow(1.0f - 0.008f, 145.0f));
  EXPECT_LE(b.rpmPitch, 1.0f - std::pow(1.0f - 0.008f, 150.0f));
  EXPECT_FLOAT_EQ(b.audioS->pitch(), b.rpmPitch * 0.7f + 0.3f);
}

TEST_F(BoatControllerTest, AnchorDownReversesTheThrustAndDragClimbsTowardTen) {
  water();
  BoatController& b = boat();
  b.isAnchorDown = true;
  throttle(1.0f);
  frame();
  EXPECT_NEAR(b.rb->linearDrag, 0.1f + 9.9f * kFrame * 0.2f, 1e-5f);
  run(2.0f);
  EXPECT_LT(forwardSpeed(b), -0.05f);  // pushed astern
  run(8.0f);
  // 10 - 9.9 * (1 - dt * 0.2)^frames after 10 s at 60 frames per second.
  const float expected = 10.0f - 9.9f * std::pow(1.0f - kFrame * 0.2f, 601.0f);
  EXPECT_NEAR(b.rb->linearDrag, expected, 1e-2f);
  EXPECT_LT(b.rb->linearDrag, 10.0f);
  // Raised: free drag at the next frame.
  b.isAnchorDown = false;
  frame();
  EXPECT_FLOAT_EQ(b.rb->linearDrag, 0.1f);
}

TEST_F(BoatControllerTest, WheelToStarboardTurnsToStarboardAheadAndAstern) {
  for (float t : {1.0f, -1.0f}) {
    SCOPED_TRACE(t > 0 ? "ahead" : "astern");
    world.clear();
    water();
    BoatController& b = boat();
    b._steerControl = &heldWheel(200.0f);
    throttle(t);
    run(4.0f);
    EXPECT_GT(b.rb->angularVelocity().y, 0.01f);
    const float turned = engine::math::deltaAngle(0.0f, heading(b));
    EXPECT_GT(turned, 1.0f);
  }
}

TEST_F(BoatControllerTest, WithoutControlThrottleAndWheelReadAsZero) {
  water();
  BoatController& b = boat();
  b._steerControl = &heldWheel(-200.0f);
  b.canControl = false;
  throttle(1.0f);
  run(3.0f);
  EXPECT_NEAR(forwardSpeed(b), 0.0f, 1e-3f);
  EXPECT_NEAR(b.rb->angularVelocity().y, 0.0f, 1e-4f);
  EXPECT_NEAR(b.transform().position().y, 0.5f, 0.05f);  // still floating
  EXPECT_FLOAT_EQ(b.audioS->volume(), 0.5f);
  EXPECT_FLOAT_EQ(b.rpmPitch, 0.0f);
}

TEST_F(BoatControllerTest, NoWheelAssignedStillDrivesStraight) {
  water();
  BoatController& b = boat();
  throttle(1.0f);
  run(2.0f);
  EXPECT_GT(forwardSpeed(b), 0.5f);
  EXPECT_NEAR(b.rb->angularVelocity().y, 0.0f, 1e-5f);
}

TEST_F(BoatControllerTest, GameOverSilencesTheEngineEveryStep) {
  water();
  GameManager& gm = gameManager();
  BoatController& b = boat();
  throttle(1.0f);
  run(0.5f);
  EXPECT_FLOAT_EQ(b.audioS->volume(), 1.5f);
  gm.isGameOver = true;
  for (int i = 0; i < 30; ++i) {
    frame();
    b.audioS->setVolume(0.7f);  // whatever set it in between
    frame();
    frame();
    EXPECT_FLOAT_EQ(b.audioS->volume(), 0.0f);
  }
}

TEST_F(BoatControllerTest, AGameManagerMadeOrActivatedAfterStepsWithoutOneIsFound) {
  for (const bool madeActive : {false, true}) {
    SCOPED_TRACE(madeActive ? "made active" : "made inactive, then activated");
    water();
    BoatController& b = boat();
    throttle(1.0f);
    run(0.5f);
    EXPECT_FLOAT_EQ(b.audioS->volume(), 1.5f);
    engine::SceneObject& o = world.createObject("GameManager");
    o.setActive(false);
    auto& gm = o.addComponent<GameManager>();
    gm.isGameOver = true;
    if (!madeActive) {
      run(0.5f);  // an inactive, unpublished manager is not found
      EXPECT_FLOAT_EQ(b.audioS->volume(), 1.5f);
    }
    o.setActive(true);
    gm.isGameOver = true;  // its start reads the flag afresh
    run(0.1f);             // a few steps: a frame need not hold one
    EXPECT_FLOAT_EQ(b.audioS->volume(), 0.0f);
    world.clear();
    frame();
  }
}

}  // namespace
}  // namespace trawler
