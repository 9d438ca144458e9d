#pragma once
// What the pilot reads from the level: the boat's state, the spots, the finish, and the chart with its
// traffic.
#include <optional>
#include <vector>

#include "app/autopilot/boat_model.h"
#include "app/autopilot/chart.h"
#include "engine/core/world.h"
#include "game/boat/boat_controller.h"

namespace trawler::app::pilot {

struct Mind;

BoatState observe(const BoatController& boat);
std::vector<Disc> spotsOf(engine::World& w);
std::optional<Dock> dockOf(engine::World& w);
// The chart of the level, drawn when it starts: the water, the obstacles, and room around everything that
// matters.
void chartLevel(engine::World& w, Mind& mind, const BoatController& boat);
// Obstacles that have moved since they were charted leave the chart and are watched one by one, each with
// the velocity it had between the last two looks.
void watchMovers(Mind& mind, double now);

}  // namespace trawler::app::pilot
