#pragma once
// What the pilot keeps in mind while it plays a level, and which goal a kept route leads to.
#include <glm/glm.hpp>

#include "app/autopilot/boat_model.h"
#include "app/autopilot/chart.h"
#include "app/autopilot/hands.h"
#include "app/autopilot/lookahead.h"
#include "app/autopilot/routes.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "game/level/level_manager.h"

namespace trawler::app::pilot {

// Which goal a route leads to: a spot, or the finish.
struct GoalKey {
  engine::Ref<engine::SceneObject> spot;
  bool finish = false;
  bool set = false;
  bool is(const engine::SceneObject* s, bool toFinish) const {
    return set && finish == toFinish && (toFinish || spot.get() == s);
  }
};

struct Mind {
  engine::Ref<LevelManager> level;  // the level being played (a retry brings a new one)
  WheelHand hand;
  int tapCooldown = 0;
  Manoeuvre manoeuvre{};  // the best one found when it last looked
  Controls controls;
  double plannedAt = -1.0;
  double stillSince = -1.0;  // free to go but not moving, since
  double shoveUntil = -1.0;  // getting way on until
  Dice dice;

  bool charted = false;
  Chart chart;
  Hull hull;
  // Routes to the goal and on from it, kept while they stay the same.
  GoalKey routeFor, afterFor;
  Route route, after;
  engine::Ref<engine::SceneObject> target;
  bool hasTarget = false;
  glm::vec2 targetAt{0.0f};
  glm::vec2 lastStop{0.0f};  // the spot last taken, or the start

  double hauledAt = -1.0e9;  // game time of the last tap on collect
  double readyAt = 0.0;      // a spot entered before then is lost to the release
  double anchorTapAt = -1.0e9;

  // The yaw the model misses (the waves rock the boat, which couples into its heading), measured.
  bool seen = false;
  double seenAt = 0.0;
  BoatState seenState;
  float yawBias = 0.0f;
};

}  // namespace trawler::app::pilot
