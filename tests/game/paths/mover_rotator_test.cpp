/*
 * Steps a MoverRotator through frames of 1/60 s and compares its position and rotation with values
 * worked out by hand. The tests place an object, add the component, set its public fields and then
 * run frames. A parameterized test covers the spin about a local axis; the others cover the swing
 * between startPos and endPos, including what a disabled component keeps. Order matters for the
 * swing: startPos is taken when the component first starts, so the object must stand in its place
 * before then.
 */
#include "game/paths/mover_rotator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/world.h"
#include "engine/math/math.h"

using trawler::MoverRotator;
using trawler::rotDirection;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class MoverRotatorTest : public ::testing::Test {
 protected:
  // The position is set before the component is added, so a start position read at any later
  // moment is already `at`.
  MoverRotator& mover(glm::vec3 at = glm::vec3(0.0f)) {
    engine::SceneObject& o = world.createObject("Mover");
    o.transform().setPosition(at);
    return o.addComponent<MoverRotator>();
  }
  void run(float seconds) {
    // Rounding matters because 1/60 has no exact float value: a quotient just under 30 would lose
    // a frame if it were cut off.
    const int n = static_cast<int>(std::lround(seconds / kDt));
    for (int i = 0; i < n; ++i) world.frame(kDt);
  }
  engine::World world;
};

struct SpinCase {
  const char* name;
  rotDirection dir;
  glm::vec3 axis;  // the local axis the object must have turned about
  float degrees;   // after one second with rotateSpeed 3
};

class Spin : public MoverRotatorTest, public ::testing::WithParamInterface<SpinCase> {};

}  // namespace

TEST_P(Spin, TurnsTenTimesRotateSpeedDegreesPerSecondAboutItsAxis) {
  const SpinCase& c = GetParam();
  MoverRotator& m = mover();
  m.isRotate = true;
  m.rotateSpeed = 3.0f;
  m.RotationDir = c.dir;
  // A tilted start shows the spin is about the object's own axis, not the world's.
  const glm::quat start = engine::math::fromEuler({20.0f, 0.0f, 0.0f});
  m.transform().setRotation(start);
  run(1.0f);
  // Multiplying on the right applies the turn in the object's own frame; on the left it would turn
  // about the world's axis. At rotateSpeed 3 the turn is 3 × 10 × 1 s = 30 degrees.
  const glm::quat expected = start * engine::math::angleAxis(c.degrees, c.axis);
  // A quaternion and its negative describe the same rotation, so the absolute dot product is near
  // 1 for equal rotations whichever sign comes out.
  EXPECT_NEAR(std::abs(glm::dot(m.transform().rotation(), expected)), 1.0f, 1e-5f) << c.name;
}

// The case names become part of the test names, so they must be unique and free of spaces. The
// value 7 matches no direction and must leave the tilted start as it is.
INSTANTIATE_TEST_SUITE_P(
    Directions, Spin,
    ::testing::Values(SpinCase{"Up", rotDirection::Up, {0, 1, 0}, 30.0f},
                      SpinCase{"Forward", rotDirection::Forward, {0, 0, 1}, 30.0f},
                      SpinCase{"BackWardTurnsTheOtherWay", rotDirection::BackWard, {0, 0, 1}, -30.0f},
                      SpinCase{"Left", rotDirection::Left, {1, 0, 0}, -30.0f},
                      SpinCase{"Right", rotDirection::Right, {1, 0, 0}, 30.0f},
                      SpinCase{"OutOfRangeSpinsNothing", static_cast<rotDirection>(7), {0, 1, 0}, 0.0f}),
    [](const ::testing::TestParamInfo<SpinCase>& p) { return std::string(p.param.name); });

