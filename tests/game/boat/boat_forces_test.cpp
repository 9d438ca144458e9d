// The force model by number: one step's forces for a hull in a known pose.
#include "game/boat/boat_forces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/math/math.h"
#include "game/boat/water_surface.h"

namespace trawler {
namespace {

// Differences up to and including eps pass, so an eps of 0 demands equality.
void expectVec(const glm::vec3& actual, const glm::vec3& expected, float eps = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

// With zero frequencies the wave sines stay at zero at any time, so expected points need no wave
// term.
WaterSurface flatWater() {
  WaterSurface w;
  w.waveFreq1 = w.waveFreq2 = w.waveFreq3 = 0.0f;
  return w;
}

// A boat at `position` with heading/pitch/roll `euler` (degrees), water level 0.
BoatStepInputs pose(const glm::vec3& position, const glm::vec3& euler = glm::vec3(0.0f)) {
  // Inputs not set here, such as throttle, wheel and velocity, keep their defaults until a test
  // changes them.
  BoatStepInputs in;
  in.rotation = engine::math::fromEuler(euler);
  // Rotation applies first and translation second, so the hull turns about its own pivot; the
  // other order would swing its position around the world origin.
  in.localToWorld = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(in.rotation);
  return in;
}

TEST(BoatForces, AtRestDepthBuoyancyCarriesTheMassExactly) {
  const WaterSurface water = flatWater();
  const BoatForces f = computeBoatForces(HullSettings{}, water, pose({0.0f, 0.5f, 0.0f}));
  // The hull is 3 high with its pivot in the middle, so a pivot at 0.5 puts the bottom at -1: one
  // unit of three is under water.
  EXPECT_NEAR(f.submersion, 1.0f / 3.0f, 1e-6f);
  // 1/3 of 9000 is the default mass of 3000: the weight is balanced.
  expectVec(f.buoyancy, {0.0f, 3000.0f * 9.81f, 0.0f}, 0.05f);
  expectVec(f.buoyancyPoint, {0.0f, 0.5f, 0.0f});
}

TEST(BoatForces, SubmersionRunsFromDryToFullAcrossTheHullHeight) {
  const WaterSurface water = flatWater();
  // Level submersion is (1.5 - pivotY) / 3, limited to 0 through 1. A pivot at 0 gives 0.5, while
  // 2 and -5 would fall outside the range and test the limits.
  struct Case {
    float pivotY, submersion;
  } cases[] = {{2.0f, 0.0f}, {1.5f, 0.0f}, {0.0f, 0.5f}, {-1.5f, 1.0f}, {-5.0f, 1.0f}};
  for (const Case& c : cases) {
    const BoatForces f = computeBoatForces(HullSettings{}, water, pose({0.0f, c.pivotY, 0.0f}));
    EXPECT_NEAR(f.submersion, c.submersion, 1e-6f) << "pivot at " << c.pivotY;
    EXPECT_NEAR(f.buoyancy.y, c.submersion * 9000.0f * 9.81f, 0.1f) << "pivot at " << c.pivotY;
  }
}

TEST(BoatForces, FullThrottleThrustsAlongForwardAtTheBottomOfTheStern) {
  const WaterSurface water = flatWater();
  // A position away from the origin shows that the propeller point moves with the boat while the
  // thrust, a direction, does not.
  BoatStepInputs in = pose({4.0f, 0.5f, 7.0f});
  in.throttle = 1.0f;
  const BoatForces f = computeBoatForces(HullSettings{}, water, in);
  ASSERT_TRUE(f.propellerInWater);
  expectVec(f.thrust, {0.0f, 0.0f, 10000.0f});
  // The propeller sits 1.5 below and 3 behind the pivot: 0.5 - 1.5 = -1 and 7 - 3 = 4.
  expectVec(f.propellerPoint, {4.0f, -1.0f, 4.0f});
}

TEST(BoatForces, ThrustFollowsTheHeadingAndTheAnchorReversesIt) {
  const WaterSurface water = flatWater();
  BoatStepInputs in = pose({0.0f, 0.5f, 0.0f}, {0.0f, 90.0f, 0.0f});  // bow toward +x
  in.throttle = 1.0f;
  expectVec(computeBoatForces(HullSettings{}, water, in).thrust, {10000.0f, 0.0f, 0.0f});
  in.anchorDown = true;
  expectVec(computeBoatForces(HullSettings{}, water, in).thrust, {-10000.0f, 0.0f, 0.0f});
  // The anchor is still down from the step above, so the two signs cancel: -0.5 * -10000 = 5000.
  in.throttle = -0.5f;  // astern with the anchor down pushes ahead
  expectVec(computeBoatForces(HullSettings{}, water, in).thrust, {5000.0f, 0.0f, 0.0f});
}

TEST(BoatForces, WheelTiltsTheThrustToPortByAtMostNearlyHalfADegree) {
  const WaterSurface water = flatWater();
  BoatStepInputs in = pose({0.0f, 0.5f, 0.0f});
  in.throttle = 1.0f;
  in.wheel = 1.0f;
  const BoatForces f = computeBoatForces(HullSettings{}, water, in);
  // Full wheel is 0.45 degrees, converted to radians: about 0.00785. That moves roughly 78.5 of
  // the 10000 sideways and leaves the forward part almost unchanged.
  const float a = 0.45f * 0.017453292f;
  // The stern is pushed to port, so the bow swings to starboard.
  expectVec(f.thrust, {-10000.0f * std::sin(a), 0.0f, 10000.0f * std::cos(a)});
}

TEST(BoatForces, NoThrustWhileThePropellerIsOutOfTheWater) {
  const WaterSurface water = flatWater();
  BoatStepInputs in = pose({0.0f, 1.5f, 0.0f});  // propeller exactly at the water level: not below it
  in.throttle = 1.0f;
  BoatForces f = computeBoatForces(HullSettings{}, water, in);
  EXPECT_FALSE(f.propellerInWater);
  expectVec(f.thrust, glm::vec3(0.0f));
  // Bow pitched down 30 degrees: the stern rises clear.
  in = pose({0.0f, 0.5f, 0.0f}, {30.0f, 0.0f, 0.0f});
  // pose() returned fresh inputs, so the throttle must be set again, or the zero thrust below
  // would say nothing about the propeller.
  in.throttle = 1.0f;
  f = computeBoatForces(HullSettings{}, water, in);
  // Pitching by 30 degrees lifts the stern by 3 * sin 30 = 1.5, while the 1.5 drop shrinks to
  // about 1.3, so the point ends near 0.5 + 1.5 - 1.3 = 0.7.
  EXPECT_GT(f.propellerPoint.y, 0.0f);
  EXPECT_FALSE(f.propellerInWater);
  expectVec(f.thrust, glm::vec3(0.0f));
}

TEST(BoatForces, TurningTorqueGrowsWithTheSquareOfTheForwardSpeedEitherWay) {
  const WaterSurface water = flatWater();
  // The expected torque is 45 * speed squared * wheel: 45 * 25 * 0.5 = 562.5. Squaring drops the
  // sign of the speed, so the wheel alone decides the direction.
  struct Case {
    float heading, forwardSpeed, wheel, torqueY;
  } cases[] = {
      {0.0f, 10.0f, 1.0f, 4500.0f},  {0.0f, -10.0f, 1.0f, 4500.0f},   {0.0f, 10.0f, -1.0f, -4500.0f},
      {0.0f, 5.0f, 0.5f, 562.5f},    {0.0f, 10.0f, 0.0f, 0.0f},       {0.0f, 0.0f, 1.0f, 0.0f},
      {90.0f, 10.0f, 1.0f, 4500.0f}, {200.0f, -10.0f, 1.0f, 4500.0f},
  };
  for (const Case& c : cases) {
    BoatStepInputs in = pose({0.0f, 0.5f, 0.0f}, {0.0f, c.heading, 0.0f});
    // Velocity is given in world space, so the forward speed is turned by the heading; the torque
    // must then come out the same on any heading.
    in.velocity = in.rotation * glm::vec3(0.0f, 0.0f, c.forwardSpeed);
    in.wheel = c.wheel;
    const BoatForces f = computeBoatForces(HullSettings{}, water, in);
    expectVec(f.torque, {0.0f, c.torqueY, 0.0f}, 0.01f);
  }
}

TEST(BoatForces, SidewaysSpeedTurnsNothing) {
  const WaterSurface water = flatWater();
  BoatStepInputs in = pose({0.0f, 0.5f, 0.0f});
  // The speed is all along x while the bow points along z. Using the total speed instead of its
  // forward part would give 4500 here.
  in.velocity = {10.0f, 0.0f, 0.0f};
  in.wheel = 1.0f;
  expectVec(computeBoatForces(HullSettings{}, water, in).torque, glm::vec3(0.0f));
}

TEST(BoatForces, DragOpposesEachLocalAxisWithItsOwnCoefficient) {
  const WaterSurface water = flatWater();
  BoatStepInputs in = pose({2.0f, 0.5f, 3.0f});
  in.velocity = {1.0f, -2.0f, 5.0f};
  const BoatForces f = computeBoatForces(HullSettings{}, water, in);
  // The heading is zero, so local and world axes coincide and the velocity can be used directly: d
  // is (-6, 8, -1).
  const glm::vec3 d = -glm::vec3(1.0f * 6.0f, -2.0f * 4.0f, 5.0f * 0.2f);
  // The quadratic part scales every axis by the length of the whole velocity, not by that axis's
  // own speed.
  const float speed = std::sqrt(1.0f + 4.0f + 25.0f);
  // The wet factor is 1 + 7 * submersion, about 3.33 at a third submerged.
  const float wet = 1.0f / 3.0f * 7.0f + 1.0f;
  expectVec(f.quadraticDrag, d * speed * wet, 1e-2f);
  expectVec(f.linearDrag, d * 500.0f, 1e-2f);
  // Under the pivot, at the depth of the hull's lowest point below the water level.
  expectVec(f.dragPoint, {2.0f, -1.5f, 3.0f});
}

TEST(BoatForces, QuadraticDragFactorRunsFromOneDryToTheWaterFactorSubmerged) {
  const WaterSurface water = flatWater();
  for (float y : {3.0f, -3.0f}) {
    BoatStepInputs in = pose({0.0f, y, 0.0f});
    in.velocity = {0.0f, 0.0f, 2.0f};
    const BoatForces f = computeBoatForces(HullSettings{}, water, in);
    const float factor = y > 0.0f ? 1.0f : 8.0f;
    // Speed 2 with coefficient 0.2 gives -0.8 when dry and, eight times that, -6.4 when fully
    // submerged.
    EXPECT_NEAR(f.quadraticDrag.z, -2.0f * 0.2f * 2.0f * factor, 1e-4f) << "pivot at " << y;
  }
}

TEST(BoatForces, HeelMovesTheBuoyancyPointTowardTheLowSide) {
  const WaterSurface water = flatWater();
  // Rolled 20 degrees about the bow axis: the right side (starboard) points down when right.y < 0.
  BoatStepInputs in = pose({0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, -20.0f});
  const glm::vec3 right = in.rotation * glm::vec3(1, 0, 0);
  // Confirms the sign of the roll first; otherwise the check on x below could pass for the wrong
  // side.
  ASSERT_LT(right.y, 0.0f);
  const BoatForces f = computeBoatForces(HullSettings{}, water, in);
  EXPECT_GT(f.buoyancyPoint.x, 0.0f);  // toward starboard, the lower side
  // Bow down: the point moves forward.
  in = pose({0.0f, 0.5f, 0.0f}, {10.0f, 0.0f, 0.0f});
  // Only the direction of the shift is checked, not its size.
  EXPECT_GT(computeBoatForces(HullSettings{}, water, in).buoyancyPoint.z, 0.0f);
}

TEST(BoatForces, DefaultWavesSwayTheBuoyancyPointInXAndZOnly) {
  const WaterSurface water;  // the defaults: wave 1 silent, waves 2 and 3 running
  for (float t : {0.0f, 0.4f, 1.7f, 5.0f, 12.3f}) {
    const glm::vec3 o = waveOffset(water, t);
    EXPECT_EQ(o.y, 0.0f);
    // At t = 1.7 the two terms are about 0.020 and 0.061, so x is near 0.081. Wave 1 adds nothing,
    // so it has no term here.
    EXPECT_NEAR(o.x, 0.025f * std::sin(1.3f * t) + 0.125f * std::sin(0.3f * t), 1e-6f);
    EXPECT_NEAR(o.z, 0.1f * std::sin(1.3f * t) + 0.03f * std::sin(0.3f * t), 1e-6f);
    BoatStepInputs in = pose({0.0f, 0.5f, 0.0f});
    in.time = t;
    const BoatForces f = computeBoatForces(HullSettings{}, water, in);
    EXPECT_NEAR(f.buoyancyPoint.y, 0.5f, 1e-6f);
    EXPECT_NEAR(f.buoyancy.y, 3000.0f * 9.81f, 0.05f);  // the waves never change the lift
  }
  // The same moment with and without waves: the defaults must give a shift, and zero frequencies
  // exactly none.
  EXPECT_NE(waveOffset(water, 1.7f).x, 0.0f);
  expectVec(waveOffset(flatWater(), 1.7f), glm::vec3(0.0f), 0.0f);
}

}  // namespace
}  // namespace trawler
