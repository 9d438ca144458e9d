#pragma once
// "BoatTest": flat water, one boat with the default controller, the steering wheel, a throttle lever feeding
// "Vertical", the main camera with the follow camera, and a sound manager: a place to drive a boat before the
// levels exist.
#include <string_view>

namespace engine {
class World;
}

namespace trawler {

inline constexpr std::string_view kBoatTestScene = "BoatTest";

void registerBoatTestScene(engine::World& world);

}  // namespace trawler
