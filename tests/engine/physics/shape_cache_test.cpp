/*
 * Checks that equal sphere geometries are served by one shared collision shape, first against the
 * cache itself and then through colliders in a running physics world. The first test follows the
 * holds: a SharedShape keeps its entry alive, and the cache's size shows when the last one lets
 * go. The second changes one of three equal colliders, destroys another and reads the result back
 * by raycast.
 */
#include "engine/physics/shape_cache.h"

#include <optional>

#include "physics_fixture.h"

using engine::ShapeGeometry;
using engine::physics_detail::ShapeCache;
using engine::physics_detail::SharedShape;
using physics_testing::PhysicsFixture;

namespace {
ShapeGeometry sphereOf(float radius) {
  ShapeGeometry g;
  g.kind = ShapeGeometry::Kind::Sphere;
  g.radius = radius;
  return g;
}
}  // namespace

TEST(ShapeCache, EqualGeometriesShareOneShapeUntilTheLastHoldGoes) {
  ShapeCache cache;
  SharedShape a = cache.get(sphereOf(1.2f));
  SharedShape b = cache.get(sphereOf(1.2f));
  SharedShape c = cache.get(sphereOf(0.5f));
  EXPECT_EQ(a.get(), b.get());
  EXPECT_NE(a.get(), c.get());
  EXPECT_EQ(cache.size(), 2u);

  SharedShape moved = std::move(a);
  EXPECT_FALSE(a);
  b = SharedShape();
  EXPECT_EQ(cache.size(), 2u);  // `moved` still holds it
  EXPECT_FLOAT_EQ(static_cast<btSphereShape*>(moved.get())->getRadius(), 1.2f);
  // Assigning over the last hold on the 1.2 shape drops that shape, while the 0.5 hold only
  // changes owner, so the size falls from 2 to 1.
  moved = std::move(c);
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_FLOAT_EQ(static_cast<btSphereShape*>(moved.get())->getRadius(), 0.5f);
  moved = SharedShape();
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_FLOAT_EQ(static_cast<btSphereShape*>(cache.get(sphereOf(1.2f)).get())->getRadius(), 1.2f);
}

// Colliders of one size share a shape: growing one, or removing one, leaves the others as they were.
TEST_F(PhysicsFixture, CollidersOfOneSizeKeepTheirOwnSizesWhenOneChanges) {
  auto& left = sphere(object("Left", {-5, 0, 0}), 1.0f);
  auto& middle = sphere(object("Middle", {0, 0, 0}), 1.0f);
  auto& right = sphere(object("Right", {5, 0, 0}), 1.0f);
  frames(1);
  middle.radius = 2.0f;
  world.destroy(right.object());
  frames(1);
  // The ray starts at y = 10 and points down, so a sphere is hit at 10 minus its radius: 9 for
  // radius 1, 8 for the grown one. A miss gives -1.
  auto distanceTo = [&](float x) {
    std::optional<engine::RaycastHit> hit = physics.raycast({x, 10, 0}, {0, -1, 0}, 100.0f);
    return hit ? hit->distance : -1.0f;
  };
  EXPECT_NEAR(distanceTo(-5.0f), 9.0f, 1e-3f);
  EXPECT_NEAR(distanceTo(0.0f), 8.0f, 1e-3f);
  EXPECT_EQ(distanceTo(5.0f), -1.0f);
  EXPECT_TRUE(left.isActiveAndEnabled());
}
