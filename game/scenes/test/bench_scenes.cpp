#include "game/scenes/test/bench_scenes.h"

#include <cmath>
#include <cstdint>
#include <random>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/tiled_plane.h"
#include "game/boat/boat_controller.h"
#include "game/boat/steering_wheel.h"
#include "game/boat/water_surface.h"
#include "game/level/sharks.h"
#include "game/scenes/prefab_kit.h"
#include "game/scenes/shark_prefab.h"

namespace trawler {
namespace {

namespace meshes = engine::meshes;
using kit::material;
using kit::meshObject;

constexpr glm::vec3 kWaterSize{2000.0f, 10.0f, 2000.0f};  // the boat floats for the whole run
constexpr float kSphereRadius = 2.0f;
constexpr glm::vec3 kBoxSize{2.0f};
constexpr float kWheelRate = 0.5f;  // the wheel value is sin(kWheelRate × t)
constexpr std::string_view kThrottleAxis = "Vertical";
constexpr std::string_view kThrottleSource = "bench";

// The bench's driver: holds the throttle open at 1 on the axis the lever feeds, and keeps a hand on the
// wheel, turning it so that its value is sin(0.5 t). Set in the step hook, before the boat's (the helm is
// created first), so the boat reads the value of the very step it runs in.
class BenchHelm : public engine::ComponentOf<BenchHelm> {
 public:
  engine::Ref<SteeringWheel> wheel;

 protected:
  void onEnable() override {
    if (engine::Input* input = world().services().input)
      input->setAxisSource(kThrottleAxis, kThrottleSource, 1.0f);
  }
  void onDisable() override {
    if (engine::Input* input = world().services().input)
      input->clearAxisSource(kThrottleAxis, kThrottleSource);
  }
  void onStep() override {
    SteeringWheel* w = wheel.get();
    if (!w) return;
    w->wheelBeingHeld = true;
    w->wheelAngle = std::sin(kWheelRate * world().clock().time()) * w->maximumSteeringAngle;
  }
};

// Uniform reals with both ends included, drawn the same way on every machine (no library distribution,
// whose algorithm the standard leaves open).
class Layout {
 public:
  glm::vec3 next() {
    const float x = between(kBenchMinX, kBenchMaxX);
    const float z = between(kBenchMinZ, kBenchMaxZ);
    return {x, 0.0f, z};
  }

