/*
 * Tests colliders through what the physics does with them: their bounds under scale and rotation,
 * the body they join, and how edits, switches, new parents, copies and removal reach the
 * simulation. The fixture supplies a world, its physics and short helpers that build objects. Most
 * tests set up a scene, run frames of 0.02 s until things settle, then compare heights with the
 * ground slab, whose top is at 0.5. Settings are plain fields, so a change to one shows in the
 * simulation after a further frame.
 */
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "physics_fixture.h"

using engine::Bounds;
using engine::SceneObject;
using physics_testing::expectNear;
using physics_testing::PhysicsFixture;

namespace {

class Colliders : public PhysicsFixture {};

// `center` and `extents` are the expected world-space box, with extents as half sizes. `name`
// becomes part of the test's name, so it has to be unique and made of letters and digits.
struct BoundsCase {
  const char* name;
  // Builds the object carrying the collider under test and returns the collider.
  std::function<engine::Collider&(engine::World&)> build;
  glm::vec3 center, extents;
};

class WorldBounds : public PhysicsFixture, public ::testing::WithParamInterface<BoundsCase> {};

// `center` is an offset in the object's own space, so the object's scale and rotation apply to it
// as well as to the size.
engine::Collider& boxOn(engine::World& w, glm::vec3 size, glm::vec3 pos, glm::vec3 euler, glm::vec3 scale,
                        glm::vec3 center = glm::vec3(0.0f)) {
  SceneObject& o = w.createObject("Box");
  o.transform().setLocalPosition(pos);
  o.transform().setLocalEulerAngles(euler);
  o.transform().setLocalScale(scale);
  auto& c = o.addComponent<engine::BoxCollider>();
  c.size = size;
  c.center = center;
  return c;
}

}  // namespace

