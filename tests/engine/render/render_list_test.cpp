/*
 * Checks what a render list gathers from a world: cameras, drawn items, lights and scene settings,
 * with their order, matrices and materials. The fixture gives the world a screen and makes objects
 * that share one box mesh and one material. Most tests arrange a scene, call build() and read the
 * list, then change something and build again, since a list shows the world as it was at its last
 * build. The last two run the null renderer as the frame's drawing stage and count allocations
 * over repeated builds.
 */
#include "engine/render/render_list.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "tests/support/counting_allocator.h"

using engine::Camera;
using engine::MeshFilter;
using engine::MeshRenderer;
using engine::RenderList;
using engine::SceneObject;

namespace {

class RenderListTest : public ::testing::Test {
 protected:
  // The services keep a plain pointer to the screen, so the screen has to live as long as the
  // world may use it.
  RenderListTest() { world.services().screen = &screen; }

  SceneObject& cameraObject(const std::string& name, float depth,
                            const glm::vec3& position = glm::vec3(0.0f)) {
    auto& o = world.createObject(name);
    o.transform().setPosition(position);
    o.addComponent<Camera>().setDepth(depth);
    return o;
  }
  SceneObject& drawn(const std::string& name, const glm::vec3& position, SceneObject* parent = nullptr) {
    auto& o = world.createObject(name, parent);
    o.transform().setPosition(position);
    o.addComponent<MeshFilter>(cube);
    o.addComponent<MeshRenderer>(plain);
    return o;
  }
  // Names come out in list order, so comparing with a vector checks the order of the items as well
  // as their presence.
  std::vector<std::string> itemNames(const RenderList& list) const {
    std::vector<std::string> out;
    for (const auto& item : list.items()) out.push_back(item.renderer->object().name());
    return out;
  }

  // Declared before the world, so it is destroyed after it and the pointer in the services stays
  // valid throughout the world's life.
  engine::Screen screen;
  engine::World world;
  std::shared_ptr<engine::Mesh> cube = engine::meshes::box();
  std::shared_ptr<engine::Material> plain = engine::Material::make("Plain");
};

}  // namespace

TEST_F(RenderListTest, CamerasDrawInDepthOrderTiesInCreationOrder) {
  cameraObject("late", 2.0f);
  cameraObject("first", -1.0f);
  // Both ties have depth 0, so their order holds only if sorting keeps creation order among
  // equals. The disabled camera has the lowest depth and would come first if it were let in.
  cameraObject("tie a", 0.0f);
  cameraObject("tie b", 0.0f);
  cameraObject("off", -5.0f).getComponent<Camera>()->setEnabled(false);
  RenderList list;
  list.build(world);
  std::vector<std::string> order;
  for (const auto& c : list.cameras()) order.push_back(c.camera->object().name());
  EXPECT_EQ(order, (std::vector<std::string>{"first", "tie a", "tie b", "late"}));
}

TEST_F(RenderListTest, SkipsRenderersThatAreNotLiveOrHaveNoMesh) {
  drawn("shown", {0, 0, 5});
  drawn("inactive", {0, 0, 5}).setActive(false);
  drawn("disabled", {0, 0, 5}).getComponent<MeshRenderer>()->setEnabled(false);
  auto& parent = world.createObject("hidden parent");
  drawn("under hidden parent", {0, 0, 5}, &parent);
  // The child stays active itself and drops out because of its parent. Switching the parent off
  // after the child is attached checks that the state is followed upwards at build time.
  parent.setActive(false);
  drawn("no mesh", {0, 0, 5}).getComponent<MeshFilter>()->setSharedMesh(nullptr);
  world.createObject("no filter").addComponent<MeshRenderer>(plain);
  // No frame runs between destroy() and build(), so an object that is only on its way out must
  // already be skipped.
  world.destroy(drawn("destroyed", {0, 0, 5}));
  auto& later = drawn("switched on later", {0, 0, 5});
  later.getComponent<MeshRenderer>()->setEnabled(false);

  RenderList list;
  list.build(world);
  EXPECT_EQ(itemNames(list), (std::vector<std::string>{"shown"}));
  // Switching a renderer on makes it draw from the next list on.
  later.getComponent<MeshRenderer>()->setEnabled(true);
  list.build(world);
  EXPECT_EQ(itemNames(list), (std::vector<std::string>{"shown", "switched on later"}));
}

