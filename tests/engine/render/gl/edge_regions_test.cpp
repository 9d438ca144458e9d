/*
 * Checks the pixel boxes that edgeRegions reports for the items a camera draws. The fixture holds
 * one camera at the origin; item() places boxes in the world, and regions() rebuilds the render
 * list from it and asks for the boxes at a given scale of the 800 by 600 screen. Each box is a
 * vector of min x, min y, max x and max y in target pixels.
 */
#include "engine/render/gl/edge_regions.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

namespace {

class EdgeRegionsTest : public ::testing::Test {
 protected:
  EdgeRegionsTest() {
    screen.setSize(800, 600);
    world.services().screen = &screen;
    world.createObject("Camera").addComponent<engine::Camera>();  // at the origin, looking along +z
  }
  void item(glm::vec3 at, engine::Shading shading = engine::Shading::Lit, glm::vec3 size = glm::vec3(1.0f)) {
    auto& o = world.createObject("Item");
    o.transform().setPosition(at);
    o.addComponent<engine::MeshFilter>(engine::meshes::box(size));
    o.addComponent<engine::MeshRenderer>(engine::Material::make("m", glm::vec4(1.0f), shading));
  }
  std::vector<glm::ivec4> regions(float toTarget) {
    // The list must be rebuilt before its cameras are read, and it picks up the items added since
    // the last call.
    list.build(world);
    const glm::ivec2 target(glm::vec2(800, 600) * toTarget);
    return engine::gl::edgeRegions(list, list.cameras().front(), toTarget, target);
  }

  engine::Screen screen;
  engine::World world;
  engine::RenderList list;
};

}  // namespace

TEST_F(EdgeRegionsTest, AnItemInViewGivesABoxAroundItsPictureAndTheWaterNone) {
  item({0.0f, 0.0f, 10.0f});
  item({0.0f, -2.0f, 10.0f}, engine::Shading::Water, {50.0f, 0.1f, 50.0f});
  item({0.0f, 0.0f, -10.0f});  // behind the camera: not drawn, no box
  for (float toTarget : {1.0f, 0.5f}) {
    const auto r = regions(toTarget);
    ASSERT_EQ(r.size(), 1u) << toTarget;
    // Halfway between the minimum corner (x, y) and the maximum corner (z, w).
    const glm::vec2 centre = glm::vec2(r[0].x + r[0].z, r[0].y + r[0].w) * 0.5f;
    EXPECT_NEAR(centre.x, 400.0f * toTarget, 3.0f);
    EXPECT_NEAR(centre.y, 300.0f * toTarget, 3.0f);
    // At distance 10 a 60 degree view is about 11.5 units high, so a unit box covers roughly 52 of
    // 600 pixels, far below the limit.
    EXPECT_LT(r[0].z - r[0].x, 200.0f * toTarget) << "a small box far away covers little of the picture";
  }
}

TEST_F(EdgeRegionsTest, AnItemAroundTheCameraGivesTheWholePicture) {
  // The box reaches 2 units to each side of the camera, so some corners lie behind it and cannot
  // bound the picture. The answer has to be the whole target.
  item({0.0f, 0.0f, 0.0f}, engine::Shading::Lit, glm::vec3(4.0f));
  const auto r = regions(0.5f);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0], glm::ivec4(0, 0, 400, 300));
}