TEST_P(WorldBounds, CoverTheShapeWithScaleAndRotation) {
  const BoundsCase& c = GetParam();
  engine::Collider& collider = c.build(world);
  // No frame has run yet, so the bounds have to come from the current fields and transform and not
  // from the last physics step.
  Bounds b = collider.bounds();
  expectNear(b.center(), c.center, 1e-4f);
  expectNear(b.size(), c.extents * 2.0f, 1e-4f);
  expectNear(b.min, c.center - c.extents, 1e-4f);
  expectNear(b.max, c.center + c.extents, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, WorldBounds,
                         ::testing::Values(
                             BoundsCase{"Box",
                                        [](engine::World& w) -> engine::Collider& {
                                          // Half of 2, 4, 6 is 1, 2, 3, which happens to equal the
                                          // position as well.
                                          return boxOn(w, {2, 4, 6}, {1, 2, 3}, {}, {1, 1, 1});
                                        },
                                        {1, 2, 3},
                                        {1, 2, 3}},
                             BoundsCase{"BoxTurnedAboutY",
                                        [](engine::World& w) -> engine::Collider& {
                                          // A quarter turn about Y swaps the X and Z sides, so
                                          // half sizes 1, 2, 3 become 3, 2, 1.
                                          return boxOn(w, {2, 4, 6}, {}, {0, 90, 0}, {1, 1, 1});
                                        },
                                        {0, 0, 0},
                                        {3, 2, 1}},
                             BoundsCase{"BoxTurned45AboutZ",
                                        [](engine::World& w) -> engine::Collider& {
                                          // Turned by 45 degrees, the square's corners point along
                                          // X and Y, at the half diagonal sqrt(1 + 1), about
                                          // 1.414. Z is the turning axis and stays 1.
                                          return boxOn(w, {2, 2, 2}, {}, {0, 0, 45}, {1, 1, 1});
                                        },
                                        {0, 0, 0},
                                        {std::sqrt(2.0f), std::sqrt(2.0f), 1}},
                             BoundsCase{"ScaleStretchesSizeAndCentre",
                                        [](engine::World& w) -> engine::Collider& {
                                          // The scale applies to the offset too: 1 * 2 added to
                                          // the position 10 gives 12. The half sizes are 0.5 * (2,
                                          // 3, 4).
                                          return boxOn(w, {1, 1, 1}, {10, 0, 0}, {}, {2, 3, 4}, {1, 0, 0});
                                        },
                                        {12, 0, 0},
                                        {1, 1.5f, 2}},
                             BoundsCase{"MirroredScaleStaysPositive",
                                        [](engine::World& w) -> engine::Collider& {
                                          // The sign of the scale has to be dropped: 0.5 * 2 = 1
                                          // on X. With it kept, min and max would change places.
                                          return boxOn(w, {1, 2, 1}, {}, {}, {-2, 1, 1});
                                        },
                                        {0, 0, 0},
                                        {1, 1, 0.5f}},
                             BoundsCase{"SphereTakesTheLargestScale",
                                        [](engine::World& w) -> engine::Collider& {
                                          SceneObject& o = w.createObject("Ball");
                                          // A sphere stays round under an uneven scale, so the
                                          // largest factor counts on every axis: 0.5 * 3 = 1.5.
                                          o.transform().setLocalScale({1, 3, 2});
                                          auto& s = o.addComponent<engine::SphereCollider>();
                                          s.radius = 0.5f;
                                          return s;
                                        },
                                        {0, 0, 0},
                                        {1.5f, 1.5f, 1.5f}},
                             BoundsCase{"CapsuleAlongScaledX",
                                        [](engine::World& w) -> engine::Collider& {
                                          SceneObject& o = w.createObject("Pill");
                                          // The scale along the capsule's axis stretches its
                                          // height and the other two act on the radius. Half the
                                          // height is 3 / 2 * 2 = 3, round ends included, and the
                                          // radius stays 0.5.
                                          o.transform().setLocalScale({2, 1, 1});
                                          auto& c = o.addComponent<engine::CapsuleCollider>();
                                          c.radius = 0.5f;
                                          c.height = 3.0f;
                                          c.direction = engine::CapsuleAxis::X;
                                          return c;
                                        },
                                        {0, 0, 0},
                                        {3, 0.5f, 0.5f}},
                             BoundsCase{"UprightCapsuleLaidOnItsSide",
                                        [](engine::World& w) -> engine::Collider& {
                                          SceneObject& o = w.createObject("Pill");
                                          o.transform().setLocalEulerAngles({0, 0, 90});
                                          // Relies on the default capsule, 2 high with radius 0.5.
                                          // The quarter turn about Z lays its long side along X.
                                          return o.addComponent<engine::CapsuleCollider>();
                                        },
                                        {0, 0, 0},
                                        {1, 0.5f, 0.5f}},
                             BoundsCase{"ChildOfScaledTurnedParent",
                                        [](engine::World& w) -> engine::Collider& {
                                          // The parent's scale and turn both reach the child. Its
                                          // offset (1, 0, 0) doubles to (2, 0, 0) and turns to (0,
                                          // 0, -2); its half sizes 0.5, 1, 1.5 double to 1, 2, 3
                                          // and then swap X and Z.
                                          SceneObject& parent = w.createObject("Parent");
                                          parent.transform().setLocalScale({2, 2, 2});
                                          parent.transform().setLocalEulerAngles({0, 90, 0});
                                          SceneObject& child = w.createObject("Child", &parent);
                                          child.transform().setLocalPosition({1, 0, 0});
                                          auto& c = child.addComponent<engine::BoxCollider>();
                                          c.size = {1, 2, 3};
                                          return c;
                                        },
                                        {0, 0, -2},
                                        {3, 2, 1}}),
                         [](const auto& tc) { return std::string(tc.param.name); });

// Colliders on child objects without a body of their own attach to the body above them and act as
// one rigid shape.
TEST_F(Colliders, ChildCollidersJoinTheParentBody) {
  ground();
  auto& hull = object("Hull", {0, 3, 0});
  auto& rb = body(hull, 10.0f);
  auto& left = box(object("Left", {-1.5f, 0, 0}, &hull));
  auto& right = sphere(object("Right", {1.5f, 0, 0}, &hull));
  EXPECT_EQ(left.attachedBody(), &rb);
  EXPECT_EQ(right.attachedBody(), &rb);
  // The ground has a collider but no body, and the children add none, which leaves the hull's.
  EXPECT_EQ(physics.bodyCount(), 1u);
  // Three seconds: falling the 2 units from 3 to 1 takes about 0.64 s, and the rest is time to
  // settle.
  frames(150);
  // Both children rest on the slab (top at 0.5) and carry the hull between them, level.
  EXPECT_NEAR(hull.transform().position().y, 1.0f, 0.03f);
  EXPECT_NEAR(left.bounds().min.y, 0.5f, 0.03f);
  EXPECT_NEAR(right.bounds().min.y, 0.5f, 0.03f);
  EXPECT_NEAR(left.bounds().center().x, -1.5f, 0.02f);
  EXPECT_NEAR(hull.transform().up().y, 1.0f, 1e-3f);
}

// The box hangs 3 units to one side. If it shifted the centre of mass, a force applied at the hull
// would make the assembly turn.
TEST_F(Colliders, OnlyTheBodyCarriesMassAboutItsOwnCentre) {
  auto& hull = object("Hull", {0, 10, 0});
  auto& rb = body(hull, 5.0f);
  box(object("Outrigger", {3, 0, 0}, &hull), {2, 2, 2});
  frames(1);
  // The weight of 5 kg holds the whole assembly; gravity acts at the pivot, so it falls without turning.
  rb.addForce({0, 5.0f * 9.81f, 0});
  frames(1);
  EXPECT_NEAR(rb.velocity().y, -9.81f * 0.02f, 1e-4f);
  frames(30);
  // Thirty more frames of free fall would let even a small turning force build up into a visible
  // spin.
  EXPECT_NEAR(glm::length(rb.angularVelocity()), 0.0f, 1e-5f);
  EXPECT_LT(hull.transform().position().y, 10.0f);
}

// The parameter picks the side to switch: true for the crate's own collider, false for the
// ground's. Either one alone has to stop the contact.
class TriggerToggle : public PhysicsFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(TriggerToggle, TurningATriggerOnLetsBodiesThrough) {
  auto& g = ground();
  auto& crate = object("Crate", {0, 1.0f, 0});
  auto& hull = box(crate);
  body(crate);
  frames(50);
  ASSERT_NEAR(crate.transform().position().y, 1.0f, 0.03f);
  engine::Collider& toggled = GetParam() ? hull : *g.getComponent<engine::BoxCollider>();
  toggled.isTrigger = true;
  // One second of free fall covers about 4.9 units, so a crate starting at 1 ends well below -2.
  // One that stayed asleep on the slab would fail here.
  frames(50);
  EXPECT_LT(crate.transform().position().y, -2.0f);
  toggled.isTrigger = false;
  // Lifted back above the slab before it is solid again, so the crate lands on it from above and
  // does not start beneath or inside it.
  crate.transform().setPosition({0, 3, 0});
  frames(100);
  EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.03f) << "and solid again";
}

