#pragma once
// What a player sees and hears where coins are won in a level (a catch landed, a shark netted): the sound
// manager's coin sound, and the boat's coin sparkle played again. The sparkle is one effect the boat keeps,
// put away when spent and reused for the next win, never made and destroyed each time.
#include <string_view>

namespace engine {
class World;
}

namespace trawler {

inline constexpr std::string_view kCoinSparkleName = "CoinSparkle";

// The sound and the sparkle.
void celebrateCoins(engine::World& w);
// The sparkle alone: a netted shark's coin sound plays when its bonus reaches the HUD's coin counter.
void sparkleCoins(engine::World& w);

}  // namespace trawler
