#pragma once
// The scenes from launch to the levels: the start screen, the policy notice, the main menu, the loading
// scene, the boat selection, the level selection and the home screen, registered in build order (index 0 the
// start screen, 2 the main menu; docs/architecture.md, "Menu scenes"). The levels are registered after these.
namespace engine {
class World;
}

namespace trawler {

void registerMenuScenes(engine::World& world);

}  // namespace trawler
