// The component: each frame it reads the level, picks the goal and its routes, and either hauls, docks, or
// looks ahead and steers. The pieces it uses are in app/autopilot/.
#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "app/autopilot/boat_model.h"
#include "app/autopilot/chart.h"
#include "app/autopilot/hands.h"
#include "app/autopilot/haul.h"
#include "app/autopilot/lookahead.h"
#include "app/autopilot/lookout.h"
#include "app/autopilot/mind.h"
#include "app/autopilot/plane.h"
#include "app/autopilot/routes.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/boat/boat_controller.h"
#include "game/boat/steering_wheel.h"
#include "game/core/game_manager.h"
#include "game/level/fishing_operation.h"
#include "game/level/in_game_ui.h"
#include "game/level/level_manager.h"

namespace trawler::app {
namespace pilot {
namespace {

const Disc* nearest(const std::vector<Disc>& spots, glm::vec2 from, const engine::SceneObject* except) {
  const Disc* best = nullptr;
  for (const Disc& d : spots)
    if (d.object.get() != except &&
        (!best || glm::length(d.centre - from) < glm::length(best->centre - from)))
      best = &d;
  return best;
}

void updateYawBias(Mind& mind, const BoatState& now, double t) {
  const float dt = static_cast<float>(t - mind.seenAt);
  if (mind.seen && dt > 1e-4f && dt < 0.2f) {
    BoatState predicted = mind.seenState;
    predicted.wheel = now.wheel;  // as the wheel was turned meanwhile
    advance(mind.hull, predicted, Controls{0.0f, now.wheel}, dt, 0.0f);
    const float missed = m::clamp((now.yawRate - predicted.yawRate) / dt, -3.0f, 3.0f);
    mind.yawBias += (missed - mind.yawBias) * std::min(1.0f, dt / 0.6f);
  }
  mind.seen = true;
  mind.seenAt = t;
  mind.seenState = now;
}

}  // namespace
}  // namespace pilot

using pilot::Mind;

Autopilot::Autopilot() : mind_(std::make_unique<Mind>()) {}
Autopilot::Autopilot(const Autopilot& other)
    : engine::ComponentOf<Autopilot>(other), on(other.on), mind_(std::make_unique<Mind>()) {}
Autopilot::~Autopilot() = default;

void Autopilot::letGo() {
  if (engine::Input* in = world().services().input) {
    mind_->hand.letGo(*in);
    in->clearAxisSource("Vertical", "autopilot");
  }
}

void Autopilot::onDisable() {
  letGo();
  *mind_ = Mind{};
  state_ = "idle";
}

void Autopilot::onFrame() {
  using namespace pilot;
  Mind& mind = *mind_;
  engine::World& w = world();
  if (mind.tapCooldown > 0) --mind.tapCooldown;
  LevelManager* level = LevelManager::instance(w).get();
  BoatController* boat = BoatController::instance(w).get();
  Fishing_Operation* fishing = Fishing_Operation::instance(w).get();
  GameManager* game = GameManager::Instance(w);
  engine::Input* in = w.services().input;
  if (!on || !level || !boat || !fishing || !game || !in || !boat->object().activeInHierarchy()) {
    if (mind.level || mind.charted) {
      letGo();
      *mind_ = Mind{};
    }
    state_ = "idle";
    return;
  }
  if (mind.level.get() != level) {  // a new level, or a retry: start over
    letGo();
    *mind_ = Mind{};
    mind.level = level;
    mind.lastStop = flat(boat->transform().position());
  }
  if (game->isGameOver) {
    letGo();
    state_ = "done";
    return;
  }
  // The controls help that greets a first level: read, and closed as a player closes it.
  if (w.find("HelpPanel")) {
    tap(w, mind, "Help_Close");
    return;
  }
  if (w.clock().timeScale() <= 0.0f) return;  // paused: the hands stay where they are
  if (!mind.charted) chartLevel(w, mind, *boat);
  const double now = w.clock().preciseTime();
  watchMovers(mind, now);

  const BoatState seen = observe(*boat);
  updateYawBias(mind, seen, now);
  const float speed = glm::length(seen.v);
  SteeringWheel* wheel = boat->_steerControl.get();
  InGameUI* ui = InGameUI::instance(w).get();
  const bool collectShown = ui && ui->CollectFish_Btn && ui->CollectFish_Btn->activeInHierarchy();
  const int left = level->TargetFishCollection - fishing->TotalFishCollection;
  const bool quotaMet = left <= 0;
  const std::vector<Disc> spots = spotsOf(w);
  const std::optional<Dock> dock = dockOf(w);

  // The goal: the spot sailed for, kept until it is gone, then the one nearest to it, as a person works along
  // the spots; the finish once the quota is on board. And on from the spot: the finish when any catch will
  // do, else the spot nearest to it.
  if (!quotaMet && (!mind.target || mind.target->destroyQueued())) {
    if (mind.hasTarget) mind.lastStop = mind.targetAt;
    const Disc* next = nearest(spots, mind.lastStop, nullptr);
    mind.target = next ? next->object : engine::Ref<engine::SceneObject>{};
    mind.hasTarget = next != nullptr;
    if (next) mind.targetAt = next->centre;
  }
  engine::SceneObject* target = quotaMet ? nullptr : mind.target.get();
  const Disc* spot = nullptr;
  for (const Disc& d : spots)
    if (d.object.get() == target) spot = &d;
  const Disc* nextSpot = spot && left > 2 ? nearest(spots, spot->centre, target) : nullptr;
  const bool afterToFinish = spot && !nextSpot && dock;
  if (spot || (quotaMet && dock)) {
    if (!spot && !mind.routeFor.is(nullptr, true)) {
      mind.route = routeToDock(mind.chart, *dock);
      mind.routeFor = GoalKey{{}, true, true};
    } else if (spot && (!mind.routeFor.is(target, false) ||
                        !mind.afterFor.is(nextSpot ? nextSpot->object.get() : nullptr, afterToFinish))) {
      const bool anyAfter = nextSpot || afterToFinish;
      if (anyAfter && !mind.afterFor.is(nextSpot ? nextSpot->object.get() : nullptr, afterToFinish))
        mind.after =
            nextSpot ? routeToSpot(mind.chart, *nextSpot, spots, nullptr) : routeToDock(mind.chart, *dock);
      mind.afterFor = anyAfter ? GoalKey{nextSpot ? nextSpot->object : engine::Ref<engine::SceneObject>{},
                                         afterToFinish, true}
                               : GoalKey{};
      mind.route = routeToSpot(mind.chart, *spot, spots, anyAfter ? &mind.after : nullptr);
      mind.routeFor = GoalKey{spot->object, false, true};
    }
  }

  Task task;
  task.hull = &mind.hull;
  task.chart = &mind.chart;
  task.start = seen;
  task.yawBias = mind.yawBias;
  task.spots = spots;
  // The route, when it leads to the goal of now.
  if ((spot && mind.routeFor.is(target, false)) ||
      (!spot && quotaMet && dock && mind.routeFor.is(nullptr, true)))
    task.route = &mind.route;

  // On a spot with the net ready: let the anchor stop the boat, then haul.
  if (collectShown && !fishing->CollectBtnPressed && !quotaMet && speed < kStoppedSpeed &&
      tap(w, mind, "CollectFish_Btn")) {
    mind.hauledAt = now;
    mind.readyAt = now + kWaitAfterSpot;
    if (spot) mind.lastStop = seen.p;  // another spot than the one sailed for: the way on starts here
  }
  // Hauling, or held by the anchor until the release: brake, and swing the bow (or the stern) round toward
  // the way out while there is still way on. The spot just taken is gone, so the way out is the route now.
  if (fishing->CollectBtnPressed || (seen.anchor && now - mind.hauledAt < kHeldAtSpot + 0.5) ||
      (collectShown && !quotaMet)) {
    state_ = "hauling";
    task.after = task.route;
    const Controls c = Rollout(task).stopping(seen);
    throttle(w, c.throttle);
    if (wheel && speed > 1.0f && task.after)
      mind.hand.turnTo(*in, *wheel, c.wheel * wheel->maximumSteeringAngle);
    else
      mind.hand.letGo(*in);
    mind.plannedAt = -1.0;
    return;
  }
  const bool berthed = quotaMet && dock && dock->holds(seen.p) && speed < 3.0f;
  // The anchor down with nothing to haul (a spot crossed after the quota, or lost to the release): raise it.
  if (seen.anchor && !berthed && now - mind.anchorTapAt > 1.0 && tap(w, mind, "AnchorUp"))
    mind.anchorTapAt = now;
  task.start.anchor = false;

  if (berthed) {
    // In the berth: brake to a stop and drop the anchor to hold the boat there.
    state_ = "docking";
    const float u = seen.forwardSpeed();
    const float brake = u > 0.2f ? 1.0f : (u < -0.2f ? -1.0f : 0.0f);
    throttle(w, seen.anchor ? brake : -brake);
    if (!seen.anchor && speed < kStoppedSpeed && now - mind.anchorTapAt > 1.0 && tap(w, mind, "AnchorDown"))
      mind.anchorTapAt = now;
    mind.hand.letGo(*in);
    return;
  }
  if (!task.route) {
    // No spot left with the quota still to make, or no finish: nothing a player could do but wait.
    throttle(w, 0.0f);
    mind.hand.letGo(*in);
    state_ = quotaMet ? "no finish" : "out of spots";
    return;
  }
  if (quotaMet) {
    state_ = "to the finish";
    task.toDock = true;
    task.dock = *dock;
  } else {
    state_ = now < mind.readyAt ? "waiting for the release" : "to a spot";
    task.target = *spot;
    task.readyIn = static_cast<float>(mind.readyAt - now);
    if (mind.afterFor.set) task.after = &mind.after;
  }

  // Sitting still with nothing to wait for: get way on first.
  if (speed > 0.8f || task.readyIn > 0.0f)
    mind.stillSince = -1.0;
  else if (mind.stillSince < 0.0)
    mind.stillSince = now;
  if (mind.stillSince >= 0.0 && now - mind.stillSince > 2.0 && now > mind.shoveUntil) {
    if (const std::optional<Manoeuvre> shove = getWayOn(task)) {
      mind.manoeuvre = *shove;
      mind.shoveUntil = now + 2.5;
    }
    mind.stillSince = -1.0;
  }
  // Looks ahead ten times a second.
  if (now - mind.plannedAt >= 0.099) {
    if (now < mind.shoveUntil && scoreOf(task, mind.manoeuvre) >= kCollision / 2.0f) mind.shoveUntil = -1.0;
    if (now >= mind.shoveUntil) plan(task, mind.manoeuvre, mind.dice);
    mind.controls = mind.manoeuvre[0];
    mind.plannedAt = now;
  }
  throttle(w, mind.controls.throttle);
  if (wheel) mind.hand.turnTo(*in, *wheel, mind.controls.wheel * wheel->maximumSteeringAngle);
}

}  // namespace trawler::app
