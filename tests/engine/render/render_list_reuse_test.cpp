// What the render list keeps from one build to the next: each renderer's mesh filter and the matrices of a
// chain of parents. Neither may change what is drawn.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_list.h"

using engine::MeshFilter;
using engine::MeshRenderer;
using engine::RenderList;
using engine::SceneObject;

namespace {

class RenderListReuse : public ::testing::Test {
 protected:
  SceneObject& drawn(const std::string& name, SceneObject* parent, const glm::vec3& position,
                     const glm::vec3& euler, float scale) {
    auto& o = world.createObject(name, parent);
    o.transform().setLocalPosition(position);
    o.transform().setLocalEulerAngles(euler);
    o.transform().setLocalScale(glm::vec3(scale));
    o.addComponent<MeshFilter>(cube);
    o.addComponent<MeshRenderer>(plain);
    return o;
  }
  const engine::RenderItem* itemOf(const RenderList& list, const SceneObject& o) const {
    for (const auto& item : list.items())
      if (&item.renderer->object() == &o) return &item;
    return nullptr;
  }

  engine::World world;
  std::shared_ptr<engine::Mesh> cube = engine::meshes::box();
  std::shared_ptr<engine::Mesh> ball = engine::meshes::sphere();
  std::shared_ptr<engine::Material> plain = engine::Material::make("Plain");
};

}  // namespace

TEST_F(RenderListReuse, MatricesAreTheTransformsOwnToTheBit) {
  // Siblings, a chain deeper than the list keeps, a second root between them, all turned and scaled.
  std::vector<SceneObject*> all;
  SceneObject* parent = nullptr;
  for (int depth = 0; depth < 20; ++depth) {
    SceneObject& o = drawn("level" + std::to_string(depth), parent, {1.5f, 0.25f * depth, -0.5f},
                           {7.0f * depth, 13.0f, 3.0f}, 1.0f + 0.01f * depth);
    all.push_back(&o);
    if (depth % 3 == 0)
      all.push_back(&drawn("sibling" + std::to_string(depth), parent, {0, 1, 0}, {0, 45, 0}, 0.5f));
    parent = &o;
  }
  all.push_back(&drawn("root", nullptr, {3, 2, 1}, {10, 20, 30}, 2.0f));
  all.push_back(&drawn("under level4", all[5], {0, 0, 2}, {0, 0, 90}, 1.0f));

  RenderList list;
  for (int build = 0; build < 2; ++build) {
    list.build(world);
    ASSERT_EQ(list.items().size(), all.size());
    for (SceneObject* o : all) {
      const engine::RenderItem* item = itemOf(list, *o);
      ASSERT_NE(item, nullptr) << o->name();
      EXPECT_EQ(item->localToWorld, o->transform().localToWorld()) << o->name();
    }
    all[3]->transform().setLocalPosition({-4, 0, 0});  // the second build sees a moved parent
  }
}

TEST_F(RenderListReuse, FiltersAddedOrGoingAwayAreFollowed) {
  auto& bare = world.createObject("bare");
  bare.addComponent<MeshRenderer>(plain);
  auto& twice = drawn("twice", nullptr, {0, 0, 0}, {0, 0, 0}, 1.0f);
  auto& second = twice.addComponent<MeshFilter>(ball);
  RenderList list;
  list.build(world);
  EXPECT_EQ(itemOf(list, bare), nullptr);
  ASSERT_NE(itemOf(list, twice), nullptr);
  EXPECT_EQ(itemOf(list, twice)->mesh, cube.get());

  world.destroy(*twice.getComponent<MeshFilter>());  // the first filter is going: the second one draws
  list.build(world);
  ASSERT_NE(itemOf(list, twice), nullptr);
  EXPECT_EQ(itemOf(list, twice)->mesh, ball.get());

  bare.addComponent<MeshFilter>(ball);  // a filter comes: drawn from the next build
  list.build(world);
  ASSERT_NE(itemOf(list, bare), nullptr);
  EXPECT_EQ(itemOf(list, bare)->mesh, ball.get());
  EXPECT_EQ(itemOf(list, twice)->mesh, second.sharedMesh().get());

  world.frame(1.0f / 60);  // the first filter is gone for good
  list.build(world);
  EXPECT_EQ(itemOf(list, twice)->mesh, ball.get());
}
