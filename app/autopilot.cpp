#include "app/autopilot.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/math/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/ui_lookup.h"
#include "game/boat/boat_controller.h"
#include "game/boat/steering_wheel.h"
#include "game/core/game_manager.h"
#include "game/level/fishing_operation.h"
#include "game/level/in_game_ui.h"
#include "game/level/level_manager.h"

namespace trawler::app {
namespace {
namespace m = engine::math;

float headingOf(const glm::vec3& dir) { return m::wrap360(std::atan2(dir.x, dir.z) * m::kRadToDeg); }
glm::vec3 flat(glm::vec3 v) {
  v.y = 0.0f;
  return v;
}
}  // namespace

void Autopilot::reset() {
  releaseWheel();
  throttle(0.0f);
  phase_ = Phase::Idle;
  framesInPhase_ = 0;
}

void Autopilot::onDisable() { reset(); }

void Autopilot::throttle(float value) {
  if (auto* in = world().services().input) in->setAxisSource("Vertical", "autopilot", value);
}

bool Autopilot::tap(const char* name) {
  if (tapCooldown_ > 0) return false;
  engine::SceneObject* button = engine::findUiElement(world(), name);
  if (!button) return false;
  std::optional<glm::vec2> at = engine::uiCentre(*button);
  auto* in = world().services().input;
  if (!at || !in) return false;
  in->pointerDown(kTapFinger, at->x, at->y);
  in->pointerUp(kTapFinger, at->x, at->y);
  tapCooldown_ = 12;  // a person does not tap twice in a fifth of a second
  return true;
}

// The finger follows the wheel: it moves by what the wheel still has to turn, within reach of the top.
void Autopilot::holdWheel(float wantedAngle) {
  SteeringWheel* wheel = BoatController::instance ? BoatController::instance->_steerControl.get() : nullptr;
  auto* in = world().services().input;
  if (!wheel || !in) return;
  const glm::vec2 c = wheel->centerPoint;
  const float radius = 110.0f;
  auto place = [&](float deg) {
    return c + radius * glm::vec2(std::sin(deg * m::kDegToRad), std::cos(deg * m::kDegToRad));
  };
  if (!fingerDown_) {
    fingerAngle_ = 0.0f;
    glm::vec2 p = place(0.0f);
    in->pointerDown(kWheelFinger, p.x, p.y);
    fingerDown_ = true;
    return;
  }
  float need = m::clamp(wantedAngle, -170.0f, 170.0f) - wheel->wheelAngle;
  float step = m::clamp(need, -8.0f, 8.0f);
  float next = m::clamp(fingerAngle_ + step, -175.0f, 175.0f);
  // Passing over the top loses a little of the turn; the next frames make it up from the wheel's own angle.
  fingerAngle_ = next;
  glm::vec2 p = place(fingerAngle_);
  in->pointerMove(kWheelFinger, p.x, p.y);
}

void Autopilot::releaseWheel() {
  if (!fingerDown_) return;
  if (auto* in = world().services().input) in->pointerUp(kWheelFinger, 0.0f, 0.0f);
  fingerDown_ = false;
}

engine::SceneObject* Autopilot::nearestSpot(const glm::vec3& from) const {
  engine::SceneObject* best = nullptr;
  float bestDistance = 0.0f;
  for (engine::SceneObject* spot : world().findAllWithTag("Fuel")) {
    float d = glm::length(flat(spot->transform().position() - from));
    if (!best || d < bestDistance) {
      best = spot;
      bestDistance = d;
    }
  }
  return best;
}

// The heading nearest `wanted` whose lane ahead is free of obstacles: the lane is swept with spheres a little
// wider than the boat, so an obstacle grazing the hull counts.
float Autopilot::clearHeading(const glm::vec3& from, float wanted, float lookAhead) {
  auto* physics = world().services().physics;
  if (!physics) return wanted;
  std::vector<engine::Collider*> found;
  auto laneClear = [&](float heading) {
    glm::vec3 dir(std::sin(heading * m::kDegToRad), 0.0f, std::cos(heading * m::kDegToRad));
    for (float s = 3.0f; s <= lookAhead + 0.01f; s += 2.5f) {
      physics->overlapSphere(from + dir * s + glm::vec3(0.0f, 0.3f, 0.0f), 3.4f, found,
                             engine::QueryTriggers::Ignore);
      for (engine::Collider* c : found)
        if (c->object().compareTag("Obstacle")) return false;
    }
    return true;
  };
  if (laneClear(wanted)) return wanted;
  // Among the clear lanes, the one nearest the goal that the boat can also reach without swinging across.
  const float heading = BoatController::instance ? BoatController::instance->transform().eulerAngles().y : wanted;
  float best = wanted;
  float bestScore = 1e9f;
  for (int k = -17; k <= 17; ++k) {
    float h = m::wrap360(wanted + 10.0f * k);
    float score = std::fabs(m::deltaAngle(h, wanted)) + 0.7f * std::fabs(m::deltaAngle(h, heading));
    if (score < bestScore && laneClear(h)) {
      best = h;
      bestScore = score;
    }
  }
  return best;
}

void Autopilot::steerTo(const glm::vec3& target, float cruiseSpeed, float stopShort) {
  BoatController* boat = BoatController::instance.get();
  engine::RigidBody* body = boat ? boat->rb.get() : nullptr;
  if (!boat || !body) return;
  const glm::vec3 p = boat->transform().position();
  const glm::vec3 to = flat(target - p);
  const float distance = glm::length(to);
  const glm::vec3 v = body->velocity();
  const float speed = glm::dot(v, boat->transform().forward());
  const float heading = boat->transform().eulerAngles().y;
  float wanted = headingOf(to);
  // Re-plan around obstacles a few times a second, along the way the boat is going as well as the way it
  // wants to go, and keep a detour a moment so the boat does not dither.
  if (avoidFrames_ > 0) {
    --avoidFrames_;
    wanted = avoidHeading_;
  } else if (framesInPhase_ % 5 == 0) {
    float lane = clearHeading(p, wanted, std::min(distance, 28.0f));
    if (std::fabs(m::deltaAngle(lane, wanted)) > 1.0f) {
      avoidHeading_ = lane;
      avoidFrames_ = 25;
      wanted = lane;
    }
  }
  const float error = m::deltaAngle(heading, wanted);
  const float yawRate = body->angularVelocity().y * m::kRadToDeg;
  SteeringWheel* wheel = boat->_steerControl.get();
  const float maxAngle = wheel ? wheel->maximumSteeringAngle : 200.0f;
  float w = m::clamp((error - 0.6f * yawRate) / 30.0f, -1.0f, 1.0f);
  holdWheel(w * std::min(maxAngle, 170.0f));

  // The turning torque grows with the square of the speed, so a boat turns tighter fast than slow: keep the speed
  // up through turns and detours, and ease off only near the target.
  float wantSpeed = cruiseSpeed;
  const float room = distance - stopShort;
  wantSpeed = std::min(wantSpeed, std::max(stopShort > 0.0f ? 0.0f : 2.5f, room * 0.6f));
  float t = m::clamp((wantSpeed - speed) * 0.35f + (wantSpeed > 0.5f ? 0.25f : 0.0f), -1.0f, 1.0f);
  throttle(t);
}

void Autopilot::onFrame() {
  if (tapCooldown_ > 0) --tapCooldown_;
  ++framesInPhase_;
  LevelManager* level = LevelManager::instance.get();
  BoatController* boat = BoatController::instance.get();
  Fishing_Operation* fishing = Fishing_Operation::instance.get();
  GameManager* game = GameManager::Instance();
  if (!on || !level || !boat || !fishing || !game || !boat->object().activeInHierarchy()) {
    if (phase_ != Phase::Idle) reset();
    state_ = "idle";
    return;
  }
  if (level_ != level) {  // a new level (or a retry): start over
    level_ = level;
    reset();
    phase_ = Phase::Cruise;
  }
  if (game->isGameOver) {
    if (phase_ != Phase::Done) {
      releaseWheel();
      throttle(0.0f);
      phase_ = Phase::Done;
    }
    state_ = "done";
    return;
  }
  const glm::vec3 p = boat->transform().position();
  const float speed = boat->rb ? glm::length(boat->rb->velocity()) : 0.0f;
  InGameUI* ui = InGameUI::instance.get();
  const bool collectShown = ui && ui->CollectFish_Btn && ui->CollectFish_Btn->activeInHierarchy();
  const bool quotaMet = fishing->TotalFishCollection >= level->TargetFishCollection;

  auto enter = [&](Phase ph, const char* name) {
    if (phase_ != ph) framesInPhase_ = 0;
    phase_ = ph;
    state_ = name;
  };

  if (phase_ == Phase::Hauling) {
    // The net is up until the release frees the boat.
    throttle(0.0f);
    releaseWheel();
    if (!fishing->CollectBtnPressed && !boat->isAnchorDown) enter(Phase::Cruise, "cruise");
    return;
  }
  if (boat->isAnchorDown && collectShown && !quotaMet) {
    enter(Phase::Anchored, "anchored");
    throttle(0.0f);  // with the anchor down the thrust pushes astern
    releaseWheel();
    if (speed < 0.6f && tap("CollectFish_Btn")) {
      lastHaul_ = world().clock().preciseTime();
      enter(Phase::Hauling, "hauling");
    }
    return;
  }
  if (fishing->CollectBtnPressed) {
    enter(Phase::Hauling, "hauling");
    return;
  }
  if (quotaMet) {
    engine::SceneObject* finish = world().find("EndStation");
    if (!finish) return;
    const glm::vec3 f = finish->transform().position();
    const float d = glm::length(flat(f - p));
    if (d < 4.0f || phase_ == Phase::Docking) {
      enter(Phase::Docking, "docking");
      throttle(0.0f);
      releaseWheel();
      if (!boat->isAnchorDown) tap("AnchorDown");
      return;
    }
    // A boat anchored on a spot after the quota was met: raise the anchor and go.
    if (boat->isAnchorDown && framesInPhase_ > 30) tap("AnchorUp");
    enter(Phase::Cruise, "to the finish");
    steerTo(f, std::min(14.0f, 3.0f + d * 0.25f));
    return;
  }
  engine::SceneObject* spot = nearestSpot(p);
  if (!spot) {
    // No spot left and the quota not met: nothing a player could do but wait for the clock.
    throttle(0.0f);
    releaseWheel();
    state_ = "out of spots";
    return;
  }
  enter(Phase::Cruise, "to a spot");
  // The release's resets go on arriving until about 13 s after a haul began: a spot taken before then loses
  // its collect button to them, so wait outside the next spot until they are over.
  const bool ready = world().clock().preciseTime() - lastHaul_ > 13.5;
  float radius = 3.0f;
  if (auto* c = spot->getComponent<engine::SphereCollider>()) radius = c->radius;
  steerTo(spot->transform().position(), 16.0f, ready ? 0.0f : radius + 7.0f);
}

}  // namespace trawler::app
