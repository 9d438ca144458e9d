#pragma once
// The headless demo's tour: from launch it waits out the start screen, agrees to the privacy notice, lets the
// main menu go on to the boat selection, closes the daily sign-in a new player is greeted with, plays the
// first boat, picks the first level and lets the autopilot play it to its end. Every tap goes through the
// input like a finger's, at the centre of the button, once the button has shown and settled.
#include <string>

#include "app/demo/account.h"
#include "app/engine_target.h"

namespace trawler::app {

// Plays the tour on `target` from the first scene, telling `account` what happens. Returns an empty string,
// or why the tour could not go on (a screen that did not come, a button that did not show).
std::string playTour(EngineTarget& target, engine::World& world, DemoAccount& account);

}  // namespace trawler::app
