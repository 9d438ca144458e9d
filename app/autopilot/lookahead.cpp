// The look-ahead: manoeuvres run on the model step by step, scored, and searched for the cheapest.
#include "app/autopilot/lookahead.h"

#include <algorithm>
#include <cmath>

#include "app/autopilot/haul.h"
#include "app/autopilot/plane.h"
#include "app/autopilot/time_to_go.h"

namespace trawler::app::pilot {
namespace {

constexpr float kHardMargin = 0.4f;  // nearer than this to an obstacle counts as a collision
constexpr float kSoftMargin = 2.5f;  // nearer than this costs
constexpr float kEarlyPenalty = 400.0f;
constexpr float kSpotShun = 3.0f;  // past a spot's edge, the hull's discs may be in it (keeping out)

Discs discsOf(const Hull& h, const BoatState& s) {
  const glm::vec2 f = headingVector(s.heading) * h.discOffset;
  return {{s.p - f, s.p, s.p + f}};
}

}  // namespace

void Rollout::run(Run& r, const Controls& c, int n) const {
  for (int k = 0; k < n && !r.done; ++k) {
    advance(*t_.hull, r.s, c, kStep, t_.yawBias);
    r.elapsed += kStep;
    const Discs d = discsOf(*t_.hull, r.s);
    const float clear = clearanceOf(d, r.elapsed);
    if (clear < kHardMargin) return end(r, kCollision - 100.0f * r.elapsed);
    if (clear < kSoftMargin) r.extra += 0.6f * (kSoftMargin - clear) * (kSoftMargin - clear) * kStep;
    const bool early = r.elapsed < t_.readyIn;
    for (std::size_t i = 0; i < t_.spots.size(); ++i) {
      const Disc& spot = t_.spots[i];
      float reach = kInf;
      for (const glm::vec2& p : d.c) reach = std::min(reach, glm::length(p - spot.centre));
      const bool isTarget = !t_.toDock && spot.object == t_.target.object;
      if (isTarget && !early && reach < spot.radius + kSpotReach) return end(r, arrive(r));
      // The first 32 spots are charged for once each (a bit apiece); a level with more still finds its
      // target.
      if (i >= 32 || (r.shunned & (1u << i)) || reach > spot.radius + kSpotShun) continue;
      // Early, a spot is lost to the release. After the quota one only drops the anchor for a moment, and
      // charging for it would stop the boat short of it for good.
      r.shunned |= 1u << i;
      if (early && !t_.toDock) r.extra += kEarlyPenalty;
    }
    if (t_.toDock && t_.dock.holds(r.s.p) && glm::length(r.s.v) < 2.5f)
      return end(r, r.elapsed + r.extra + 0.5f * glm::length(r.s.v));
  }
}

float Rollout::score(const Run& r) const {
  if (r.done) return r.cost;
  const float toGo = secondsToGo(*t_.route, r.s);
  return std::max(r.elapsed + toGo, t_.readyIn) + 0.1f * toGo + r.extra;
}

Controls Rollout::stopping(const BoatState& s) const {
  Controls c;
  const float u = s.forwardSpeed();
  // With the anchor down the thrust is reversed: full ahead brakes a boat going ahead.
  const float brake = u > 0.3f ? 1.0f : (u < -0.3f ? -1.0f : 0.0f);
  c.throttle = s.anchor ? brake : -brake;
  if (t_.after) {
    float best = kInf;
    for (float turn : {0.0f, -0.4f, 0.4f}) {
      const float h = s.heading + turn;
      const float cost = std::min(t_.after->toGo(s.p, h), t_.after->toGo(s.p, h + kPi));
      if (cost < best - 0.5f) {
        best = cost;
        c.wheel = turn == 0.0f ? 0.0f : (turn > 0.0f ? 1.0f : -1.0f);
      }
    }
  }
  return c;
}

void Rollout::end(Run& r, float cost) {
  r.done = true;
  r.cost = cost;
}

float Rollout::clearanceOf(const Discs& d, float ahead) const {
  float c = kInf;
  for (const glm::vec2& p : d.c) c = std::min(c, t_.chart->clearanceAt(p, ahead));
  return c - t_.hull->discRadius;
}

float Rollout::arrive(const Run& r) const {
  BoatState s = r.s;
  s.anchor = true;
  for (int k = 0; k < 30 && glm::length(s.v) > 0.5f; ++k) {
    advance(*t_.hull, s, stopping(s), kStep, t_.yawBias);
    if (clearanceOf(discsOf(*t_.hull, s), r.elapsed + static_cast<float>(k + 1) * kStep) < kHardMargin)
      return kCollision - 100.0f * (r.elapsed + k * kStep);
  }
  return r.elapsed + r.extra + (t_.after ? afterArrival(*t_.after, t_.target.centre, r.s.heading) : 0.0f);
}

float scoreOf(const Task& t, const Manoeuvre& mv) {
  const Rollout rollout(t);
  Run r;
  r.s = t.start;
  for (const Controls& c : mv) rollout.run(r, c, kStepsPerSlice);
  // A steady hand: a wheel that stays where it is wins when nothing else differs.
  return rollout.score(r) + 0.02f * std::abs(mv[0].wheel - t.start.wheel);
}

void plan(const Task& t, Manoeuvre& best, Dice& dice) {
  static constexpr float kThrottles[] = {1.0f, 0.5f, 0.0f, -0.5f, -1.0f};
  static constexpr float kWheels[] = {-1.0f, -0.5f, -0.2f, 0.0f, 0.2f, 0.5f, 1.0f};
  auto anyControls = [&] { return Controls{kThrottles[dice.below(5)], kWheels[dice.below(7)]}; };
  auto steady = [](Controls c) {
    Manoeuvre mv;
    mv.fill(c);
    return mv;
  };
  Manoeuvre chosen = best;
  float least = scoreOf(t, best);
  auto consider = [&](const Manoeuvre& mv) {
    const float cost = scoreOf(t, mv);
    if (cost < least) least = cost, chosen = mv;
  };
  for (float a : kThrottles)
    for (float w : kWheels) consider(steady({a, w}));
  for (int n = 0; n < 48; ++n) {
    Manoeuvre mv = steady(anyControls());
    const Controls then = anyControls();
    for (int k = 1 + dice.below(kSlices - 1); k < kSlices; ++k) mv[static_cast<std::size_t>(k)] = then;
    consider(mv);
  }
  const Manoeuvre base = chosen;
  for (int n = 0; n < 24; ++n) {
    Manoeuvre mv = base;
    const Controls then = anyControls();
    const int from = dice.below(kSlices);
    for (int k = from, to = from + 1 + dice.below(kSlices - from); k < to; ++k)
      mv[static_cast<std::size_t>(k)] = then;
    consider(mv);
  }
  best = chosen;
}

std::optional<Manoeuvre> getWayOn(const Task& t) {
  const float bearing = headingOf(t.route->goal - t.start.p);
  std::optional<Manoeuvre> best;
  float least = kCollision / 2.0f;
  for (float a : {1.0f, -1.0f}) {
    const float facing = a > 0.0f ? t.start.heading : t.start.heading + kPi;
    Manoeuvre mv;
    mv.fill(Controls{a, turnBetween(facing, bearing) > 0.0f ? 1.0f : -1.0f});
    if (const float cost = scoreOf(t, mv); cost < least) least = cost, best = mv;
  }
  return best;
}

}  // namespace trawler::app::pilot
