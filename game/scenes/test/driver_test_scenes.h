#pragma once
// Small scenes of the program's own that exercise the headless driver ("DriverTest").
namespace engine {
class World;
}
namespace trawler {
void registerTestScenes(engine::World& world);
}
