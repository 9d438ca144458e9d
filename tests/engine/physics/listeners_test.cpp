// Trigger pairs exist only while a component on one side has trigger callbacks: who counts as listening,
// and what a listener that comes later hears.
#include "physics_fixture.h"

using physics_testing::PhysicsFixture;

namespace {

class Listeners : public PhysicsFixture {
 protected:
  // A trigger sphere swimming along x, one step each frame, through a static trigger box at the origin.
  void swim(engine::SceneObject& shark, int steps) {
    for (int i = 0; i < steps; ++i) {
      shark.transform().translate({0.1f, 0, 0}, engine::Space::World);
      frames(1);
    }
  }
};

}  // namespace

TEST_F(Listeners, AListenerAddedInsideAZoneHearsItFromTheNextStep) {
  auto& zone = object("Zone");
  box(zone, {4, 4, 4}, true);
  auto& shark = object("Shark", {-1, 0, 0});
  sphere(shark, 0.5f, true);
  swim(shark, 5);  // inside, heard by nobody
  EXPECT_TRUE(events.empty());

  log(shark);  // the pair begins now: an enter, then a stay each step, an exit on the way out
  swim(shark, 3);
  EXPECT_EQ(count("Shark", "trigger enter", "Zone"), 1);
  EXPECT_EQ(count("Shark", "trigger stay", "Zone"), 2);
  swim(shark, 40);
  EXPECT_EQ(count("Shark", "trigger exit", "Zone"), 1);
  EXPECT_EQ(count("Shark", "trigger enter", "Zone"), 1);
}

TEST_F(Listeners, AListenerOnTheOtherSideMakesThePairToo) {
  auto& zone = object("Zone");
  box(zone, {4, 4, 4}, true);
  auto& shark = object("Shark", {-1, 0, 0});
  sphere(shark, 0.5f, true);
  swim(shark, 3);
  log(zone);  // the static side listens: the moving, silent side is met all the same
  swim(shark, 2);
  EXPECT_EQ(count("Zone", "trigger enter", "Shark"), 1);
  EXPECT_EQ(count("Zone", "trigger stay", "Shark"), 1);
}

TEST_F(Listeners, ABodysObjectHearsForTheTriggersOnItsChildren) {
  // The boat's net: a trigger child of a body, heard by a component on the body's own object.
  auto& boat = object("Boat");
  box(boat, {1, 1, 1});
  body(boat, 1.0f, false);
  log(boat);
  auto& net = object("Net", {0, 0, -3}, &boat);
  box(net, {2, 2, 2}, true);
  auto& shark = object("Shark", {-3, 0, -3});
  sphere(shark, 0.5f, true);
  swim(shark, 60);
  EXPECT_EQ(count("Boat", "trigger enter", "Shark"), 1);
  EXPECT_EQ(count("Boat", "trigger exit", "Shark"), 1);
  EXPECT_GE(count("Boat", "trigger stay", "Shark"), 10);
}

TEST_F(Listeners, ListenersMadeWithTheObjectHearFromTheFirstStep) {
  // Built one component at a time, the listener after the collider: nothing is missed.
  auto& zone = object("Zone");
  box(zone, {4, 4, 4}, true);
  auto& shark = object("Shark", {-1, 0, 0});
  sphere(shark, 0.5f, true);
  log(shark);
  swim(shark, 3);  // the first move only places it; from the second on it is a moving trigger
  EXPECT_EQ(count("Shark", "trigger enter", "Zone"), 1);
  EXPECT_EQ(count("Shark", "trigger stay", "Zone"), 1);
  EXPECT_EQ(events.front().frame, 2u);
}

