#pragma once
// The eleven level scenes "Level1" … "Level11", each built from its data file and the shared prefabs.
#include <string>

namespace engine {
class World;
}

namespace trawler {

constexpr int kLevelCount = 11;
std::string levelSceneName(int level);

// Registers "Level1" … "Level11" after whatever the world has registered so far.
void registerLevelScenes(engine::World& world);

// Builds level `level` into the world. A missing or malformed file logs one message naming the file and the
// field and builds a small scene saying so, with a way back to the menu; the game keeps running.
bool buildLevelScene(engine::World& world, int level);

}  // namespace trawler
