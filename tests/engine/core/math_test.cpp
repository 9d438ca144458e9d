#include "engine/math/math.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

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
      {{0, -90, 0}, {0, 270, 0}}, {{10, 20, 30}, {10, 20, 30}}, {{-10, 370, -30}, {350, 10, 330}},
      {{0, 0, 0}, {0, 0, 0}},     {{45, 180, 0}, {45, 180, 0}},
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

// At t = 0 (or below, clamped) the interpolation takes a shorter way than glm's; it must give glm's bits.
TEST(Math, SlerpAtTheStartIsGlmsToTheBit) {
  const glm::quat turned = m::lookRotation({1, 0, 1});
  const std::pair<glm::quat, glm::quat> cases[] = {
      {glm::quat(1, 0, 0, 0), turned},
      {turned, m::lookRotation({-3, 0.5f, -1})},                          // the long way: one side negated
      {m::lookRotation({0.2f, 0, 1}), m::lookRotation({0.2001f, 0, 1})},  // nearly the same: glm's blend
      {glm::quat(0, 0, -1, 0), glm::quat(0.0f, 0.0f, 1.0f, 0.0f)},
      {glm::normalize(glm::quat(0.3f, -0.0f, 0.9f, 0.1f)),
       glm::normalize(glm::quat(-0.2f, 0.0f, 0.4f, -0.8f))},
  };
  auto bits = [](const glm::quat& q) {
    std::array<std::uint32_t, 4> out;
    std::memcpy(out.data(), &q, sizeof out);
    return out;
  };
  for (const auto& [a, b] : cases)
    for (float t : {0.0f, -0.0f, -0.7f}) {
      const glm::quat expected = glm::normalize(glm::slerp(a, b, m::clamp01(t)));
      EXPECT_EQ(bits(m::slerp(a, b, t)), bits(expected)) << "t " << t;
    }
}
