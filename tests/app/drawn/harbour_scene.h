#pragma once
// "DrawnHarbour": a level-like scene for the drawn runs and the drawing benchmark, built only from the
// engine: waves, a boat, rocks, buoys, a pier with the finish dock, sharks that swim, glowing fishing spots
// with bubbles, the sun and fog, a follow-style main camera, a minimap camera drawing into "MiniMap", and a
// HUD with the clock, the catch, the radar with its markers, the compass, the wheel, the lever and buttons.
#include <string_view>

namespace engine {
class World;
}

namespace trawler::drawn {

inline constexpr std::string_view kHarbourScene = "DrawnHarbour";
inline constexpr std::string_view kMiniMapTexture = "MiniMap";

void registerHarbourScene(engine::World& world);

}  // namespace trawler::drawn
