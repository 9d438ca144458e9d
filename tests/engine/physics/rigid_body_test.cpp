/*
 * Checks how rigid bodies move: gravity, forces and torques, centre of mass, drag, sleep,
 * teleports, drawn poses and kinematic bodies. Expected values are worked out by hand from the
 * fixed step and compared with what the body reports. Some tests go through the frame loop; those
 * that need one exact step call syncTransforms, apply a force and then call simulate themselves.
 * The last test uses a bare world to show what remains without physics.
 */
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/math/math.h"
#include "physics_fixture.h"
#include "tests/support/log_capture.h"

using engine::RigidBody;
using physics_testing::expectNear;
using physics_testing::PhysicsFixture;

namespace {

// Must equal the world's fixed step, since expected velocities and distances are computed from it.
constexpr float kStep = 0.02f;
constexpr float kG = 9.81f;

// Adds a constant world force every physics step, as game components do.
class Thruster : public engine::ComponentOf<Thruster> {
 public:
  glm::vec3 force{0.0f};

 protected:
  // The object must carry a RigidBody, as the result is used without a check. The force is added
  // again each step because it acts for one step only.
  void onStep() override { object().getComponent<RigidBody>()->addForce(force); }
};

class RigidBodies : public PhysicsFixture {};

}  // namespace

TEST_F(RigidBodies, FallsAsGravityPredicts) {
  auto& crate = object("Crate", {0, 100, 0});
  box(crate);
  auto& rb = body(crate, 2.0f);
  for (int i = 0; i < 60; ++i) world.frame(1.0f / 60.0f);  // one second of game time: 50 steps
  // Fifty steps drop it 9.81 * 0.02 * 0.02 * (50 * 51 / 2) = 5.003 m against the analytic 4.905.
  // The gap of 0.098 fits the 0.11 tolerance.
  const float t = 1.0f;
  EXPECT_NEAR(rb.velocity().y, -kG * t, 1e-3f);
  // Semi-implicit Euler runs ahead of the analytic drop by g * dt * t / 2 (0.1 m after a second).
  EXPECT_NEAR(crate.transform().position().y, 100.0f - 0.5f * kG * t * t, 0.11f);
  EXPECT_NEAR(crate.transform().position().x, 0.0f, 1e-5f);
}

TEST_F(RigidBodies, AnUpwardForceOfItsWeightHoldsItStill) {
  auto& crate = object("Crate", {0, 10, 0});
  box(crate);
  auto& rb = body(crate, 3000.0f);
  crate.addComponent<Thruster>().force = glm::vec3(0, 3000.0f * kG, 0);
  frames(200);
  EXPECT_NEAR(crate.transform().position().y, 10.0f, 1e-3f);
  // A single step without the thrust would leave 9.81 * 0.02 = 0.196 m/s, far outside this
  // tolerance.
  EXPECT_NEAR(glm::length(rb.velocity()), 0.0f, 1e-4f);
}

// The expected turn is the sign of (point - centerOfMass) x force. With the centre raised to y =
// 2, a push at y = 1 has a lever of -1 and turns the block the other way.
struct TorqueCase {
  const char* name;
  glm::vec3 centerOfMass;
  glm::vec3 force;
  glm::vec3 point;     // in the body's frame; the body sits at the origin unrotated
  glm::vec3 spinSign;  // expected sign of each angular velocity component (0: stays ~0)
};

class ForceAtPosition : public PhysicsFixture, public ::testing::WithParamInterface<TorqueCase> {};

