#pragma once
// Reads the traffic of a level file (its "paths" and "movers" lists, shape in docs/paths.md) into plain data
// for buildTraffic. Unknown fields, and fields the mover's kind does not have, are errors.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/paths/path_prefabs.h"

namespace trawler {

// On a fault returns nullopt and a message naming the field ("movers[2].stops[1]: must be 0 or more
// seconds").
std::optional<TrafficData> readTraffic(const nlohmann::json& paths, const nlohmann::json& movers,
                                       std::string* error);

// An easing by its name in the engine ("Linear", "InOutSine", … "Spring").
std::optional<engine::Ease> easeNamed(const std::string& name);

}  // namespace trawler
