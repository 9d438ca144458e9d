#pragma once
// The eight boats: what the selection screen shows and sells, and how each one drives in a level. Shared by
// the boat selection scene and the level prefabs so that a boat's price, name, look and handling stay
// together.
#include <array>
#include <glm/vec3.hpp>
#include <string>

#include "game/boat/hull_settings.h"

namespace trawler {

struct BoatHull {
  float length, beam, depth;  // model size in units
  float bowSharpness;         // 0 blunt .. 1 sharp
  glm::vec3 hullColour, deckColour, trimColour;
  int cabins;  // 0 open boat, 1 wheelhouse, 2 wheelhouse and upper bridge
};

struct BoatSpec {
  std::string name;  // shown on the selection screen
  int price;         // coins; boat 0 is owned from the start, boat 1 is unlocked by five videos
  // The felt differences between boats. Every boat keeps mass / volume = 1/3, so each floats with its pivot
  // half a unit up.
  HullSettings handling;
  BoatHull hull;
};

constexpr int kBoatCount = 8;
const std::array<BoatSpec, kBoatCount>& boatCatalogue();

}  // namespace trawler
