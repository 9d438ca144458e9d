#pragma once
// The two halves of the "Upgrade" scene: the 3D showcase of the eight boats with its camera, and the screen's
// UI. Each fills its part of the selection screen's fields.
namespace engine {
class World;
}

namespace trawler {
class PlayerSelectionHandler;
}

namespace trawler::scenes {

void buildShowcase(engine::World& world, PlayerSelectionHandler& handler);
void buildUpgradeUi(engine::World& world, PlayerSelectionHandler& handler);

}  // namespace trawler::scenes
