/*
 * Checks raycasts and sphere overlaps against a fixed row of boxes along z, with a body and child
 * colliders added where needed. No test here runs a frame: queries are asked right after objects
 * are created or moved, so they must work from current transforms. Ray cases are table driven and
 * share one test body.
 */
#include <algorithm>
#include <optional>
#include <string>

#include "physics_fixture.h"

using engine::QueryTriggers;
using physics_testing::expectNear;
using physics_testing::PhysicsFixture;

namespace {

class Queries : public PhysicsFixture {
 protected:
  // Along +z: a trigger gate at z = 3, a wall at z = 5, a second wall at z = 10.
  void SetUp() override {
    // Each box is 1 deep, so the near faces lie at z = 2.5, 4.5 and 9.5 and the far faces at 3.5,
    // 5.5 and 10.5. The expected distances follow from these.
    gate = &box(object("Gate", {0, 0, 3}), {2, 2, 1}, true);
    wall = &box(object("Wall", {0, 0, 5}), {2, 2, 1});
    far = &box(object("FarWall", {0, 0, 10}), {2, 2, 1});
  }
  engine::Collider* gate = nullptr;
  engine::Collider* wall = nullptr;
  engine::Collider* far = nullptr;
};

struct RayCase {
  const char* name;
  glm::vec3 origin, direction;
  float maxDistance;
  QueryTriggers triggers;
  const char* hit;  // object name, or "" for none
  float distance;
  glm::vec3 normal;
};

class Raycast : public Queries, public ::testing::WithParamInterface<RayCase> {};

}  // namespace

TEST_P(Raycast, ReportsTheFirstHit) {
  const RayCase& c = GetParam();
  std::optional<engine::RaycastHit> hit = physics.raycast(c.origin, c.direction, c.maxDistance, c.triggers);
  // A miss ends the test here, so its distance and normal are never read and the zero direction
  // never reaches normalize below.
  if (std::string(c.hit).empty()) {
    EXPECT_FALSE(hit.has_value());
    return;
  }
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->object().name(), c.hit);
  EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
  expectNear(hit->normal, c.normal, 1e-3f);
  // Distance is in world units whatever the direction's length: a direction of (0, 0, 7) still
  // gives 4.5 and the point z = 4.5.
  expectNear(hit->point, c.origin + glm::normalize(c.direction) * c.distance, 1e-3f);
}

constexpr float kFar = 1000.0f;
// FromBehind starts at z = 20 and meets the far face at 10.5, hence 9.5. TooShort stops at 4,
// before the wall at 4.5, and ignores the gate. Test names may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Raycast,
    ::testing::Values(
        RayCase{"TriggersCountByDefault",
                {0, 0, 0},
                {0, 0, 1},
                kFar,
                QueryTriggers::Include,
                "Gate",
                2.5f,
                {0, 0, -1}},
        RayCase{
            "IgnoringTriggers", {0, 0, 0}, {0, 0, 1}, kFar, QueryTriggers::Ignore, "Wall", 4.5f, {0, 0, -1}},
        RayCase{"DirectionNeedNotBeUnit",
                {0, 0, 0},
                {0, 0, 7},
                kFar,
                QueryTriggers::Ignore,
                "Wall",
                4.5f,
                {0, 0, -1}},
        RayCase{
            "FromBehind", {0, 0, 20}, {0, 0, -1}, kFar, QueryTriggers::Ignore, "FarWall", 9.5f, {0, 0, 1}},
        RayCase{"TooShort", {0, 0, 0}, {0, 0, 1}, 4.0f, QueryTriggers::Ignore, "", 0, {}},
        RayCase{"Past", {5, 0, 0}, {0, 0, 1}, kFar, QueryTriggers::Include, "", 0, {}},
        RayCase{"ZeroDirection", {0, 0, 0}, {0, 0, 0}, kFar, QueryTriggers::Include, "", 0, {}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(Queries, RaySeesWhereObjectsWereMovedThisFrame) {
  // With no step between move and ray, the query itself must pick up the new place: 4 - 0.5 = 3.5.
  wall->object().transform().setPosition({0, 0, 4});
  auto hit = physics.raycast({0, 0, 0}, {0, 0, 1}, kFar, QueryTriggers::Ignore);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 3.5f, 1e-3f);
}

TEST_F(Queries, RayNamesTheChildColliderOfABody) {
  auto& hull = object("Hull", {0, 0, -10});
  body(hull, 1.0f, false);
  box(object("Stern", {0, 0, -1}, &hull));
  auto& bow = box(object("Bow", {0, 0, 1}, &hull));
  // Stern spans z = -11.5 to -10.5 and Bow -9.5 to -8.5, so the hull's origin lies in a gap with
  // 0.5 to either side.
  auto hit = physics.raycast({0, 0, -20}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->object().name(), "Stern");
  // From the gap between the two children.
  auto back = physics.raycast({0, 0, -10}, {0, 0, -1});
  ASSERT_TRUE(back);
  EXPECT_EQ(back->collider->object().name(), "Stern");
  EXPECT_NEAR(back->distance, 0.5f, 1e-3f);
  auto ahead = physics.raycast({0, 0, -10}, {0, 0, 1}, 1.0f);
  ASSERT_TRUE(ahead);
  EXPECT_EQ(ahead->collider, &bow);
}

TEST_F(Queries, OverlapSphereListsEachColliderOnce) {
  auto& hull = object("Hull", {0, 0, 4});
  body(hull, 1.0f, false);
  auto& deck = box(object("Deck", {0, 1, 0}, &hull));
  std::vector<engine::Collider*> found;
  EXPECT_EQ(physics.overlapSphere({0, 0, 4}, 1.6f, found), 3u);
  // Gate, wall and deck are each 0.5 from the sphere's centre. Comparing vectors fixes the order
  // as well: here, that of creation.
  EXPECT_EQ(found, (std::vector<engine::Collider*>{gate, wall, &deck}));
  EXPECT_EQ(physics.overlapSphere({0, 0, 4}, 1.6f, QueryTriggers::Ignore),
            (std::vector<engine::Collider*>{wall, &deck}));
  EXPECT_TRUE(physics.overlapSphere({0, 0, 7.5f}, 1.0f).empty());
  // The wall's far face and the second wall's near face are both 2 away, so radius 1 finds neither
  // and 2.1 finds both.
  EXPECT_EQ(physics.overlapSphere({0, 0, 7.5f}, 2.1f).size(), 2u);
}
