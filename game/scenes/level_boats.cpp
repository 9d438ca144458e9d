#include <string>

#include "engine/audio/generated_clips.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "game/boat/boat_controller.h"
#include "game/boat/steering_wheel.h"
#include "game/level/collision_handler.h"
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

engine::SceneObject& buildBoat(engine::World& w, const LevelData& d, const BoatSpec& entry, int index,
                               SteeringWheel* wheel, const EffectTemplates& effects) {
  auto& boat = w.createObject("Boat" + std::to_string(index));
  boat.setTag("Player");
  boat.transform().setPosition(d.boatStart + glm::vec3(0.0f, 0.5f, 0.0f));
  boat.transform().setEulerAngles({0.0f, d.boatHeading, 0.0f});
  boat.addComponent<engine::RigidBody>().interpolate = true;
  auto& hullBox = boat.addComponent<engine::BoxCollider>();
  hullBox.size = entry.size;
  auto& bc = boat.addComponent<BoatController>();
  bc.mass = entry.mass;
  bc.motorForce = entry.motorForce;
  bc.rudderSensivity = entry.rudderSensivity;
  bc.angularDrag = entry.angularDrag;
  bc.volume = entry.volume;
  bc.size = entry.size;
  bc.drag = entry.drag;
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

  // Camera targets: the free-hand view rides above the boat, the driver sits in the wheelhouse.
  w.createObject("View", &boat).transform().setLocalPosition({0.0f, 2.0f, 0.0f});
  w.createObject("TrainFrontView", &boat).transform().setLocalPosition({0.0f, deckY + 1.6f, entry.hull.length * 0.45f});
  w.createObject("DriverView", &boat).transform().setLocalPosition({0.0f, deckY + 1.4f, -entry.hull.length * 0.05f});

  // The shark net: a trigger volume trailing astern.
  auto& sharkNet = w.createObject("SharkNet", &boat);
  sharkNet.transform().setLocalPosition({0.0f, -0.5f, stern - 2.0f});
  auto& netBox = sharkNet.addComponent<engine::BoxCollider>();
  netBox.size = {entry.size.x + 1.0f, 2.0f, 3.0f};
  netBox.isTrigger = true;
  auto& catchNet = sharkNet.addComponent<SharkCatchNet>();
  auto& bigFish = meshObject(w, "BigFish", &boat, meshes::sharkBody({2.2f, 0.5f, 0.8f, 12, 14}),
                             material("shark", {0.42f, 0.47f, 0.52f, 1.0f}), {0.0f, deckY + 0.35f, stern * 0.55f},
                             {0.0f, 90.0f, 0.0f});
  bigFish.setActive(false);
  catchNet.BigFish = &bigFish;

  // The fishing net, resting below the hull until it is hauled; the pulley turns while it rises.
  auto& net = meshObject(w, "FishNet", &boat, meshes::net({2.4f, 1.6f, 10, 7, 0.03f, 0.4f}),
                         material("net", {0.85f, 0.82f, 0.7f, 1.0f}), {0.0f, -3.8f, stern + 0.8f});
  net.setTag("FILLED_FISH");
  auto& fishPile = meshObject(w, "CollectedFish", &boat, meshes::sphere(0.7f, 12, 8),
                              material("fish", {0.75f, 0.78f, 0.85f, 1.0f}), {0.0f, deckY + 0.25f, stern * 0.3f},
                              {0.0f, 0.0f, 0.0f}, {1.4f, 0.45f, 1.0f});
  fishPile.setTag("COLLECTED_FISH");
  fishPile.getComponent<engine::MeshRenderer>()->setEnabled(false);  // shown after the first haul
  auto& pulley = meshObject(w, "Pulley", &boat, meshes::cylinder(0.35f, 0.5f, 16),
                            material("pulley", {0.25f, 0.25f, 0.28f, 1.0f}), {0.0f, deckY + 1.6f, stern + 0.6f},
                            {0.0f, 0.0f, 90.0f});
  pulley.setTag("Pulley");
  auto& turner = pulley.addComponent<MoverRotator>();
  turner.isRotate = true;
  turner.rotateSpeed = 36.0f;
  turner.RotationDir = rotDirection::Up;
  turner.setEnabled(false);
  meshObject(w, "Davit", &boat, meshes::box({0.15f, 1.6f, 0.15f}), material("pole", {0.9f, 0.9f, 0.9f, 1.0f}),
             {0.0f, deckY + 0.8f, stern + 0.6f});

  boat.setActive(false);
  return boat;
}

}  // namespace

std::vector<engine::SceneObject*> buildShips(engine::World& w, const LevelData& d, SteeringWheel* wheel,
                                             const EffectTemplates& effects) {
  std::vector<engine::SceneObject*> ships;
  const auto& catalogue = boatCatalogue();
  for (int i = 0; i < kBoatCount; ++i) ships.push_back(&buildBoat(w, d, catalogue[i], i, wheel, effects));
  return ships;
}

}  // namespace trawler
