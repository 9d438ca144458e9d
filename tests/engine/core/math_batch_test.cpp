#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/core/world.h"
#include "engine/math/batch.h"
#include "engine/math/math.h"

namespace m = engine::math;

namespace {

bool sameBits(const glm::quat& a, const glm::quat& b) {
  return std::memcmp(&a, &b, sizeof(glm::quat)) == 0;
}

std::string show(const glm::quat& q) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "(%a, %a, %a, %a)", q.w, q.x, q.y, q.z);
  return buf;
}

// Values over many scales, with exact zeros of both signs and exact ones, so that the branches and the
// signed zeros of the scalar code are all reached.
struct Draw {
  std::mt19937 g{20240611};
  float unit() { return std::uniform_real_distribution<float>(-1.0f, 1.0f)(g); }
  float any() {
    switch (std::uniform_int_distribution<int>(0, 9)(g)) {
      case 0:
        return 0.0f;
      case 1:
        return -0.0f;
      case 2:
        return std::uniform_int_distribution<int>(0, 1)(g) ? 1.0f : -1.0f;
      case 3:
        return unit() * 1e-7f;
      case 4:
        return unit() * std::pow(10.0f, std::uniform_real_distribution<float>(-12.0f, 12.0f)(g));
      default:
        return unit();
    }
  }
  glm::vec3 direction() {
    glm::vec3 v(any(), any(), any());
    // Nearly straight up or down: up and forward (nearly) parallel.
    if (std::uniform_int_distribution<int>(0, 7)(g) == 0)
      v = glm::vec3(unit() * 1e-7f, any(), unit() * 1e-7f);
    return v;
  }
  glm::quat rotation() {
    return m::lookRotation(direction()) * glm::angleAxis(unit() * 3.2f, glm::normalize(glm::vec3(1, 2, 3)));
  }
  glm::quat quaternion() {
    switch (std::uniform_int_distribution<int>(0, 5)(g)) {
      case 0:
        return glm::quat(any(), any(), any(), any());  // not of unit length, or zero
      default:
        return rotation();
    }
  }
  float factor() {
    switch (std::uniform_int_distribution<int>(0, 7)(g)) {
      case 0:
        return 0.0f;
      case 1:
        return 1.0f;
      case 2:
        return -0.0f;
      case 3:
        return unit() * 1e-6f;
      case 4:
        return unit() * 4.0f;  // clamped
      default:
        return std::uniform_real_distribution<float>(0.0f, 1.0f)(g);
    }
  }
};

constexpr std::size_t kRandom = 1 << 20;

}  // namespace

TEST(MathBatch, LookRotationsGiveTheScalarBits) {
  const std::vector<glm::vec3> edges = {
      {0, 0, 0},          {-0.0f, 0, -0.0f}, {0, 1, 0},           {0, -1, 0},        {0, 0, 1},
      {0, 0, -1},         {1, 0, 0},         {-1, 0, 0},          {0, 1e-7f, 0},     {1e-10f, 0, 0},
      {1e-9f, 0, 0},      {1e-7f, 1, 0},     {-0.0f, 5, 1e-8f},   {3e38f, 0, 3e38f}, {1e30f, 1, -1},
      {-3, 0.5f, -1},     {0.2f, 0, 1},      {1, -1e-20f, -0.0f}, {0, 0.95f, 0.1f},  {0.1f, -0.85f, 0},
      {-0.0f, -0.0f, -1},
  };
  const std::vector<glm::vec3> ups = {{0, 1, 0},  {0, 0, 1}, {1, 1, 0},
                                      {0, -1, 0}, {0, 0, 0}, {0.3f, 1e-8f, -2}};
  Draw draw;
  std::vector<glm::vec3> forward = edges;
  for (std::size_t i = 0; i < kRandom; ++i) forward.push_back(draw.direction());
  std::vector<glm::quat> out(forward.size());
  for (const glm::vec3& up : ups) {
    // The bench scene's up is the one the sharks use; the others only on the edges and a share of the rest.
    const std::size_t n = up == glm::vec3(0, 1, 0) ? forward.size() : edges.size() + kRandom / 16;
    m::lookRotations(forward.data(), up, out.data(), n);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < n && wrong < 10; ++i) {
      const glm::quat expected = m::lookRotation(forward[i], up);
      if (!sameBits(out[i], expected)) {
        ++wrong;
        ADD_FAILURE() << "forward (" << forward[i].x << ", " << forward[i].y << ", " << forward[i].z
                      << ") up (" << up.x << ", " << up.y << ", " << up.z << "): " << show(out[i])
                      << " against " << show(expected);
      }
    }
  }
}

