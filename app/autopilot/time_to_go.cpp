// The time still to go: the straight run a slow boat needs before it turns, and the ramps of speeding up and
// braking.
#include "app/autopilot/time_to_go.h"

#include <algorithm>
#include <cmath>

#include "app/autopilot/chart.h"
#include "app/autopilot/haul.h"
#include "app/autopilot/plane.h"

namespace trawler::app::pilot {
namespace {

constexpr float kGain = 3.0f;  // units per second squared, ahead or astern at full throttle
constexpr float kBrake = 3.0f;
constexpr float kCornered = 25.0f;  // seconds a boat boxed in by an obstacle loses getting out

// A slow boat hardly turns (the turning torque grows with the square of the speed): it runs straight on while
// it gathers way, and turns on the lattice's arcs from about cruising speed.
float straightRun(float speed) {
  return std::max(0.0f, (kCruise * kCruise - speed * speed) / 5.0f);
}

// The way still to sail for a boat moving at `speed` with its bow (or stern) along `heading`. `cornered`
// grows toward 1 as an obstacle cuts the straight run short: the boat cannot gather the way it needs to turn.
struct Leg {
  float distance = 0.0f;
  float cornered = 0.0f;
};
Leg legToGo(const Route& route, glm::vec2 p, float heading, float speed) {
  const glm::vec2 dir = headingVector(heading);
  const float needed = straightRun(speed);
  const glm::vec2 to = route.goal - p;
  const float along = glm::dot(to, dir);
  const bool through = along > 0.0f && along < needed && glm::length(to - dir * along) < route.reach;
  float straight = needed;
  Leg leg;
  if (route.chart)
    for (float d = 2.0f; d <= (through ? along : needed); d += 2.0f)
      if (route.chart->clearanceAt(p + dir * d) < kBlocked + 0.5f) {
        straight = std::max(0.0f, d - 2.0f);
        leg.cornered = 1.0f - straight / needed;
        break;
      }
  leg.distance = straight + route.toGo(p + dir * straight, heading);
  // Running straight through the goal gets there on the way.
  if (through && leg.cornered == 0.0f)
    leg.distance = std::min(leg.distance, along + route.toGo(route.goal, heading));
  return leg;
}

// Seconds to run `d` units from speed `u` (>= 0) at full throttle up to cruising speed; with `stop`, braking
// to a standstill at the end. A boat too fast to stop in time overshoots and comes back.
float secondsAlong(float d, float u, bool stop) {
  u = std::min(u, kCruise);
  if (!stop) {
    const float ramp = (kCruise * kCruise - u * u) / (2.0f * kGain);
    if (d <= ramp) return (std::sqrt(u * u + 2.0f * kGain * d) - u) / kGain;
    return (kCruise - u) / kGain + (d - ramp) / kCruise;
  }
  const float stopping = u * u / (2.0f * kBrake);
  if (stopping >= d) return u / kBrake + 2.0f * std::sqrt((stopping - d) / kGain) + 0.5f;
  // Speed up to a peak, then brake: the peak meets both ramps.
  float peak = std::sqrt((2.0f * kGain * kBrake * d + kBrake * u * u) / (kGain + kBrake));
  float cruise = 0.0f;
  if (peak > kCruise) {
    peak = kCruise;
    cruise = (d - (peak * peak - u * u) / (2.0f * kGain) - peak * peak / (2.0f * kBrake)) / peak;
  }
  return (peak - u) / kGain + cruise + peak / kBrake;
}

}  // namespace

float secondsToGo(const Route& route, const BoatState& s) {
  const float u = s.forwardSpeed();
  const Leg fore = legToGo(route, s.p, s.heading, std::max(0.0f, u));
  const Leg aft = legToGo(route, s.p, s.heading + kPi, std::max(0.0f, -u));
  const float ahead = secondsAlong(fore.distance, std::max(0.0f, u), route.stop) +
                      std::max(0.0f, -u) / kBrake + kCornered * fore.cornered;
  const float astern = secondsAlong(aft.distance, std::max(0.0f, -u), route.stop) +
                       std::max(0.0f, u) / kBrake + kCornered * aft.cornered;
  return std::min(ahead, astern);
}

float afterArrival(const Route& after, glm::vec2 p, float heading) {
  float least = kInf;
  for (float swing : {-0.5f, -0.25f, 0.0f, 0.25f, 0.5f}) {
    BoatState stopped;
    stopped.p = p;
    stopped.heading = heading + swing;
    least = std::min(least, secondsToGo(after, stopped));
  }
  return std::max(0.0f, least - (kWaitAfterSpot - kHeldAtSpot));
}

}  // namespace trawler::app::pilot
