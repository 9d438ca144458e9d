#include "game/level/traffic_lookout.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/scene_object.h"
#include "game/boat/boat_controller.h"
#include "game/paths/tweened_mover.h"

namespace trawler {

// The mover is added after the boat is made, so it is looked up once everything is in place.
void TrafficLookout::onStart() {
  mover_ = object().getComponent<TweenedMover>();
}

bool TrafficLookout::inTheWay() const {
  const BoatController* boat = BoatController::instance(world()).get();
  if (!boat || !boat->object().activeInHierarchy()) return false;
  const engine::Transform& own = transform();
  glm::vec3 forward = own.forward();
  forward.y = 0.0f;
  if (glm::length(forward) < 1e-3f) return false;
  forward = glm::normalize(forward);
  glm::vec3 d = boat->transform().position() - own.position();
  d.y = 0.0f;
  const float ahead = glm::dot(d, forward);
  const float aside = std::abs(d.x * forward.z - d.z * forward.x);
  // The player's hull can lie any way round: its half length reaches out from its centre.
  const float reach = 0.5f * std::max(boat->size.x, boat->size.z);
  return ahead > 0.0f && ahead < range + reach && aside < 0.5f * beam + reach + 1.0f;
}

void TrafficLookout::onFrame() {
  TweenedMover* mover = mover_.get();
  if (!mover) return;
  const bool hold = inTheWay();
  if (hold == holding_) return;
  holding_ = hold;
  if (hold) {
    mover->Pause();
  } else {
    mover->Resume();
  }
}

}  // namespace trawler
