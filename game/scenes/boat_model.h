#pragma once
// A boat's look, built from the catalogue's hull parameters out of procedural meshes: the hull, a rail, and a
// wheelhouse (with an upper bridge) or, on an open boat, an outboard motor, and a mast.
#include "game/scenes/boat_catalogue.h"

namespace engine {
class World;
class SceneObject;
}  // namespace engine

namespace trawler {

// A child "Model" of `parent` at `waterline` (the parent's local height of the water), bow toward +z; four
// tenths of the hull's depth lie below the water.
engine::SceneObject& buildBoatModel(engine::World& world, engine::SceneObject& parent, const BoatHull& hull,
                                    float waterline);

}  // namespace trawler