TEST_P(ForceAtPosition, TurnsAboutTheCentreOfMass) {
  const TorqueCase& c = GetParam();
  auto& block = object("Block");
  box(block);
  auto& rb = body(block, 2.0f, false);
  rb.centerOfMass = c.centerOfMass;
  // The new centre of mass has to reach the simulated body before the force is added, or the lever
  // arm would be measured from the old one.
  physics.syncTransforms();
  rb.addForceAtPosition(c.force, c.point);
  physics.simulate(kStep);
  glm::vec3 w = rb.angularVelocity();
  for (int i = 0; i < 3; ++i) {
    if (c.spinSign[i] > 0) {
      EXPECT_GT(w[i], 1e-3f) << "axis " << i;
    } else if (c.spinSign[i] < 0) {
      EXPECT_LT(w[i], -1e-3f) << "axis " << i;
    } else {
      EXPECT_NEAR(w[i], 0.0f, 1e-5f) << "axis " << i;
    }
  }
  // Wherever it acts, the force accelerates the centre of mass by F / m.
  expectNear(rb.velocity(), c.force / 2.0f * kStep, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForceAtPosition,
    ::testing::Values(TorqueCase{"PushAboveCentre", {0, 0, 0}, {10, 0, 0}, {0, 1, 0}, {0, 0, -1}},
                      TorqueCase{"PushBelowCentre", {0, 0, 0}, {10, 0, 0}, {0, -1, 0}, {0, 0, 1}},
                      TorqueCase{"RaisedCentreFlipsTheTurn", {0, 2, 0}, {10, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                      TorqueCase{"SidePushTurnsAboutUp", {0, 0, 0}, {0, 0, 10}, {1, 0, 0}, {0, -1, 0}},
                      TorqueCase{
                          "ThroughLoweredCentreNoTurn", {0, -0.5f, 0}, {10, 0, 0}, {0, -0.5f, 0}, {0, 0, 0}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(RigidBodies, TurnsAboutACentreOfMassOffThePivot) {
  auto& hull = object("Hull");
  box(hull, {3, 3, 6});
  auto& rb = body(hull, 3000.0f, false);
  rb.centerOfMass = {0, -0.5f, 0};
  rb.angularDrag = 0.0f;
  // One step lets the body take its mass, centre and drag before the spin is set; with no angular
  // drag, pi rad/s for 50 steps then gives exactly pi.
  frames(1);
  rb.setAngularVelocity({0, 0, glm::pi<float>()});
  frames(50);  // half a turn about z
  expectNear(rb.worldCenterOfMass(), glm::vec3(0, -0.5f, 0), 1e-3f);
  // The centre of mass stays at y = -0.5 while the pivot swings from 0.5 above it to 0.5 below,
  // ending at -1.
  expectNear(hull.transform().position(), glm::vec3(0, -1.0f, 0), 1e-3f);
  EXPECT_NEAR(hull.transform().up().y, -1.0f, 1e-3f);
}

TEST_F(RigidBodies, RestsOnItsHullWhateverTheCentreOfMass) {
  ground();
  auto& hull = object("Hull", {0, 2.2f, 0});
  box(hull, {3, 3, 6});
  // Only the balance point moves. Were the box shifted along with it, the hull would rest half a
  // metre off, well beyond the tolerance.
  body(hull, 3000.0f).centerOfMass = {0, -0.5f, 0};
  frames(150);
  EXPECT_NEAR(hull.transform().position().y, 2.0f, 0.03f);  // half its height above the deck at 0.5
}

TEST_F(RigidBodies, TorqueAndRelativeForceFollowTheBody) {
  auto& block = object("Block");
  block.transform().setEulerAngles({0, 90, 0});  // local +z now points along world +x
  box(block);
  auto& rb = body(block, 1.0f, false);
  // Passes the 90 degree turn on to the body first, so the relative force is turned to world +x: 5
  // N on 1 kg for 0.02 s gives 0.1 m/s.
  physics.syncTransforms();
  rb.addRelativeForce({0, 0, 5});
  rb.addTorque({0, 2, 0});
  physics.simulate(kStep);
  expectNear(rb.velocity(), glm::vec3(5 * kStep, 0, 0), 1e-5f);
  EXPECT_GT(rb.angularVelocity().y, 0.0f);
}

// The factor is 1 - drag * 0.02, held between 0 and 1: drag 10 keeps 0.8, 60 would give -0.2 and
// so stops the body, and -3 counts as 0 and keeps everything.
struct DragCase {
  const char* name;
  float linearDrag, angularDrag;
  float linearFactor, angularFactor;  // kept per step
};

class Drag : public PhysicsFixture, public ::testing::WithParamInterface<DragCase> {};

TEST_P(Drag, ScalesVelocityByOneMinusDragTimesStep) {
  const DragCase& c = GetParam();
  auto& block = object("Block");
  box(block);
  auto& rb = body(block, 5.0f, false);
  rb.linearDrag = c.linearDrag;
  rb.angularDrag = c.angularDrag;
  physics.syncTransforms();
  rb.setVelocity({3, 0, -4});
  rb.setAngularVelocity({0, 2, 0});
  frames(1);
  expectNear(rb.velocity(), glm::vec3(3, 0, -4) * c.linearFactor, 1e-5f);
  expectNear(rb.angularVelocity(), glm::vec3(0, 2, 0) * c.angularFactor, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Drag,
                         ::testing::Values(DragCase{"Linear10", 10.0f, 0.0f, 0.8f, 1.0f},
                                           DragCase{"Angular10", 0.0f, 10.0f, 1.0f, 0.8f},
                                           DragCase{"Light", 0.1f, 0.8f, 0.998f, 0.984f},
                                           DragCase{"BeyondOneStepStops", 60.0f, 75.0f, 0.0f, 0.0f},
                                           DragCase{"NegativeCountsAsNone", -3.0f, 0.0f, 1.0f, 1.0f}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(RigidBodies, SleepsWhenStillAndWakesWhenPushed) {
  auto& block = object("Block");
  box(block);
  auto& rb = body(block, 1.0f, false);
  frames(150);  // three seconds at rest
  ASSERT_TRUE(rb.sleeping());
  rb.addForce(glm::vec3(0.0f));
  EXPECT_TRUE(rb.sleeping()) << "a zero force is no push";
  // The push wakes the body at once, before a step runs; 50 N on 1 kg then moves it about 0.02 m.
  rb.addForce({50, 0, 0});
  EXPECT_FALSE(rb.sleeping());
  frames(1);
  EXPECT_GT(block.transform().position().x, 0.0f);
}

TEST_F(RigidBodies, NewGravityReachesSleepingBodies) {
  // Without gravity the block can fall asleep in mid-air, with no ground needed. The later change
  // must wake it, or its velocity would stay 0.
  physics.setGravity(glm::vec3(0.0f));
  auto& block = object("Block");
  box(block);
  auto& rb = body(block);
  frames(150);
  ASSERT_TRUE(rb.sleeping());
  physics.setGravity({0, -2, 0});
  frames(1);
  EXPECT_NEAR(rb.velocity().y, -2 * kStep, 1e-5f);
  EXPECT_EQ(physics.gravity(), glm::vec3(0, -2, 0));
}

TEST_F(RigidBodies, SettingTheTransformTeleportsAndKeepsVelocity) {
  auto& crate = object("Crate", {0, 50, 0});
  box(crate);
  auto& rb = body(crate);
  frames(10);
  // Read before the jump, about -1.96 m/s after ten steps. One more step from y = 20 then ends
  // near 19.957; a body that lost its speed would end near 19.996.
  glm::vec3 v = rb.velocity();
  crate.transform().setPosition({5, 20, 0});
  frames(1);
  EXPECT_NEAR(crate.transform().position().x, 5.0f, 1e-5f);
  EXPECT_NEAR(crate.transform().position().y, 20.0f + (v.y - kG * kStep) * kStep, 1e-4f);
}

TEST_F(RigidBodies, DrawPoseTrailsTheLastStepByTheTimeSinceIt) {
  auto& puck = object("Puck");
  sphere(puck);
  auto& rb = body(puck, 1.0f, false);
  rb.interpolate = true;
  rb.setVelocity({1, 0, 0});
  for (int i = 0; i < 40; ++i) {
    world.frame(1.0f / 60.0f);
    // Blending needs two finished steps, so earlier frames are skipped. At 1 m/s position equals
    // time: at 0.1 s the puck is drawn at x = 0.08.
    if (world.clock().time() < 2 * kStep) continue;
    // Blending the last two steps shows the body where it was one step ago.
    EXPECT_NEAR(rb.drawPose().position.x, world.clock().time() - kStep, 1e-4f) << "frame " << i;
  }
  rb.interpolate = false;
  EXPECT_EQ(rb.drawPose().position, puck.transform().position());
  rb.interpolate = true;
  // Blending across the jump would draw the puck somewhere between its old and new places.
  puck.transform().setPosition({-3, 0, 0});
  EXPECT_EQ(rb.drawPose().position, glm::vec3(-3, 0, 0)) << "a teleport is drawn where it lands";
}

TEST_F(RigidBodies, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
  auto& paddle = object("Paddle", {-3, 0, 0});
  box(paddle, {1, 2, 2});
  auto& kb = body(paddle);
  kb.isKinematic = true;
  auto& ball = object("Ball", {0, 0, 0});
  sphere(ball);
  auto& rb = body(ball, 1.0f, false);
  // The paddle's face starts 2 m from the ball, so contact comes after about 20 of the 40 moves;
  // each move of 0.1 m per step amounts to 5 m/s.
  for (int i = 0; i < 40; ++i) {
    paddle.transform().translate({0.1f, 0, 0}, engine::Space::World);
    frames(1);
  }
  EXPECT_NEAR(paddle.transform().position().y, 0.0f, 1e-6f) << "gravity leaves a kinematic body alone";
  EXPECT_NEAR(kb.velocity().x, 0.1f / kStep, 1e-2f);
  EXPECT_GT(ball.transform().position().x, 1.0f) << "the paddle pushed the ball";
  EXPECT_GT(rb.velocity().x, 1.0f);
}

TEST_F(RigidBodies, BodyTurnedKinematicInPlayTakesItsVelocityFromItsMoves) {
  auto& lift = object("Lift", {0, 5, 0});
  box(lift);
  auto& kb = body(lift, 1.0f, false);
  frames(5);
  // The switch comes after five dynamic steps, so the velocity must from then on come from the
  // moves: 0.05 / 0.02 = 2.5 m/s up, later -5 m/s.
  kb.isKinematic = true;
  for (int i = 0; i < 10; ++i) {
    lift.transform().translate({0, 0.05f, 0}, engine::Space::World);
    frames(1);
  }
  EXPECT_NEAR(kb.velocity().y, 0.05f / kStep, 1e-2f);
  lift.transform().translate({0, -0.1f, 0}, engine::Space::World);
  frames(1);
  EXPECT_NEAR(kb.velocity().y, -0.1f / kStep, 1e-2f) << "and from each later move";
}

TEST_F(RigidBodies, InvalidMassIsReportedAndTheLastGoodOneKept) {
  // Created first, so that it is in place when the bad mass is reported.
  testing_support::LogCapture capture;
  std::vector<std::string>& lines = capture.lines;
  auto& crate = object("Crate", {0, 10, 0});
  box(crate);
  auto& rb = body(crate, 4.0f);
  crate.addComponent<Thruster>().force = glm::vec3(0, 4.0f * kG, 0);
  frames(1);
  rb.mass = -1.0f;
  frames(20);
  // Twenty steps run with the bad mass yet give one line, so the report isn't repeated each step.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Crate"), std::string::npos);
  EXPECT_NE(lines[0].find("mass"), std::string::npos);
  EXPECT_NEAR(crate.transform().position().y, 10.0f, 1e-3f) << "still 4 kg, still held up";
}

// Uses no fixture, so the world has no physics. Velocity is kept as plain data, no force or motion
// is applied, and the collider still works out its bounds from its own size.
TEST(RigidBodyWithoutPhysics, DoesNothingAndKeepsItsSettings) {
  engine::World world;
  auto& o = world.createObject("Loose");
  auto& c = o.addComponent<engine::BoxCollider>();
  auto& rb = o.addComponent<RigidBody>();
  rb.setVelocity({1, 2, 3});
  rb.addForce({0, 100, 0});
  for (int i = 0; i < 5; ++i) world.frame(0.02f);
  EXPECT_EQ(o.transform().position(), glm::vec3(0.0f));
  EXPECT_EQ(rb.velocity(), glm::vec3(1, 2, 3));
  EXPECT_FALSE(rb.sleeping());
  EXPECT_EQ(c.attachedBody(), nullptr);
  EXPECT_EQ(c.bounds().max, glm::vec3(0.5f));
}
