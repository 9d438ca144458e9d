/*
 * Lays equal tiles edge to edge in the parent's XZ plane, centred on its origin, after forcing the
 * counts into a usable range.
 */
#include "engine/render/tiled_plane.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

void buildTiledPlane(World& world, SceneObject& parent, glm::vec2 size, glm::ivec2 cells, glm::ivec2 tiles,
                     std::shared_ptr<Material> material) {
  tiles = glm::max(tiles, glm::ivec2(1));
  // At least one cell per tile, or the integer division below would give 0.
  cells = glm::max(cells, tiles);
  if (cells.x % tiles.x != 0 || cells.y % tiles.y != 0)
    log("tiled plane: " + std::to_string(cells.x) + " x " + std::to_string(cells.y) +
        " cells do not split into " + std::to_string(tiles.x) + " x " + std::to_string(tiles.y) +
        " tiles; each tile gets whole cells");
  const glm::vec2 tileSize = size / glm::vec2(tiles);
  // Rounds down: 10 cells over 4 tiles gives 2 per tile, 8 across the surface.
  const std::shared_ptr<Mesh> mesh = meshes::plane(tileSize, cells / tiles);
  for (int j = 0; j < tiles.y; ++j)
    for (int i = 0; i < tiles.x; ++i) {
      SceneObject& tile = world.createObject("Tile" + std::to_string(i) + "_" + std::to_string(j), &parent);
      // Along x, size 100 in 4 tiles puts i = 0 at 0.5 * 25 - 50 = -37.5.
      const glm::vec2 centre = (glm::vec2(i, j) + 0.5f) * tileSize - size * 0.5f;
      tile.transform().setLocalPosition({centre.x, 0.0f, centre.y});
      tile.addComponent<MeshFilter>(mesh);
      tile.addComponent<MeshRenderer>(material);
    }
}

}  // namespace engine
