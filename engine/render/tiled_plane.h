#pragma once
// A flat surface drawn as tiles of one shared grid mesh, children of `parent`, so that a camera draws only
// the tiles it sees: a wide sea seen from a boat, or from straight above by a radar, costs its visible part
// instead of every triangle of it. The tiles' grid lines fall where one plane's would (`cells` per axis for
// the whole surface, a multiple of `tiles`), so the surface looks the same as one plane.
#include <glm/vec2.hpp>
#include <memory>

namespace engine {

struct Material;
class SceneObject;
class World;

void buildTiledPlane(World& world, SceneObject& parent, glm::vec2 size, glm::ivec2 cells, glm::ivec2 tiles,
                     std::shared_ptr<Material> material);

}  // namespace engine