INSTANTIATE_TEST_SUITE_P(Sides, TriggerToggle, ::testing::Values(false, true),
                         [](const auto& tc) { return std::string(tc.param ? "OnTheBody" : "OnTheGround"); });

TEST_F(Colliders, ResizingTakesEffectAtTheNextStep) {
  ground();
  auto& ball = object("Ball", {0, 1.0f, 0});
  auto& s = sphere(ball);
  body(ball);
  frames(50);
  ASSERT_NEAR(ball.transform().position().y, 1.0f, 0.03f);
  // The centre is still at 1, so the larger ball now reaches 0.5 into the slab and has to be
  // pushed out until it rests at 0.5 + 1 = 1.5.
  s.radius = 1.0f;
  frames(100);
  EXPECT_NEAR(ball.transform().position().y, 1.5f, 0.03f);
  // Doubles the radius once more, this time through the transform: 0.5 + 1 * 2 = 2.5.
  ball.transform().setLocalScale({2, 2, 2});
  frames(100);
  EXPECT_NEAR(ball.transform().position().y, 2.5f, 0.03f) << "the object's scale counts too";
}

// Follows one collider as it gains and loses a parent with a body, then checks that switching the
// body off and on releases and collects the colliders below it.
TEST_F(Colliders, ReparentingMovesAColliderBetweenBodyAndWorld) {
  auto& hull = object("Hull", {0, 0, 0});
  auto& rb = body(hull, 1.0f, false);
  auto& mast = object("Mast", {0, 2, 0});
  auto& c = box(mast);
  frames(1);
  EXPECT_EQ(c.attachedBody(), nullptr);
  mast.transform().setParent(&hull.transform());
  frames(1);
  EXPECT_EQ(c.attachedBody(), &rb);
  rb.setVelocity({1, 0, 0});
  frames(10);
  // The mast sits straight above the hull, so equal X values mean that the collider travels with
  // the moving body.
  EXPECT_NEAR(c.bounds().center().x, hull.transform().position().x, 1e-5f);
  mast.transform().setParent(nullptr);
  frames(1);
  EXPECT_EQ(c.attachedBody(), nullptr);
  rb.setEnabled(false);
  // Added while the body is disabled, so it has no body to join yet. No frame runs from here on:
  // the answers have to change at once.
  auto& other = box(object("Deck", {0, 0, 0}, &hull));
  EXPECT_EQ(other.attachedBody(), nullptr) << "a disabled body takes no colliders";
  rb.setEnabled(true);
  // Enabling the body has to look for colliders below it again, or one added in the meantime would
  // stay loose.
  EXPECT_EQ(other.attachedBody(), &rb);
}