// Silent triggers are kept apart from the pair search; a heard zone still meets every one that swims in,
// after others of the crowd left in between, and queries still see them.
TEST_F(Listeners, AHeardZoneMeetsEachOfASilentCrowd) {
  auto& zone = object("Zone", {10, 0, 0});
  box(zone, {2, 2, 2}, true);
  log(zone);
  std::vector<engine::SceneObject*> crowd;
  for (int i = 0; i < 6; ++i) {
    crowd.push_back(&object("Shark" + std::to_string(i), {-2.0f * static_cast<float>(i), 0, 0}));
    sphere(*crowd.back(), 0.4f, true);
  }
  frames(1);
  world.destroy(*crowd[1]);
  world.destroy(*crowd[4]);
  for (int step = 0; step < 120; ++step) {
    for (int i : {0, 2, 3, 5})
      crowd[static_cast<std::size_t>(i)]->transform().translate({0.25f, 0, 0}, engine::Space::World);
    frames(1);
    if (step == 30) {
      // Shark0 is at 7.75 now, Shark5 at -2.25: the ray and the overlap find the boxes of the crowd.
      auto hit = physics.raycast({-20, 0, 0}, {1, 0, 0}, 40.0f);
      ASSERT_TRUE(hit);
      EXPECT_EQ(hit->collider->object().name(), "Shark5");
      EXPECT_NEAR(hit->distance, 17.35f, 1e-3f);
      ASSERT_EQ(physics.overlapSphere({7.75f, 0, 0}, 0.1f).size(), 1u);
      EXPECT_EQ(physics.overlapSphere({7.75f, 0, 0}, 0.1f)[0]->object().name(), "Shark0");
    }
  }
  for (const char* shark : {"Shark0", "Shark2", "Shark3", "Shark5"}) {
    EXPECT_EQ(count("Zone", "trigger enter", shark), 1) << shark;
    EXPECT_EQ(count("Zone", "trigger exit", shark), 1) << shark;
  }
  EXPECT_EQ(count("Zone", "trigger enter", "Shark1") + count("Zone", "trigger enter", "Shark4"), 0);
}

// A silent trigger has its Bullet object only while it pairs: leaving and coming back, meeting the zone
// after another silent one has left it, or a static one turning kinematic inside it.
TEST_F(Listeners, ASilentTriggerIsMetAgainEachTimeItComesBack) {
  auto& zone = object("Zone");
  box(zone, {2, 2, 2}, true);
  log(zone);
  auto& first = object("First", {-3, 0, 0});
  sphere(first, 0.4f, true);
  auto& second = object("Second", {-6, 0, 0});
  sphere(second, 0.4f, true);
  auto& post = object("Post", {0, 0, 0.5f});  // silent and static, inside the zone from the start
  sphere(post, 0.2f, true);
  auto move = [&](engine::SceneObject& o, float dx, int steps) {
    for (int i = 0; i < steps; ++i) {
      o.transform().translate({dx, 0, 0}, engine::Space::World);
      frames(1);
    }
  };
  frames(2);
  EXPECT_EQ(count("Zone", "trigger enter", "Post"), 0);  // two static triggers do not meet
  move(first, 0.25f, 24);                                // through the zone and out on the far side
  move(first, -0.25f, 24);                               // and back again
  move(second, 0.25f, 36);
  move(post, 0.25f, 4);  // moving now, still inside: the pair begins
  EXPECT_EQ(count("Zone", "trigger enter", "Post"), 1);
  EXPECT_EQ(count("Zone", "trigger exit", "Post"), 0);
  move(post, 0.25f, 12);
  EXPECT_EQ(count("Zone", "trigger enter", "First"), 2);
  EXPECT_EQ(count("Zone", "trigger exit", "First"), 2);
  EXPECT_EQ(count("Zone", "trigger enter", "Second"), 1);
  EXPECT_EQ(count("Zone", "trigger exit", "Second"), 1);
  EXPECT_EQ(count("Zone", "trigger exit", "Post"), 1);
  auto hit = physics.raycast({-20, 0, 0}, {1, 0, 0}, 40.0f);  // the far-off ones are found by queries
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->object().name(), "First");
  ASSERT_EQ(physics.overlapSphere({3, 0, 0}, 0.1f).size(), 1u);
  world.destroy(second);
  frames(1);
  EXPECT_TRUE(physics.overlapSphere({3, 0, 0}, 0.1f).empty());
  ASSERT_EQ(physics.overlapSphere({4, 0, 0.5f}, 0.1f).size(), 1u);
  EXPECT_EQ(physics.overlapSphere({4, 0, 0.5f}, 0.1f)[0]->object().name(), "Post");
}
