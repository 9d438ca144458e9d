#pragma once
// What the pilot knows of a haul: how long the fishing operation holds the boat, and when a spot is hit.

namespace trawler::app::pilot {

// The timings of a haul, as the fishing operation runs it: the anchor holds the boat until the release, and
// the resets that hide the collect button go on arriving until about 13 s after the tap.
inline constexpr float kHeldAtSpot = 7.0f;
inline constexpr float kWaitAfterSpot = 13.3f;
inline constexpr float kStoppedSpeed = 1.5f;  // below this the boat counts as stopped
inline constexpr float kSpotReach = 1.3f;     // past a spot's edge, the hull's discs are in it (a hit)

}  // namespace trawler::app::pilot