TEST_F(RenderListTest, ItemsCarryWorldMatricesBoundsAndResolvedMaterials) {
  auto& parent = world.createObject("parent");
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setLocalScale(glm::vec3(2.0f));
  // The local position set next replaces the world position given here: x = 1 in a parent scaled
  // by 2 at x = 10 lands at world x = 12.
  auto& child = drawn("child", {0, 0, 0}, &parent);
  child.transform().setLocalPosition({1, 0, 0});

  engine::MaterialLibrary library;
  library.add(engine::Material::make("Wood", {0.5f, 0.3f, 0.1f, 1.0f}));
  auto& r = *child.getComponent<MeshRenderer>();
  r.setMaterial("Wood");
  r.addMaterial("Missing");  // ignored: the cube has one sub-mesh

  RenderList list;
  list.build(world, &library);
  ASSERT_EQ(list.items().size(), 1u);
  const auto& item = list.items().front();
  EXPECT_EQ(item.localToWorld, child.transform().localToWorld());
  // The box reaches 0.5 to each side, or 1 after the parent's scale of 2, so around x = 12 it
  // spans 11 to 13.
  EXPECT_EQ(item.worldBounds.min, glm::vec3(11, -1, -1));
  EXPECT_EQ(item.worldBounds.max, glm::vec3(13, 1, 1));
  const auto mats = list.materialsOf(item);
  // The number of materials follows the mesh's sub-meshes, not the renderer's list, which holds
  // two names here.
  ASSERT_EQ(mats.size(), 1u);
  EXPECT_EQ(mats[0], library.lookup("Wood"));

  r.setMaterial("Unknown");
  list.build(world, &library);
  ASSERT_EQ(list.materialsOf(list.items().front()).size(), 1u);
  // An unknown name leaves a null in its place instead of shortening the list, so materials still
  // line up with sub-meshes. The renderer keeps the name.
  EXPECT_EQ(list.materialsOf(list.items().front())[0], nullptr);
  EXPECT_EQ(r.materialName(0), "Unknown");
}

TEST_F(RenderListTest, DrawMatrixSourceDecidesWhereObjectsAndCamerasAreDrawn) {
  auto& box = drawn("box", {0, 0, 10});
  auto& cam = cameraObject("Main Camera", 0.0f, {0, 0, 0});
  // Stands in for the physics world's interpolated poses: everything half a unit higher, nothing moved.
  const RenderList::DrawMatrixSource lifted = [](const SceneObject& o) {
    // The lift multiplies from the left, so it acts in world space after the object's own
    // transform. From the right it would be turned and scaled with the object.
    return glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.5f, 0)) * o.transform().localToWorld();
  };
  RenderList list;
  list.build(world, nullptr, &lifted);
  EXPECT_EQ(glm::vec3(list.items()[0].localToWorld[3]), glm::vec3(0, 0.5f, 10));
  // The box spans y from -0.5 to 0.5, so a lift of 0.5 puts its bottom at exactly 0. The bounds
  // must therefore come from the draw matrix, not from the transform.
  EXPECT_EQ(list.items()[0].worldBounds.min.y, 0.0f);
  // The camera went up with it, so the box still sits in the middle of the view.
  const glm::vec4 inView = list.cameras()[0].view * list.items()[0].localToWorld[3];
  EXPECT_NEAR(inView.x, 0.0f, 1e-6f);
  EXPECT_NEAR(inView.y, 0.0f, 1e-6f);
  EXPECT_EQ(box.transform().position(), glm::vec3(0, 0, 10));
  EXPECT_EQ(cam.transform().position(), glm::vec3(0.0f));
}

TEST_F(RenderListTest, LightsAndTheFirstLiveSceneSettingsAreCollected) {
  auto& sun = world.createObject("Sun");
  sun.transform().setEulerAngles({50, 30, 0});
  sun.addComponent<engine::Light>();
  auto& off = world.createObject("Off settings");
  engine::RenderSettings fogged;
  fogged.fog = true;
  fogged.fogDensity = 0.05f;
  // The disabled component is created first and holds the defaults, so taking it by mistake would
  // leave the fog off.
  off.addComponent<engine::SceneRenderSettings>(engine::RenderSettings{}).setEnabled(false);
  world.createObject("Settings").addComponent<engine::SceneRenderSettings>(fogged);

  RenderList list;
  list.build(world);
  ASSERT_EQ(list.lights().size(), 1u);
  EXPECT_EQ(list.lights()[0].direction, sun.transform().forward());
  EXPECT_TRUE(list.settings().fog);
  EXPECT_FLOAT_EQ(list.settings().fogDensity, 0.05f);

  // Settings go with their scene: without the component the defaults come back.
  world.destroy(*world.find("Settings"));
  // Building again into the same list must also clear what the last build stored, or the fog would
  // outlive its scene.
  list.build(world);
  EXPECT_FALSE(list.settings().fog);
}