TEST_F(Colliders, TemplateCopiesRegisterOnTheirOwn) {
  auto& prefab = object("Barrel", {0, 20, 0});
  box(prefab);
  body(prefab, 2.0f);
  // The quaternion takes w first, so (1, 0, 0, 0) means no rotation.
  engine::SceneObject& copy = world.instantiate(prefab, {5, 20, 0}, glm::quat(1, 0, 0, 0));
  // The original is a live object in the world too, so it counts along with its copy.
  EXPECT_EQ(physics.bodyCount(), 2u);
  EXPECT_EQ(physics.colliderCount(), 2u);
  EXPECT_EQ(copy.getComponent<engine::BoxCollider>()->attachedBody(), copy.getComponent<engine::RigidBody>());
  copy.getComponent<engine::RigidBody>()->setVelocity({0, 5, 0});
  frames(10);
  // Both start at 20 and gravity pulls them alike, so the gap comes from the copy's own speed: 5 *
  // 10 * 0.02 = 1, checked with a small margin. A body shared by the two would leave no gap.
  EXPECT_GT(copy.transform().position().y, prefab.transform().position().y + 0.9f);
  world.destroy(copy);
  frames(1);
  EXPECT_EQ(physics.bodyCount(), 1u);
  EXPECT_EQ(physics.colliderCount(), 1u);
}

// Builds its own world without the fixture, because here the physics has to be destroyed first
// while the components live on.
TEST(PhysicsLifetime, TheWorldMayOutliveItsPhysics) {
  engine::World world;
  auto physics = std::make_unique<engine::PhysicsWorld>();
  world.services().physics = physics.get();
  world.stages().physics = physics.get();
  auto& o = world.createObject("Crate");
  auto& c = o.addComponent<engine::BoxCollider>();
  auto& rb = o.addComponent<engine::RigidBody>();
  // One frame with the physics in place, so the components have been through a step before it goes
  // away.
  world.frame(0.02f);
  physics.reset();
  // Both pointers have to be cleared by hand: the world holds plain pointers, and the next frame
  // would otherwise run a destroyed stage.
  world.services().physics = nullptr;
  world.stages().physics = nullptr;
  // The body component still exists, so null here shows that the physics released its colliders
  // when it was destroyed.
  EXPECT_EQ(c.attachedBody(), nullptr);
  // From here on the components work without any physics: applying a force and being destroyed
  // must not touch the one that is gone.
  rb.addForce({1, 0, 0});
  world.destroy(o);
  world.frame(0.02f);
  EXPECT_EQ(world.find("Crate"), nullptr);
}

TEST_F(Colliders, DisabledColliderLeavesTheWorldUntilEnabled) {
  auto& g = ground();
  auto& floor = *g.getComponent<engine::BoxCollider>();
  auto& crate = object("Crate", {0, 1.0f, 0});
  box(crate);
  body(crate);
  EXPECT_EQ(physics.colliderCount(), 2u);
  floor.setEnabled(false);
  // The count drops at once, with no frame in between.
  EXPECT_EQ(physics.colliderCount(), 1u);
  frames(10);
  // The crate started at its resting height, so any drop shows that the floor is really gone.
  EXPECT_LT(crate.transform().position().y, 1.0f);
  crate.transform().setPosition({0, 1.0f, 0});
  floor.setEnabled(true);
  frames(60);
  EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.03f);
}

namespace {

// A collider without a body, edited after it has been through steps, and the top of its shape as a ray
// from above finds it at the next step.
struct EditCase {
  const char* name;
  std::function<engine::Collider&(engine::SceneObject&)> make;
  // May run frames of its own between edits (`frames` steps the fixture's world).
  std::function<void(engine::Collider&, engine::SceneObject&, const std::function<void(int)>& frames)> edit;
  float top;
};

class LoneColliderEdits : public PhysicsFixture, public ::testing::WithParamInterface<EditCase> {};

// The cast is unchecked, so a case may use it only if its `make` adds a box.
engine::BoxCollider& asBox(engine::Collider& c) {
  return static_cast<engine::BoxCollider&>(c);
}
// As with asBox, the case's `make` has to add a capsule.
engine::CapsuleCollider& asCapsule(engine::Collider& c) {
  return static_cast<engine::CapsuleCollider&>(c);
}

engine::Collider& makeBox(engine::SceneObject& o) {
  return o.addComponent<engine::BoxCollider>();
}
engine::Collider& makeCapsule(engine::SceneObject& o) {
  return o.addComponent<engine::CapsuleCollider>();
}

}  // namespace