 private:
  float between(float lo, float hi) {
    const double u = static_cast<double>(gen_() >> 11) * (1.0 / 9007199254740991.0);
    return static_cast<float>(lo + (hi - lo) * u);
  }
  std::mt19937_64 gen_{kBenchLayoutSeed};
};

void buildWater(engine::World& w) {
  auto& water = w.createObject("Water");
  water.transform().setPosition({0.0f, -kWaterSize.y * 0.5f, 0.0f});  // top face at y = 0
  auto& volume = water.addComponent<engine::BoxCollider>();
  volume.size = kWaterSize;
  volume.isTrigger = true;
  water.addComponent<WaterSurface>();
  auto& plane = w.createObject("WaterPlane", &water);
  plane.transform().setLocalPosition({0.0f, kWaterSize.y * 0.5f, 0.0f});
  engine::buildTiledPlane(w, plane, {kWaterSize.x, kWaterSize.z}, {60, 60}, {6, 6},
                          material("water", {0.08f, 0.34f, 0.50f, 1.0f}, engine::Shading::Water));
}

SteeringWheel& buildHelm(engine::World& w) {
  // No picture: the bench has no HUD, and the helm turns the wheel by its angle.
  auto& helm = w.createObject("Helm");
  auto& wheel = helm.addComponent<SteeringWheel>();
  helm.addComponent<BenchHelm>().wheel = &wheel;
  return wheel;
}

void buildBoat(engine::World& w, SteeringWheel& wheel) {
  auto& boat = w.createObject("Boat");
  boat.setTag("Player");
  // At the origin, heading +z; the controller adds its body and its 3 × 3 × 6 hull box itself.
  auto& controller = boat.addComponent<BoatController>();
  controller._steerControl = &wheel;
  meshes::HullShape hull;
  hull.length = controller.size.z;
  hull.beam = controller.size.x;
  hull.depth = 2.0f;
  meshObject(w, "Hull", &boat, engine::MeshRecipe([hull] { return meshes::hull(hull); }),
             material("hull_bench", {0.85f, 0.25f, 0.18f, 1.0f}), {0.0f, -controller.size.y * 0.5f, 0.0f});
}

void buildCamera(engine::World& w) {
  auto& cam = w.createObject("MainCamera");
  cam.setTag(engine::Camera::kMainCameraTag);
  cam.transform().setPosition({20.0f, 70.0f, -75.0f});
  cam.transform().lookAt({20.0f, 0.0f, 5.0f});
  auto& camera = cam.addComponent<engine::Camera>();
  camera.setFieldOfView(55.0f);
  camera.setClipPlanes(0.3f, 600.0f);

  auto& sun = w.createObject("Sun");
  sun.transform().setEulerAngles({50.0f, 30.0f, 0.0f});
  auto& light = sun.addComponent<engine::Light>();
  light.setType(engine::LightType::Directional);
}

void buildSpheres(engine::World& w, Layout& layout) {
  auto mesh = meshes::sphere(kSphereRadius, 16, 10);
  auto mat = material("bench_sphere", {1.0f, 0.85f, 0.25f, 0.5f});
  for (int i = 0; i < kBenchSpheres; ++i) {
    auto& sphere = w.createObject("Sphere" + std::to_string(i + 1));
    sphere.transform().setPosition(layout.next());
    auto& trigger = sphere.addComponent<engine::SphereCollider>();
    trigger.radius = kSphereRadius;
    trigger.isTrigger = true;
    meshObject(w, "Look", &sphere, mesh, mat);
  }
}

void buildBoxes(engine::World& w, Layout& layout) {
  auto mesh = meshes::box(kBoxSize);
  auto mat = material("bench_box", {0.45f, 0.43f, 0.40f, 1.0f});
  for (int i = 0; i < kBenchBoxes; ++i) {
    auto& box = w.createObject("Box" + std::to_string(i + 1));
    box.transform().setPosition(layout.next());
    box.addComponent<engine::BoxCollider>().size = kBoxSize;
    meshObject(w, "Look", &box, mesh, mat);
  }
}

void buildSharks(engine::World& w, Layout& layout, int count) {
  auto& target = w.createObject("SharkTarget");  // the boat's start point
  engine::SceneObject& shark = buildSharkTemplate(w, target.transform());
  for (int i = 0; i < count; ++i) {
    engine::SceneObject& copy = w.instantiate(shark, layout.next(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    copy.setActive(true);
  }
}

}  // namespace

std::string benchSceneName(int sharks) {
  return "BenchWater" + std::to_string(sharks);
}

void buildBenchScene(engine::World& w, int sharks) {
  w.clock().setFixedDeltaTime(0.02f);
  if (engine::PhysicsWorld* physics = w.services().physics) physics->setGravity({0.0f, -9.81f, 0.0f});
  buildWater(w);
  SteeringWheel& wheel = buildHelm(w);
  buildBoat(w, wheel);
  buildCamera(w);
  // One stream for everything placed: spheres, then boxes, then sharks, x before z, so the first sharks of
  // every bench scene stand in the same places.
  Layout layout;
  buildSpheres(w, layout);
  buildBoxes(w, layout);
  buildSharks(w, layout, sharks < 0 ? 0 : sharks);
}

void registerBenchScenes(engine::World& world) {
  for (int sharks : kBenchSharkCounts)
    world.scenes().add(benchSceneName(sharks), [sharks](engine::World& w) { buildBenchScene(w, sharks); });
}

}  // namespace trawler
