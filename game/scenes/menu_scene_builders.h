#pragma once
// The builders of the menu scenes, one per scene; registerMenuScenes puts them in build order.
namespace engine {
class World;
}

namespace trawler::scenes {

void buildStart(engine::World& world);           // the first screen: opens "Policy" after 2 s
void buildPolicy(engine::World& world);          // the splash that reveals the privacy notice
void buildMenu(engine::World& world);            // "Menu"
void buildLoading(engine::World& world);         // "Loading"
void buildUpgrade(engine::World& world);         // "Upgrade", the boat selection
void buildLevelSelection(engine::World& world);  // "LevelSelection"
void buildHome(engine::World& world);            // "Home"

}  // namespace trawler::scenes