TEST(MathBatch, SlerpsGiveTheScalarBits) {
  const glm::quat turned = m::lookRotation({1, 0, 1});
  const glm::quat near = m::lookRotation({0.2f, 0, 1});
  struct Case {
    glm::quat a, b;
    float t;
  };
  std::vector<Case> cases = {
      {turned, turned, 0.5f},                                  // the same: cos θ = 1
      {turned, -turned, 0.5f},                                 // the same turn negated: cos θ = -1
      {turned, m::lookRotation({-3, 0.5f, -1}), 0.3f},         // the long way: one side negated
      {near, m::lookRotation({0.2001f, 0, 1}), 0.7f},          // nearly the same: the linear blend
      {near, m::lookRotation({0.2001f, 0, 1}), 0.0f},          // and at t = 0
      {glm::quat(0, 0, 0, 0), glm::quat(0, 0, 0, 0), 0.5f},    // nothing to normalize
      {glm::quat(1, 0, 0, 0), glm::quat(0, 1, 0, 0), 1.0f},    // a right angle, at its end
      {glm::quat(1, 0, 0, 0), glm::quat(0, -1, 0, 0), -0.0f},  // and held, a signed zero
  };
  for (float t : {0.0f, -0.0f, 1.0f, -1.0f, 2.0f, 1e-30f, 0.5f})
    cases.push_back({turned, m::lookRotation({-1, 0.1f, 0.2f}), t});
  Draw draw;
  for (std::size_t i = 0; i < kRandom; ++i) {
    const glm::quat a = draw.quaternion();
    glm::quat b = draw.quaternion();
    // A share of close pairs, where cos θ comes near one from both sides of glm's cut.
    if (i % 8 == 0) b = a * glm::angleAxis(draw.unit() * 1e-3f, glm::vec3(0, 1, 0));
    if (i % 8 == 1) b = -a;
    cases.push_back({a, b, draw.factor()});
  }
  std::vector<glm::quat> a, b, out(cases.size());
  std::vector<float> t;
  for (const Case& c : cases) {
    a.push_back(c.a);
    b.push_back(c.b);
    t.push_back(c.t);
  }
  m::slerps(a.data(), b.data(), t.data(), out.data(), cases.size());
  std::size_t wrong = 0;
  for (std::size_t i = 0; i < cases.size() && wrong < 10; ++i) {
    const glm::quat expected = m::slerp(a[i], b[i], t[i]);
    if (!sameBits(out[i], expected)) {
      ++wrong;
      ADD_FAILURE() << "case " << i << " a " << show(a[i]) << " b " << show(b[i]) << " t " << t[i] << ": "
                    << show(out[i]) << " against " << show(expected);
    }
  }
}

TEST(MathBatch, UnitsAndForwardsGiveGlmsBits) {
  Draw draw;
  std::vector<glm::quat> q = {glm::quat(0, 0, 0, 0), glm::quat(1, 0, 0, 0), glm::quat(-0.0f, 0, -1, 0),
                              glm::quat(1e-30f, 1e-30f, 0, 0), glm::quat(3e18f, -2e18f, 1, 0)};
  for (std::size_t i = 0; i < kRandom / 4; ++i) q.push_back(i % 2 ? draw.quaternion() : draw.rotation());
  std::vector<glm::quat> unit(q.size());
  std::vector<glm::vec3> forward(q.size());
  m::unitsAndForwards(q.data(), unit.data(), forward.data(), q.size());
  std::size_t wrong = 0;
  for (std::size_t i = 0; i < q.size() && wrong < 10; ++i) {
    const glm::quat u = glm::normalize(q[i]);
    const glm::vec3 f = u * glm::vec3(0, 0, 1);
    if (!sameBits(unit[i], u) || std::memcmp(&forward[i], &f, sizeof f) != 0) {
      ++wrong;
      ADD_FAILURE() << "q " << show(q[i]) << ": " << show(unit[i]) << " against " << show(u);
    }
  }
}

