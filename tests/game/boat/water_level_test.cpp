// The water's top kept between steps: every change that moves or resizes the volume is seen at once.
#include "game/boat/water_level.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/physics/box_collider.h"
#include "game/boat/boat_fixture.h"

namespace trawler {
namespace {

using boat_testing::BoatWorld;

// Adds nothing to the fixture; the subclass only gives these tests their own suite name.
class WaterLevelTest : public BoatWorld {};

// Compares representations rather than values: 0.0f and -0.0f count as different, and a NaN
// matches a NaN with the same bits. A kept level must repeat the computed one exactly, with no
// tolerance.
bool sameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(WaterLevelTest, FollowsEveryChangeOfTheVolumeItsTransformAndItsAncestors) {
  engine::SceneObject& grand = world.createObject("Sea");
  engine::SceneObject& parent = world.createObject("Bay");
  engine::SceneObject& other = world.createObject("Harbour");
  parent.transform().setParent(&grand.transform());
  other.transform().setPosition({0.0f, 3.0f, 0.0f});
  engine::SceneObject& o = world.createObject("Water");
  o.transform().setParent(&parent.transform());
  auto& box = o.addComponent<engine::BoxCollider>();
  box.size = {400.0f, 20.0f, 400.0f};
  engine::SceneObject& o2 = world.createObject("Pond");
  auto& pond = o2.addComponent<engine::BoxCollider>();
  pond.size = {10.0f, 4.0f, 10.0f};

  struct Case {
    const char* change;
    std::function<void()> apply;
  };
  // The changes pile up, since nothing is undone between cases: the size case runs on a volume
  // already moved, tilted and scaled. The two reparenting cases come last because the parent and
  // grandparent cases need the original chain.
  const Case cases[] = {
      {"nothing", [] {}},
      {"its position",
       [&] {
         o.transform().setLocalPosition({0.0f, -10.0f, 0.0f});
       }},
      {"its rotation",
       [&] {
         o.transform().setLocalEulerAngles({30.0f, 0.0f, 10.0f});
       }},
      {"its scale",
       [&] {
         o.transform().setLocalScale({1.0f, 0.5f, 1.0f});
       }},
      {"its parent's position",
       [&] {
         parent.transform().setLocalPosition({0.0f, 2.0f, 0.0f});
       }},
      {"its grandparent's rotation",
       [&] {
         grand.transform().setLocalEulerAngles({0.0f, 0.0f, 20.0f});
       }},
      {"its grandparent's scale",
       [&] {
         grand.transform().setLocalScale({1.0f, 2.0f, 1.0f});
       }},
      {"its centre",
       [&] {
         box.center = {0.0f, 1.5f, 0.0f};
       }},
      {"its size",
       [&] {
         box.size = {400.0f, 8.0f, 400.0f};
       }},
      {"another parent, local pose kept", [&] { o.transform().setParent(&other.transform(), false); }},
      {"no parent, local pose kept", [&] { o.transform().setParent(nullptr, false); }},
  };
  // One holder serves all the cases, so a value kept from the case before is there to be wrongly
  // reused.
  WaterLevel level;
  for (const Case& c : cases) {
    c.apply();
    // Worked out afresh from the collider after each change, so the table needs no hand-computed
    // heights for the tilted poses.
    const float expected = box.bounds().max.y;
    EXPECT_TRUE(sameBits(level.of(box), expected)) << c.change;
    // Nothing changed since the previous call, so this one checks the answer given when a kept
    // value may be reused.
    EXPECT_TRUE(sameBits(level.of(box), expected)) << c.change << ", asked again";
  }
  // Another volume in between, then the first again.
  EXPECT_TRUE(sameBits(level.of(pond), pond.bounds().max.y));
  // The holder last answered for the pond, so this fails if a kept value is not tied to its
  // volume.
  EXPECT_TRUE(sameBits(level.of(box), box.bounds().max.y));
  // A copy of the holder starts afresh and still answers for its own volume.
  WaterLevel copy = level;
  EXPECT_TRUE(sameBits(copy.of(pond), pond.bounds().max.y));
}

}  // namespace
}  // namespace trawler
