/*
 * Checks the marks that floating hulls leave on water: a shadow at the water's level and a wake
 * behind a moving hull. The fixture lays out a sea, and each test places hulls and steps through
 * frame(), which builds the render list and passes it on with the game time. Trails carry over
 * from one update to the next, so the frames need rising times.
 */
#include "engine/render/water_marks.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_list.h"

using engine::SceneObject;
using engine::WaterMarks;

namespace {

class WaterMarksTest : public ::testing::Test {
 protected:
  WaterMarksTest() {
    world.services().screen = &screen;
    auto& sea = world.createObject("Sea");
    sea.transform().setPosition({0.0f, 1.0f, 0.0f});
    // A side of 100 cut into 50 cells gives cells of 2, the value expected from waterCell().
    sea.addComponent<engine::MeshFilter>(engine::meshes::plane({100.0f, 100.0f}, {50, 50}));
    sea.addComponent<engine::MeshRenderer>(
        engine::Material::make("sea", glm::vec4(1.0f), engine::Shading::Water));
  }

  SceneObject& boat(const std::string& name, glm::vec3 position) {
    auto& o = world.createObject(name);
    o.transform().setPosition(position);
    o.addComponent<engine::MeshFilter>(engine::meshes::hull());
    o.addComponent<engine::MeshRenderer>(engine::Material::make("hull"));
    return o;
  }

  // One frame at game time t: the list as the renderer builds it, then the marks.
  void frame(float t) {
    list.build(world);
    marks.update(list, t);
  }

  // Kinds are small whole numbers held in floats, so comparing with == is exact. The tests read 0
  // as shadow and 1 as wake.
  std::size_t count(float kind) const {
    std::size_t n = 0;
    for (const auto& v : marks.vertices()) n += v.kind == kind ? 1 : 0;
    return n;
  }

  engine::Screen screen;
  engine::World world;
  engine::RenderList list;
  WaterMarks marks;
};

}  // namespace

TEST_F(WaterMarksTest, AHullOnTheWaterCastsAShadowAtItsLevelAndOnlyOnTheWater) {
  boat("afloat", {0.0f, 1.0f, 0.0f});
  boat("ashore", {200.0f, 1.0f, 0.0f});  // beyond the sea's edge
  boat("lifted", {10.0f, 20.0f, 0.0f});  // above it
  frame(0.0f);
  ASSERT_GT(count(0.0f), 0u);
  for (const auto& v : marks.vertices()) {
    EXPECT_FLOAT_EQ(v.position.y, 1.0f);
    EXPECT_LT(std::abs(v.position.x), 10.0f) << "only the hull afloat near the origin is marked";
  }
  EXPECT_FLOAT_EQ(marks.waterCell(), 2.0f);
  EXPECT_EQ(count(1.0f), 0u) << "a boat that has not moved leaves no wake";
}

TEST_F(WaterMarksTest, AWakeTrailsBehindAMovingHullAndWidensWithAge) {
  SceneObject& b = boat("boat", {0.0f, 1.0f, 0.0f});
  for (int i = 0; i <= 30; ++i) {  // 5 m/s along +z for 1.5 s
    // Each step is 1/20 s and 0.25 along z, so i = 30 ends at 1.5 s and z = 7.5.
    b.transform().setPosition({0.0f, 1.0f, 5.0f * i / 20.0f});
    frame(i / 20.0f);
  }
  ASSERT_GT(count(1.0f), 0u);
  const float sternNow = 7.5f - 4.0f;  // the default hull is 8 long
  float widest = 0.0f;
  for (const auto& v : marks.vertices()) {
    if (v.kind != 1.0f) continue;
    EXPECT_LE(v.position.z, sternNow + 1e-3f) << "the wake lies behind the stern";
    EXPECT_GE(v.mark.y, 0.0f);
    EXPECT_LE(v.mark.y, 1.0f);
    EXPECT_NEAR(v.strength, 5.0f / WaterMarks::kFullWakeSpeed, 0.05f);
    if (v.mark.y > 0.5f) widest = std::max(widest, std::abs(v.position.x));
  }
  EXPECT_GT(widest, 1.4f + 1.0f) << "older parts of the wake are wider than the hull";
}

TEST_F(WaterMarksTest, AJumpStartsTheWakeAgainAndHullsThatGoLeaveNoTrail) {
  SceneObject& b = boat("boat", {0.0f, 1.0f, 0.0f});
  for (int i = 0; i <= 10; ++i) {
    b.transform().setPosition({0.0f, 1.0f, 0.3f * i});
    frame(i * 0.1f);
  }
  ASSERT_GT(count(1.0f), 0u);
  // The hull was at z = 3 and moved 0.3 a frame; this puts it about 40 away within 0.1 s.
  b.transform().setPosition({30.0f, 1.0f, 30.0f});  // put elsewhere, not sailed there
  frame(1.1f);
  EXPECT_EQ(count(1.0f), 0u);
  // The hull is still followed, with its wake begun anew, so one trail remains although it draws
  // nothing yet.
  EXPECT_EQ(marks.trails(), 1u);
  b.setActive(false);
  frame(1.2f);
  // An inactive hull is missing from the next list, and its trail has to go with it.
  EXPECT_EQ(marks.trails(), 0u);
  EXPECT_TRUE(marks.vertices().empty());
}