TEST_P(LoneColliderEdits, ReachBulletAtTheNextStep) {
  engine::SceneObject& o = object("Post");
  engine::Collider& c = GetParam().make(o);
  // Lets the physics build its shape first, so the edit has to replace a shape in use and cannot
  // simply be picked up at creation.
  frames(3);
  GetParam().edit(c, o, [this](int n) { frames(n); });
  frames(1);
  // The ray meets the shapes held by the physics and not the component's fields, so it shows
  // whether the edit really arrived.
  auto hit = physics.raycast({0, 10, 0}, {0, -1, 0});
  // Stops before the hit is read, as there is none when the ray misses.
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, GetParam().top, 1e-3f);
}

// Unless edited, a box has sides of 1 (top at 0.5) and a capsule is 2 high with radius 0.5 (top at
// 1). A height of 6 therefore puts the top at 3. A radius of 1.5 is more than half the height of
// 2, so the capsule becomes a ball with its top at 1.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoneColliderEdits,
    ::testing::Values(
        EditCase{"BoxSize", makeBox, [](auto& c, auto&, auto&) { asBox(c).size.y = 4.0f; }, 2.0f},
        EditCase{"BoxSizeAndBackAgain", makeBox,
                 [](auto& c, auto&, auto& frames) {
                   // The frames in between matter: going back to 1 has to be compared with the
                   // last size taken up, 4. Compared with the first size it would look like no
                   // change, and the top would stay at 2.
                   asBox(c).size.y = 4.0f;
                   frames(2);
                   asBox(c).size.y = 1.0f;
                 },
                 0.5f},
        EditCase{"BoxSizeFromNotANumber", makeBox,
                 [](auto& c, auto&, auto& frames) {
                   // Not-a-number is unequal to everything, itself included, which can upset a
                   // check for changes. The proper size that follows still has to get through: 3 /
                   // 2 = 1.5.
                   asBox(c).size.y = std::nanf("");
                   frames(2);
                   asBox(c).size.y = 3.0f;
                 },
                 1.5f},
        EditCase{"SphereRadius",
                 [](engine::SceneObject& o) -> engine::Collider& {
                   return o.addComponent<engine::SphereCollider>();
                 },
                 [](auto& c, auto&, auto&) { static_cast<engine::SphereCollider&>(c).radius = 2.0f; }, 2.0f},
        EditCase{"CapsuleHeight", makeCapsule, [](auto& c, auto&, auto&) { asCapsule(c).height = 6.0f; },
                 3.0f},
        EditCase{"CapsuleRadiusPastItsHeight", makeCapsule,
                 [](auto& c, auto&, auto&) { asCapsule(c).radius = 1.5f; }, 1.5f},
        EditCase{"CapsuleDirection", makeCapsule,
                 [](auto& c, auto&, auto&) { asCapsule(c).direction = engine::CapsuleAxis::X; }, 0.5f},
        EditCase{"MovedAndResizedTogether", makeBox,
                 [](auto& c, auto& o, auto&) {
                   // Both edits have to land in the same step: 1 + 2 / 2 = 2. The move alone would
                   // give 1.5 and the new size alone 1.
                   o.transform().setPosition({0, 1, 0});
                   asBox(c).size.y = 2.0f;
                 },
                 2.0f},
        EditCase{"CenterOnly", makeBox,
                 [](auto& c, auto&, auto&) {
                   // The size stays the same, so a check that looked at the size alone would miss
                   // this: 1 + 0.5 = 1.5.
                   c.center = {0, 1, 0};
                 },
                 1.5f},
        EditCase{"ScaledOnly", makeBox,
                 [](auto&, auto& o, auto&) {
                   // No field of the collider changes here; the new height comes from the
                   // transform, 0.5 * 3 = 1.5.
                   o.transform().setLocalScale({1, 3, 1});
                 },
                 1.5f},
        EditCase{"TurnedOnly", makeCapsule,
                 [](auto&, auto& o, auto&) {
                   // Laid on its side, the capsule reaches up by its radius of 0.5 and no longer
                   // by half its height, 1.
                   o.transform().setLocalEulerAngles({0, 0, 90});
                 },
                 0.5f}),
    [](const auto& tc) { return std::string(tc.param.name); });
