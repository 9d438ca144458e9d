#include <gtest/gtest.h>

#include "engine/math/math.h"

namespace m = engine::math;

namespace {
void expectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Math, EulerAppliesZThenXThenY) {
  // Roll 90 then heading 90: the right axis first goes up, the heading leaves it up.
  glm::quat q = m::fromEuler({0, 90, 90});
  expectNear(q * glm::vec3(1, 0, 0), {0, 1, 0});
  expectNear(q * glm::vec3(0, 0, 1), {1, 0, 0});
  // Pitch 90 then heading 90: forward points down either way.
  expectNear(m::fromEuler({90, 90, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
  // A positive heading carries +z toward +x.
  expectNear(m::fromEuler({0, 30, 0}) * glm::vec3(0, 0, 1), {0.5f, 0, 0.8660254f});
}

TEST(Math, EulerReadsBackInZeroTo360) {
  struct Case {
    glm::vec3 in, out;
  };
  const Case cases[] = {
      {{0, -90, 0}, {0, 270, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, 370, -30}, {350, 10, 330}},
      {{0, 0, 0}, {0, 0, 0}},
      {{45, 180, 0}, {45, 180, 0}},
  };
  for (const Case& c : cases) expectNear(m::toEuler(m::fromEuler(c.in)), c.out);
}

TEST(Math, LookRotationPutsZAlongTheDirection) {
  glm::quat q = m::lookRotation({1, 0, 0});
  expectNear(q * glm::vec3(0, 0, 1), {1, 0, 0});
  expectNear(q * glm::vec3(0, 1, 0), {0, 1, 0});
  expectNear(m::toEuler(q), {0, 90, 0});
  // Up as close to the hint as it can be.
  glm::quat tilted = m::lookRotation({0, 1, 1}, {0, 1, 0});
  expectNear(tilted * glm::vec3(0, 1, 0), glm::normalize(glm::vec3(0, 1, -1)));
  // A zero direction leaves the identity.
  expectNear(m::toEuler(m::lookRotation({0, 0, 0})), {0, 0, 0});
  // Straight up with the default hint still gives a valid rotation.
  expectNear(m::lookRotation({0, 1, 0}) * glm::vec3(0, 0, 1), {0, 1, 0});
}

TEST(Math, LerpsClampAndGoTheShortWay) {
  EXPECT_FLOAT_EQ(m::lerp(0, 10, 2.0f), 10.0f);
  EXPECT_FLOAT_EQ(m::lerp(0, 10, -1.0f), 0.0f);
  EXPECT_FLOAT_EQ(m::lerpAngle(350, 10, 0.5f), 360.0f);
  EXPECT_FLOAT_EQ(m::lerpAngle(10, 350, 0.5f), 0.0f);
  EXPECT_FLOAT_EQ(m::deltaAngle(1080, 90), 90.0f);
  EXPECT_FLOAT_EQ(m::clamp01(1.5f), 1.0f);
  EXPECT_NEAR(m::angleBetween(glm::vec2(0, 1), glm::vec2(1, 0)), 90.0f, 1e-4f);
  EXPECT_NEAR(m::angleBetween(glm::vec2(0, 1), glm::vec2(0, -1)), 180.0f, 1e-3f);
}
