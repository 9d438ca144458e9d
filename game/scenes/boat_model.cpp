/*
 * Builds a boat's visible model as a set of meshes under one "Model" object, its places and main
 * sizes taken from the hull's length, beam and depth. Heights stack up from the waterline: the
 * hull fixes the deck, the deck carries the wheelhouse, and a running top carries the bridge and
 * then the mast. An open boat leaves early with a motor instead.
 */
#include "game/scenes/boat_model.h"

#include "engine/core/world.h"
#include "engine/render/mesh_builders.h"
#include "game/scenes/prefab_kit.h"

namespace trawler {
namespace {
glm::vec4 opaque(const glm::vec3& c) {
  return {c, 1.0f};
}
}  // namespace

engine::SceneObject& buildBoatModel(engine::World& world, engine::SceneObject& parent, const BoatHull& hull,
                                    float waterline) {
  namespace meshes = engine::meshes;
  engine::SceneObject& model = world.createObject("Model", &parent);
  // Every level builds the whole catalogue and sails one boat: the meshes are made when first read.
  model.transform().setLocalPosition({0.0f, waterline, 0.0f});

  meshes::HullShape shape;
  shape.length = hull.length;
  shape.beam = hull.beam;
  shape.depth = hull.depth;
  shape.bowSharpness = hull.bowSharpness;
  // The mesh is centred on its depth: lift it so 40 % of the hull is under water.
  const float hullY = hull.depth * 0.1f;
  // Comes to 0.6 of the depth above the waterline: a hull 2 deep spans -0.8 to 1.2. buildBoat() in
  // level_boats.cpp uses the same 0.6 for its deckY, so change both together or the cameras and
  // net gear part from the deck.
  const float deck = hullY + hull.depth * 0.5f;
  // The recipe can run after this function has returned, so it captures its sizes by value.
  kit::meshObject(world, "Hull", &model, [shape] { return meshes::hull(shape); },
                  kit::material("hull", opaque(hull.hullColour)), {0.0f, hullY, 0.0f});
  const glm::vec3 rail(0.06f, 0.12f, hull.length * 0.7f);
  const auto trim = kit::material("trim", opaque(hull.trimColour));
  kit::meshObject(world, "RailPort", &model, [rail] { return meshes::box(rail); }, trim,
                  {-hull.beam * 0.45f, deck + 0.1f, -hull.length * 0.05f});
  kit::meshObject(world, "RailStarboard", &model, [rail] { return meshes::box(rail); }, trim,
                  {hull.beam * 0.45f, deck + 0.1f, -hull.length * 0.05f});

  if (hull.cabins == 0) {
    kit::meshObject(world, "Outboard", &model,
                    [] {
                      return meshes::box({0.35f, 0.8f, 0.35f});
                    },
                    trim, {0.0f, deck, -hull.length * 0.5f - 0.1f});
    return model;
  }
  const auto cabin = kit::material("cabin", opaque(hull.deckColour));
  const glm::vec3 house(hull.beam * 0.6f, hull.depth * 1.1f, hull.length * 0.26f);
  const float houseZ = -hull.length * 0.12f;
  kit::meshObject(world, "Wheelhouse", &model, [house] { return meshes::box(house); }, cabin,
                  {0.0f, deck + house.y * 0.5f, houseZ});
  // Slightly wider than the house, so the glass shows through both side walls; shorter than it, so
  // front and back stay hidden inside.
  const glm::vec3 windows(house.x * 1.02f, house.y * 0.3f, house.z * 0.8f);
  kit::meshObject(world, "Windows", &model, [windows] { return meshes::box(windows); },
                  kit::material("glass", {0.15f, 0.20f, 0.28f, 1.0f}), {0.0f, deck + house.y * 0.7f, houseZ});
  // The mast's foot. At a depth of 2 the deck is at 1.2 and the house 2.2 high, giving 3.4; a
  // bridge of 1.32 lifts it to 4.72.
  float top = deck + house.y;
  if (hull.cabins >= 2) {
    const glm::vec3 bridge(house.x * 0.8f, house.y * 0.6f, house.z * 0.7f);
    kit::meshObject(world, "Bridge", &model, [bridge] { return meshes::box(bridge); }, cabin,
                    {0.0f, top + bridge.y * 0.5f, houseZ});
    top += bridge.y;
  }
  const float mast = hull.length * 0.35f;
  kit::meshObject(world, "Mast", &model, [mast] { return meshes::cylinder(0.07f, mast, 10); }, trim,
                  {0.0f, top + mast * 0.5f, houseZ});
  return model;
}

}  // namespace trawler