TEST_F(RenderListTest, VisibilityHonoursTheCullingMaskAndTheView) {
  // The mask ~(1u << 5) clears bit 5 alone, so this camera sees every layer but 5. The minimap's
  // mask is the exact opposite, so no item can be seen by both.
  cameraObject("Main Camera", 0.0f).getComponent<Camera>()->setCullingMask(~(1u << 5));
  drawn("ahead", {0, 0, 10});
  drawn("behind", {0, 0, -10});
  drawn("far off to the side", {500, 0, 10});
  drawn("other layer", {0, 0, 10}).setLayer(5);
  // From height 20 above z = 10, a pitch of 90 degrees looks straight down on the spot where
  // "ahead" and "other layer" both sit, so only the masks tell them apart.
  auto& mini = cameraObject("Minimap", 1.0f, {0, 20, 10});
  mini.transform().setEulerAngles({90, 0, 0});
  mini.getComponent<Camera>()->setCullingMask(1u << 5);

  RenderList list;
  list.build(world);
  std::vector<std::string> seenByMain, seenByMini;
  for (const auto& item : list.items()) {
    // Depth 0 comes before depth 1, so cameras()[0] is the main camera and cameras()[1] the
    // minimap.
    if (RenderList::visible(list.cameras()[0], item)) seenByMain.push_back(item.renderer->object().name());
    if (RenderList::visible(list.cameras()[1], item)) seenByMini.push_back(item.renderer->object().name());
  }
  EXPECT_EQ(seenByMain, (std::vector<std::string>{"ahead"}));
  EXPECT_EQ(seenByMini, (std::vector<std::string>{"other layer"}));
  EXPECT_EQ(list.visibleItemCount(), 2u);
}

TEST_F(RenderListTest, NullRendererDrawsAsTheFramesDrawingStage) {
  engine::NullRenderer renderer(world, true);
  // Two separate hooks are needed: the stage makes frame() call the renderer, and the service lets
  // a mesh renderer find the material library by itself.
  world.services().renderer = &renderer;
  world.stages().drawing = &renderer;
  cameraObject("Main Camera", 0.0f);
  drawn("ahead", {0, 0, 10});
  drawn("behind", {0, 0, -10});

  for (int i = 0; i < 3; ++i) world.frame(1.0f / 60.0f);
  EXPECT_EQ(renderer.framesDrawn(), 3u);
  EXPECT_EQ(renderer.lastCameras(), 1u);
  EXPECT_EQ(renderer.lastVisibleRenderers(), 1u);
  // The last counts cover one frame while the total adds up: 3 frames with 1 visible renderer each
  // make 3. The box behind the camera adds nothing.
  EXPECT_EQ(renderer.totalVisibleRenderers(), 3u);

  // A renderer naming its material finds it in the renderer's library.
  renderer.materials().add(engine::Material::make("Hull paint"));
  auto& named = *world.find("ahead")->getComponent<MeshRenderer>();
  named.setMaterial("Hull paint");
  EXPECT_EQ(named.sharedMaterial(), renderer.materials().find("Hull paint"));
  // Materials are resolved when the list is built, so another frame has to run before the list
  // shows the new name.
  world.frame(1.0f / 60.0f);
  EXPECT_EQ(renderer.renderList().materialsOf(renderer.renderList().items()[0])[0],
            renderer.materials().lookup("Hull paint"));

  // Not counting (headless runs), the stage runs but builds no list.
  engine::NullRenderer quiet(world);
  world.stages().drawing = &quiet;
  world.frame(1.0f / 60.0f);
  EXPECT_EQ(quiet.framesDrawn(), 1u);
  EXPECT_TRUE(quiet.renderList().items().empty());
  EXPECT_EQ(quiet.totalVisibleRenderers(), 0u);
}

TEST_F(RenderListTest, SteadySceneBuildsWithoutAllocating) {
  cameraObject("Main Camera", 0.0f);
  cameraObject("Second", 1.0f);
  world.createObject("Sun").addComponent<engine::Light>();
  engine::MaterialLibrary library;
  library.add(engine::Material::make("Plain"));
  // The remainder gives x from 0 to 19 and the integer division gives z from 0 to 9, a grid of 20
  // by 10 boxes.
  for (int i = 0; i < 200; ++i) drawn("thing " + std::to_string(i), {float(i % 20), 0, float(i / 20)});
  RenderList list;
  list.build(world, &library);  // the first build sizes the vectors

  // Taken after the scene and its names are made, so the difference covers the ten builds alone.
  const long before = counting_allocator::allocations();
  for (int i = 0; i < 10; ++i) list.build(world, &library);
  EXPECT_EQ(counting_allocator::allocations() - before, 0);
  // Shows that the builds did their full work and did not save allocations by leaving items out.
  EXPECT_EQ(list.items().size(), 200u);
}
