#pragma once
// The time still to go from a boat's state, which the look-ahead scores its manoeuvres by.
#include <glm/glm.hpp>

#include "app/autopilot/boat_model.h"
#include "app/autopilot/routes.h"

namespace trawler::app::pilot {

inline constexpr float kCruise = 12.0f;  // route distances are turned into time at this speed

// Ahead or astern, whichever is sooner, stopping first when the boat has way on the other way.
float secondsToGo(const Route& route, const BoatState& s);

// What the leg after a spot adds for a boat that gets into the spot at p on `heading`: the part the wait for
// the release does not cover. The swing while the anchor brakes the boat turns it a little first.
float afterArrival(const Route& after, glm::vec2 p, float heading);

}  // namespace trawler::app::pilot