TEST(MathBatch, AnyCountAndResultsInPlace) {
  Draw draw;
  for (std::size_t n : {0u, 1u, 3u, 4u, 5u, 7u, 9u}) {
    std::vector<glm::vec3> forward;
    std::vector<glm::quat> from;
    std::vector<float> t;
    for (std::size_t i = 0; i < n; ++i) {
      forward.push_back(draw.direction());
      from.push_back(draw.rotation());
      t.push_back(draw.factor());
    }
    // One slot past the end shows that nothing is written there.
    const glm::quat guard(2, 3, 4, 5);
    std::vector<glm::quat> look(n + 1, guard);
    m::lookRotations(forward.data(), glm::vec3(0, 1, 0), look.data(), n);
    EXPECT_TRUE(sameBits(look[n], guard)) << n;
    // The turn written over its own target, as the crowd does it.
    std::vector<glm::quat> turn = look;
    m::slerps(from.data(), turn.data(), t.data(), turn.data(), n);
    EXPECT_TRUE(sameBits(turn[n], guard)) << n;
    std::vector<glm::quat> unit(n + 1, guard);
    std::vector<glm::vec3> ahead(n + 1, glm::vec3(7.0f));
    m::unitsAndForwards(turn.data(), unit.data(), ahead.data(), n);
    EXPECT_TRUE(sameBits(unit[n], guard) && ahead[n] == glm::vec3(7.0f)) << n;
    for (std::size_t i = 0; i < n; ++i) {
      EXPECT_TRUE(sameBits(look[i], m::lookRotation(forward[i]))) << n << " " << i;
      EXPECT_TRUE(sameBits(unit[i], glm::normalize(turn[i]))) << n << " " << i;
      EXPECT_TRUE(sameBits(turn[i], m::slerp(from[i], look[i], t[i]))) << n << " " << i;
    }
  }
}

// The crowd hands a transform the batch's unit with the rotation it came from: a root must then hold the very
// bits setRotation would have stored, and a child what setRotation gives it.
TEST(MathBatch, ATransformGivenTheBatchsUnitStoresWhatSetRotationWould) {
  Draw draw;
  std::vector<glm::quat> q = {glm::quat(0, 0, 0, 0), glm::quat(-0.0f, 0, -1, 0),
                              glm::quat(3e18f, -2e18f, 1, 0)};
  for (std::size_t i = 0; i < kRandom / 4; ++i) {
    const glm::quat a = draw.rotation(), b = draw.quaternion();
    q.push_back(i % 2 ? b : m::slerp(a, m::lookRotation(draw.direction()), draw.factor()));
  }
  std::vector<glm::quat> unit(q.size());
  std::vector<glm::vec3> forward(q.size());
  m::unitsAndForwards(q.data(), unit.data(), forward.data(), q.size());
  engine::World w;
  engine::Transform& parent = w.createObject("parent").transform();
  parent.setRotation(draw.rotation());
  engine::Transform* pair[2][2] = {};
  for (auto& p : pair)
    for (auto& t : p) t = &w.createObject("o").transform();
  pair[1][0]->setParent(&parent);
  pair[1][1]->setParent(&parent);
  std::size_t wrong = 0;
  for (std::size_t i = 0; i < q.size() && wrong < 10; ++i) {
    for (auto& [plain, given] : pair) {
      plain->setRotation(q[i]);
      given->setRotation(q[i], unit[i]);
      if (!sameBits(plain->localRotation(), given->localRotation())) {
        ++wrong;
        ADD_FAILURE() << "q " << show(q[i]) << (plain->parent() ? " (child)" : " (root)");
      }
    }
  }
}
