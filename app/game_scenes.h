#pragma once
// The game's scenes and its autopilot, as the program wires them in.
#include <functional>
#include <string>

namespace engine {
class Engine;
class World;
}  // namespace engine

namespace trawler::app {
// Registers every scene of the game under its name and build index.
void registerGameScenes(engine::World& world);
// Switches the game's autopilot on or off; returns why not when it cannot.
std::function<std::string(bool)> autopilotSwitch(engine::Engine& engine);
}  // namespace trawler::app
