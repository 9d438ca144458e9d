#include <memory>
#include <string>

#include "engine/anim/particle_system.h"
#include "engine/audio/generated_clips.h"
#include "engine/math/math.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "game/boat/boat_controller.h"
#include "game/boat/camera_views.h"
#include "game/boat/rcc_car_camera_config.h"
#include "game/boat/steering_wheel.h"
#include "game/level/auto_destruct.h"
#include "game/level/coin_reward.h"
#include "game/level/collision_handler.h"
#include "game/level/pointer_guide.h"
#include "game/level/pointer_script.h"
#include "game/level/shark_catch_net.h"
#include "game/paths/mover_rotator.h"
#include "game/scenes/boat_catalogue.h"
#include "game/scenes/boat_model.h"
#include "game/scenes/level_parts.h"
#include "game/scenes/prefab_kit.h"

namespace trawler {
namespace {

namespace meshes = engine::meshes;
using kit::material;
using kit::meshObject;

// The parts every boat of the catalogue carries alike, shared by the boats (nothing edits a mesh in place):
// the net alone was a megabyte built eight times over. Each is made when a boat is first drawn.
struct CommonMeshes {
  engine::MeshRecipe pointerHead = engine::madeOnce([] { return meshes::cone(0.5f, 1.2f, 16); });
  engine::MeshRecipe pointerShaft = engine::madeOnce([] { return meshes::box({0.3f, 0.15f, 1.2f}); });
  engine::MeshRecipe bigFish = engine::madeOnce([] { return meshes::sharkBody({2.2f, 0.5f, 0.8f, 12, 14}); });
  engine::MeshRecipe net = engine::madeOnce([] { return meshes::net({2.4f, 1.6f, 10, 7, 0.03f, 0.4f}); });
  engine::MeshRecipe fishPile = engine::madeOnce([] { return meshes::sphere(0.7f, 12, 8); });
  engine::MeshRecipe pulley = engine::madeOnce([] { return meshes::cylinder(0.35f, 0.5f, 16); });
  engine::MeshRecipe davit = engine::madeOnce([] { return meshes::box({0.15f, 1.6f, 0.15f}); });
};

// The arrow above the wheelhouse that shows the way: the nearest open spot, then the finish.
void buildPointer(engine::World& w, engine::SceneObject& boat, float y, const CommonMeshes& parts) {
  auto& pointer = w.createObject("Pointer", &boat);
  pointer.transform().setLocalPosition({0.0f, y, 0.0f});
  pointer.addComponent<PointerGuide>();  // before the pointer, which then faces this frame's choice
  pointer.addComponent<PointerScript>();
  const auto yellow = material("pointer", {1.0f, 0.85f, 0.2f, 1.0f}, engine::Shading::Unlit);
  // The cone's tip is along its y axis: turned to point along the pointer's forward axis.
  meshObject(w, "PointerHead", &pointer, parts.pointerHead, yellow, {0.0f, 0.0f, 0.6f}, {90.0f, 0.0f, 0.0f});
  meshObject(w, "PointerShaft", &pointer, parts.pointerShaft, yellow, {0.0f, 0.0f, -0.3f});
}

// Gold sparks over the deck where coins are won; put away when spent and played again for the next win.
void buildCoinSparkle(engine::World& w, engine::SceneObject& boat, float y) {
  auto& o = w.createObject(std::string(kCoinSparkleName), &boat);
  o.transform().setLocalPosition({0.0f, y, 0.0f});
  auto& ps = o.addComponent<engine::ParticleSystem>();
  ps.looping = false;
  ps.duration = 0.8f;
  ps.rateOverTime = 0.0f;
  ps.bursts.push_back({0.0f, 30});
  ps.startLifetime = {0.5f, 1.0f};
  ps.startSpeed = {2.0f, 4.0f};
  ps.startSize = {0.2f, 0.4f};
  ps.startColor = engine::ColorRange(glm::vec4(1.0f, 0.85f, 0.2f, 1.0f), glm::vec4(1.0f, 0.95f, 0.6f, 1.0f));
  ps.gravityModifier = 0.6f;
  ps.shape.kind = engine::EmitterShape::Kind::Sphere;
  ps.shape.radius = 0.4f;
  ps.colorOverLifetime.keys = {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}};
  o.addComponent<WFX_AutoDestructShuriken>().OnlyDeactivate = true;
  o.setActive(false);
}

engine::SceneObject& buildBoat(engine::World& w, const LevelData& d, const BoatSpec& entry, int index,
                               SteeringWheel* wheel, const EffectTemplates& effects,
                               const CommonMeshes& parts) {
  auto& boat = w.createObject("Boat" + std::to_string(index));
  boat.setTag("Player");
  boat.transform().setPosition(d.boatStart + glm::vec3(0.0f, 0.5f, 0.0f));
  boat.transform().setEulerAngles({0.0f, d.boatHeading, 0.0f});
  boat.addComponent<engine::RigidBody>().interpolate = true;
  auto& hullBox = boat.addComponent<engine::BoxCollider>();
  hullBox.size = entry.handling.size;
  auto& bc = boat.addComponent<BoatController>();
  bc.hull() = entry.handling;
  bc.engineSound = engine::GeneratedClips::get("engine");
  bc._steerControl = wheel;
  auto& crash = boat.addComponent<CollisionHandler>();
  crash._cCollider = &hullBox;
  crash._Particle = effects.crash;
  crash._crackers = effects.burst;

  // The pivot floats half a unit above the water: the model's waterline sits half a unit below it.
  constexpr float kWaterline = -0.5f;
  buildBoatModel(w, boat, entry.hull, kWaterline);
  const float deckY = kWaterline + entry.hull.depth * 0.6f;
  const float stern = -entry.hull.length * 0.5f;

  // Camera targets: the free-hand view rides above the boat, the driver sits in the wheelhouse, the bow view
  // looks ahead from the stem, the bridge view from above and behind the wheelhouse, the door view beside it.
  w.createObject("View", &boat).transform().setLocalPosition({0.0f, 2.0f, 0.0f});
  auto& bow = w.createObject("TrainFrontView", &boat);
  bow.transform().setLocalPosition({0.0f, deckY + 1.6f, entry.hull.length * 0.45f});
  auto& driver = w.createObject("DriverView", &boat);
  driver.transform().setLocalPosition({0.0f, deckY + 1.4f, -entry.hull.length * 0.05f});
  auto& bridge = w.createObject("BridgeView", &boat);
  const glm::vec3 bridgeAt{0.0f, deckY + 4.5f, stern - 3.0f};
  bridge.transform().setLocalPosition(bridgeAt);
  bridge.transform().setLocalRotation(
      engine::math::lookRotation(glm::vec3(0.0f, deckY, entry.hull.length * 1.5f) - bridgeAt));
  auto& door = w.createObject("DoorView", &boat);
  door.transform().setLocalPosition({entry.hull.beam * 0.5f, deckY + 1.0f, 0.0f});
  auto& views = boat.addComponent<CameraViewTargets>();
  views.freeDoorView = &door.transform();
  views.driverView = &driver.transform();
  views.bridgeView = &bridge.transform();
  views.fullView = &bow.transform();
  // The chase camera keeps a distance that suits the boat's length.
  auto& chase = boat.addComponent<RCCCarCameraConfig>();
  chase.distance = entry.hull.length + 6.0f;
  chase.height = entry.hull.length * 0.3f + 3.0f;

  // The shark net: a trigger volume trailing astern.
  auto& sharkNet = w.createObject("SharkNet", &boat);
  sharkNet.transform().setLocalPosition({0.0f, -0.5f, stern - 2.0f});
  auto& netBox = sharkNet.addComponent<engine::BoxCollider>();
  netBox.size = {entry.handling.size.x + 1.0f, 2.0f, 3.0f};
  netBox.isTrigger = true;
  auto& catchNet = sharkNet.addComponent<SharkCatchNet>();
  auto& bigFish =
      meshObject(w, "BigFish", &boat, parts.bigFish, material("shark", {0.42f, 0.47f, 0.52f, 1.0f}),
                 {0.0f, deckY + 0.35f, stern * 0.55f}, {0.0f, 90.0f, 0.0f});
  bigFish.setActive(false);
  catchNet.BigFish = &bigFish;

  // The fishing net, resting below the hull until it is hauled; the pulley turns while it rises. Rope
  // yellow, so a net coming up reads against the hull and the sea.
  auto& net = meshObject(w, "FishNet", &boat, parts.net, material("net", {1.0f, 0.78f, 0.2f, 1.0f}),
                         {0.0f, -3.8f, stern + 0.8f});
  net.setTag("FILLED_FISH");
  auto& fishPile =
      meshObject(w, "CollectedFish", &boat, parts.fishPile, material("fish", {0.75f, 0.78f, 0.85f, 1.0f}),
                 {0.0f, deckY + 0.25f, stern * 0.3f}, {0.0f, 0.0f, 0.0f}, {1.4f, 0.45f, 1.0f});
  fishPile.setTag("COLLECTED_FISH");
  fishPile.getComponent<engine::MeshRenderer>()->setEnabled(false);  // shown after the first haul
  auto& pulley = meshObject(w, "Pulley", &boat, parts.pulley, material("pulley", {0.25f, 0.25f, 0.28f, 1.0f}),
                            {0.0f, deckY + 1.6f, stern + 0.6f}, {0.0f, 0.0f, 90.0f});
  pulley.setTag("Pulley");
  auto& turner = pulley.addComponent<MoverRotator>();
  turner.isRotate = true;
  turner.rotateSpeed = 36.0f;
  turner.RotationDir = rotDirection::Up;
  turner.setEnabled(false);
  meshObject(w, "Davit", &boat, parts.davit, material("pole", {0.9f, 0.9f, 0.9f, 1.0f}),
             {0.0f, deckY + 0.8f, stern + 0.6f});

  buildPointer(w, boat, deckY + 4.0f, parts);
  buildCoinSparkle(w, boat, deckY + 1.0f);

  boat.setActive(false);
  return boat;
}

}  // namespace

std::vector<engine::SceneObject*> buildShips(engine::World& w, const LevelData& d, SteeringWheel* wheel,
                                             const EffectTemplates& effects) {
  std::vector<engine::SceneObject*> ships;
  const auto& catalogue = boatCatalogue();
  const CommonMeshes parts;
  for (int i = 0; i < kBoatCount; ++i)
    ships.push_back(&buildBoat(w, d, catalogue[i], i, wheel, effects, parts));
  return ships;
}

}  // namespace trawler