TEST_F(MoverRotatorTest, SwingStartsAtEndPosReachesStartAndComesBack) {
  engine::SceneObject& end = world.createObject("End");
  end.transform().setPosition({10.0f, 0.0f, 0.0f});
  MoverRotator& m = mover({0.0f, 0.0f, 0.0f});
  m.isMovable = true;
  m.moveSpeed = std::numbers::pi_v<float>;  // there and back in 1 s
  m.endPos = &end.transform();

  world.frame(kDt);  // first frame: phase 2·dt, just short of endPos
  EXPECT_NEAR(m.transform().position().x, 10.0f * MoverRotator::SwingFactor(2 * kDt, m.moveSpeed), 1e-4f);
  EXPECT_GT(m.transform().position().x, 9.9f);
  // One frame has already run, so 29 more make 30. The phase gains 2·dt a frame and stands at 1.0
  // here.
  run(0.5f - kDt);  // π / (2·moveSpeed) = 0.5 s: at startPos
  EXPECT_NEAR(m.transform().position().x, 0.0f, 1e-3f);
  run(0.5f);  // π / moveSpeed = 1 s: back at endPos
  EXPECT_NEAR(m.transform().position().x, 10.0f, 1e-3f);

  end.transform().setPosition({0.0f, 0.0f, 20.0f});  // it follows a moving endPos
  world.frame(kDt);
  EXPECT_GT(m.transform().position().z, 19.0f);
}

TEST_F(MoverRotatorTest, ZeroMoveSpeedJumpsToEndPosAndStays) {
  engine::SceneObject& end = world.createObject("End");
  end.transform().setPosition({0.0f, 4.0f, 0.0f});
  MoverRotator& m = mover({1.0f, 0.0f, 0.0f});
  m.isMovable = true;
  m.endPos = &end.transform();
  // With no moveSpeed set the phase has no effect, so the factor stays at its first value, which
  // is endPos.
  run(0.5f);
  EXPECT_NEAR(glm::distance(m.transform().position(), glm::vec3(0, 4, 0)), 0.0f, 1e-5f);
}

TEST_F(MoverRotatorTest, DisabledItHoldsAndResumesWithoutRereadingStartPos) {
  engine::SceneObject& end = world.createObject("End");
  end.transform().setPosition({10.0f, 0.0f, 0.0f});
  MoverRotator& m = mover({0.0f, 0.0f, 0.0f});
  m.isMovable = true;
  m.isRotate = true;
  m.rotateSpeed = 9.0f;
  m.moveSpeed = std::numbers::pi_v<float>;
  m.endPos = &end.transform();
  run(0.25f);
  m.setEnabled(false);
  const glm::vec3 held = m.transform().position();
  const glm::quat turned = m.transform().rotation();
  const float phase = m.startTime;
  run(1.0f);
  EXPECT_EQ(m.transform().position(), held);
  EXPECT_EQ(m.transform().rotation(), turned);
  m.setEnabled(true);
  // The first 15 frames bring the phase to 0.5, the disabled second adds nothing, and these 15
  // bring it to 1.0.
  run(0.25f);  // continues to the middle of the swing: at startPos (0,0,0), not at the held point
  EXPECT_NEAR(m.startTime, phase + 0.5f, 1e-4f);
  EXPECT_NEAR(m.transform().position().x, 0.0f, 1e-3f);
}

TEST_F(MoverRotatorTest, NeverStartedWhileDisabledSoStartPosIsReadOnFirstEnable) {
  engine::SceneObject& end = world.createObject("End");
  end.transform().setPosition({10.0f, 0.0f, 0.0f});
  MoverRotator& m = mover({0.0f, 0.0f, 0.0f});
  m.setEnabled(false);
  m.isMovable = true;
  m.moveSpeed = std::numbers::pi_v<float>;
  m.endPos = &end.transform();
  // These frames pass while it is disabled, so they neither fix startPos at 0 nor advance the
  // phase; the swing begins at phase 0 once it is enabled.
  run(0.1f);
  m.transform().setPosition({2.0f, 0.0f, 0.0f});
  m.setEnabled(true);
  run(0.5f);  // at the near point of the swing: where it was when it first started
  EXPECT_NEAR(m.startPos.x, 2.0f, 1e-5f);
  EXPECT_NEAR(m.transform().position().x, 2.0f, 1e-3f);
}
