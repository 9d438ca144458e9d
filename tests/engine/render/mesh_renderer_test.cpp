/*
 * Checks that renderers instantiated from one template start with its materials and then change
 * them independently, and that a renderer given no materials answers with zero, null or an empty
 * name.
 */
#include "engine/render/mesh_renderer.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

using engine::Material;
using engine::MeshRenderer;

TEST(MeshRenderer, CopiesKeepTheTemplatesMaterialsUntilEitherChangesThem) {
  engine::World world;
  auto skin = Material::make("skin");
  auto scar = Material::make("scar");
  auto& original = world.createObject("shark").addComponent<MeshRenderer>(skin);
  original.addMaterial("eyes");
  auto& a = world.instantiate(original);
  auto& b = world.instantiate(original);
  ASSERT_EQ(a.materialCount(), 2u);
  EXPECT_EQ(a.materials()[0].material, skin);
  EXPECT_EQ(a.materialName(1), "eyes");

  // Each kind of change stays with the renderer it was made on.
  a.addMaterial(scar);
  b.setMaterial("ghost");
  // Emptying the template once both copies exist would show in the counts below if a or b still
  // read its list.
  original.setMaterials({});
  ASSERT_EQ(a.materialCount(), 3u);
  EXPECT_EQ(a.materialName(0), "skin");
  EXPECT_EQ(a.materials()[2].material, scar);
  ASSERT_EQ(b.materialCount(), 1u);
  EXPECT_EQ(b.materialName(0), "ghost");
  EXPECT_EQ(original.materialCount(), 0u);
  EXPECT_EQ(original.sharedMaterial(), nullptr);
  // By now a holds skin, eyes and scar, so its copy starts with 3 materials, while the template
  // has 0.
  EXPECT_EQ(world.instantiate(a).materialCount(), 3u);
}

TEST(MeshRenderer, ARendererWithoutMaterialsResolvesNone) {
  engine::World world;
  auto& r = world.createObject("bare").addComponent<MeshRenderer>();
  EXPECT_EQ(r.materialCount(), 0u);
  EXPECT_EQ(r.resolveMaterial(0, nullptr), nullptr);
  EXPECT_EQ(r.materialName(0), "");
  EXPECT_EQ(r.sharedMaterial(), nullptr);
}
