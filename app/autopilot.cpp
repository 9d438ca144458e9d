#include "app/autopilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/math/math.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_lookup.h"
#include "game/boat/boat_controller.h"
#include "game/boat/boat_forces.h"
#include "game/boat/steering_wheel.h"
#include "game/boat/water_surface.h"
#include "game/core/game_manager.h"
#include "game/level/fishing_operation.h"
#include "game/level/in_game_ui.h"
#include "game/level/level_manager.h"

namespace trawler::app {
namespace pilot {
namespace {

namespace m = engine::math;
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kPi = glm::pi<float>();

glm::vec2 flat(const glm::vec3& v) {
  return {v.x, v.z};
}
// Headings are radians from +z, growing to starboard (+x), as the boat's yaw grows.
glm::vec2 headingVector(float h) {
  return {std::sin(h), std::cos(h)};
}
float headingOf(glm::vec2 d) {
  return std::atan2(d.x, d.y);
}
// b - a, the short way round.
float turnBetween(float a, float b) {
  float d = std::fmod(b - a, 2.0f * kPi);
  if (d > kPi) d -= 2.0f * kPi;
  if (d <= -kPi) d += 2.0f * kPi;
  return d;
}

// The timings of a haul, as the fishing operation runs it: the anchor holds the boat until the release, and
// the resets that hide the collect button go on arriving until about 13 s after the tap.
constexpr float kHeldAtSpot = 7.0f;
constexpr float kWaitAfterSpot = 13.3f;
constexpr float kStoppedSpeed = 1.5f;  // below this the boat counts as stopped
constexpr float kSpotReach = 1.3f;     // past a spot's edge, the hull's discs are in it (a hit)

// ---------------------------------------------------------------------------------------------------------------
// The boat on a chart: its force model in the water plane, from the figures its controller publishes. Roll,
// pitch and the waves are left out; the yaw they cause is measured as it happens, and the pilot re-plans
// often.

struct Hull {
  float mass = 3000.0f;
  float motor = 10000.0f;
  float rudder = 45.0f;
  float angularDrag = 0.8f;
  float inertia = 11250.0f;    // about the vertical axis, of the hull box
  float wet = 3.33f;           // the quadratic drag's factor at the floating depth
  glm::vec2 drag{6.0f, 0.2f};  // sideways, ahead
  // The hull as three discs along its length that cover the box.
  float discOffset = 2.0f;
  float discRadius = 1.8f;
};

Hull hullOf(const BoatController& boat, float waterDragFactor) {
  Hull h;
  h.mass = boat.mass;
  h.motor = boat.motorForce;
  h.rudder = static_cast<float>(boat.rudderSensivity);
  h.angularDrag = boat.angularDrag;
  h.inertia = boat.mass / 12.0f * (boat.size.x * boat.size.x + boat.size.z * boat.size.z);
  const float floating = boat.volume > 0 ? m::clamp01(boat.mass / static_cast<float>(boat.volume)) : 1.0f;
  h.wet = floating * (waterDragFactor - 1.0f) + 1.0f;
  h.drag = {boat.drag.x, boat.drag.z};
  h.discOffset = boat.size.z / 3.0f;
  h.discRadius = std::sqrt(boat.size.x * boat.size.x / 4.0f + boat.size.z * boat.size.z / 36.0f);
  return h;
}

struct BoatState {
  glm::vec2 p{0.0f};
  glm::vec2 v{0.0f};
  float heading = 0.0f;
  float yawRate = 0.0f;  // radians per second
  float wheel = 0.0f;    // -1 .. 1
  float linearDrag = BoatController::kFreeDrag;
  bool anchor = false;
  float forwardSpeed() const { return glm::dot(v, headingVector(heading)); }
};

struct Controls {
  float throttle = 0.0f;
  float wheel = 0.0f;
};

constexpr float kHandRate = 3.0f;  // how fast a hand turns the wheel, in wheel values per second

void advance(const Hull& h, BoatState& s, const Controls& c, float dt, float yawBias) {
  const glm::vec2 fwd = headingVector(s.heading);
  const glm::vec2 right{fwd.y, -fwd.x};
  const float u = glm::dot(s.v, fwd);
  const float w = glm::dot(s.v, right);
  const float k = glm::length(s.v) * h.wet + kLinearDragGain;
  const float thrust = h.motor * c.throttle * (s.anchor ? -1.0f : 1.0f);
  const glm::vec2 force = fwd * (thrust - h.drag.y * u * k) - right * (h.drag.x * w * k);
  s.v *= std::max(0.0f, 1.0f - s.linearDrag * dt);
  s.v += force / h.mass * dt;
  s.yawRate *= std::max(0.0f, 1.0f - h.angularDrag * dt);
  s.yawRate += (h.rudder * s.wheel * u * u / h.inertia + yawBias) * dt;
  s.heading += s.yawRate * dt;
  s.p += s.v * dt;
  s.wheel = m::moveTowards(s.wheel, c.wheel, kHandRate * dt);
  if (s.anchor)
    s.linearDrag += (BoatController::kAnchorDrag - s.linearDrag) * BoatController::kAnchorDragRate * dt;
  else
    s.linearDrag = BoatController::kFreeDrag;
}

// ---------------------------------------------------------------------------------------------------------------
// The sea as the pilot sees it: obstacles as discs and turned boxes, the water's edge, spots and the finish.

struct Shape {
  bool box = false;
  glm::vec2 centre{0.0f};
  float radius = 0.0f;   // disc
  glm::vec2 half{0.0f};  // box, in its own axes
  glm::vec2 axisX{1.0f, 0.0f};
  glm::vec2 axisZ{0.0f, 1.0f};
  glm::vec2 velocity{0.0f};  // of traffic, as last seen

  float distance(glm::vec2 p) const {
    const glm::vec2 d = p - centre;
    if (!box) return glm::length(d) - radius;
    const glm::vec2 q(std::abs(glm::dot(d, axisX)) - half.x, std::abs(glm::dot(d, axisZ)) - half.y);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f);
  }
};

std::optional<Shape> shapeOf(engine::Collider& c) {
  if (c.isTrigger || !c.isActiveAndEnabled()) return std::nullopt;
  // Only what reaches down to the water line stands in a boat's way.
  const engine::Bounds b = c.bounds();
  if (b.min.y > 1.5f || b.max.y < -1.5f) return std::nullopt;
  engine::Transform& t = c.transform();
  const engine::ShapeGeometry g = c.worldShape();
  Shape s;
  s.centre = flat(t.transformPoint(c.center));
  if (g.kind == engine::ShapeGeometry::Kind::Box) {
    s.box = true;
    const glm::vec2 ax = flat(t.rotation() * glm::vec3(1, 0, 0));
    const glm::vec2 az = flat(t.rotation() * glm::vec3(0, 0, 1));
    s.axisX = glm::length(ax) > 1e-3f ? glm::normalize(ax) : glm::vec2(1, 0);
    s.axisZ = glm::length(az) > 1e-3f ? glm::normalize(az) : glm::vec2(0, 1);
    s.half = {g.halfExtents.x, g.halfExtents.z};
  } else if (g.kind == engine::ShapeGeometry::Kind::Sphere) {
    s.radius = g.radius;
  } else {  // a capsule: the disc around it, on the safe side
    s.radius = g.radius + g.halfSegment;
  }
  return s;
}

struct Grid {
  glm::vec2 origin{0.0f};  // corner of cell (0, 0)
  float cell = 1.0f;
  int nx = 0, nz = 0;
  std::vector<float> values;

  float at(int i, int j) const { return values[static_cast<std::size_t>(j) * nx + i]; }
  glm::vec2 centreOf(int i, int j) const { return origin + (glm::vec2(i, j) + 0.5f) * cell; }
  // Bilinear between cell centres; `outside` beyond the grid.
  float sample(glm::vec2 p, float outside) const {
    const glm::vec2 g = (p - origin) / cell - 0.5f;
    const int i = static_cast<int>(std::floor(g.x));
    const int j = static_cast<int>(std::floor(g.y));
    if (i < 0 || j < 0 || i + 1 >= nx || j + 1 >= nz) return outside;
    const float fx = g.x - static_cast<float>(i), fz = g.y - static_cast<float>(j);
    return (1 - fz) * ((1 - fx) * at(i, j) + fx * at(i + 1, j)) +
           fz * ((1 - fx) * at(i, j + 1) + fx * at(i + 1, j + 1));
  }
};

// Where a boat may go: the clearance from every obstacle and from the water's edge, per unit cell. Obstacles
// that move (traffic) leave the grid and are measured one by one.
struct Chart {
  Grid clearance;
  std::vector<Shape> obstacles;  // as charted
  std::vector<engine::Ref<engine::SceneObject>> owners;
  std::vector<glm::vec2> chartedAt;  // where each owner stood when charted
  std::vector<Shape> moving;
  std::vector<engine::Ref<engine::SceneObject>> movingOwners;
  std::vector<glm::vec2> movingSeenAt;  // where each moving owner stood when last looked at
  double movingSeenTime = -1.0;
  glm::vec2 waterMin{0.0f}, waterMax{0.0f};

  // The clearance `ahead` seconds from now, with the traffic gone on as it goes now.
  float clearanceAt(glm::vec2 p, float ahead = 0.0f) const {
    float c = clearance.sample(p, -1.0f);
    for (const Shape& s : moving) c = std::min(c, s.distance(p - s.velocity * ahead));
    return c;
  }
};

constexpr float kBlocked = 2.8f;  // no route passes nearer an obstacle than this
constexpr float kRoomy = 9.0f;    // lanes nearer than this cost more

void buildClearance(Chart& chart, glm::vec2 lo, glm::vec2 hi) {
  Grid& g = chart.clearance;
  g.origin = glm::floor(lo);
  g.nx = static_cast<int>(std::ceil(hi.x - g.origin.x)) + 1;
  g.nz = static_cast<int>(std::ceil(hi.y - g.origin.y)) + 1;
  g.values.assign(static_cast<std::size_t>(g.nx) * g.nz, 0.0f);
  for (int j = 0; j < g.nz; ++j)
    for (int i = 0; i < g.nx; ++i) {
      const glm::vec2 p = g.centreOf(i, j);
      float c = std::min(
          {p.x - chart.waterMin.x, chart.waterMax.x - p.x, p.y - chart.waterMin.y, chart.waterMax.y - p.y});
      for (const Shape& s : chart.obstacles) c = std::min(c, s.distance(p));
      g.values[static_cast<std::size_t>(j) * g.nx + i] = c;
    }
}

struct Disc {
  glm::vec2 centre{0.0f};
  float radius = 3.0f;
  engine::Ref<engine::SceneObject> object;
};

// The finish: a turned box.
struct Dock {
  glm::vec2 centre{0.0f};
  glm::vec2 half{6.0f};
  glm::vec2 axisX{1, 0}, axisZ{0, 1};
  // A boat whose pivot is this far inside the edges lies in the finish volume.
  static constexpr float kInset = 1.0f;
  bool holds(glm::vec2 p) const {
    const glm::vec2 d = p - centre;
    return std::abs(glm::dot(d, axisX)) < half.x - kInset && std::abs(glm::dot(d, axisZ)) < half.y - kInset;
  }
};

// ---------------------------------------------------------------------------------------------------------------
// How far a boat has to sail from a place and a heading to a goal, ahead on arcs it turns at about cruising
// speed, around the obstacles: places on a 2-unit grid times sixteen headings, filled backwards from the
// goal. A boat going astern sails the same arcs with its stern as the bow, so the table answers for it turned
// round.

constexpr int kHeadings = 16;
constexpr float kLatticeCell = 2.0f;
constexpr float kArc = 8.0f;  // a move's length; a turning move turns one heading step on it
constexpr float kHeadingStep = 2.0f * kPi / kHeadings;
constexpr float kTurnRadius = kArc / kHeadingStep;

struct Move {
  int di = 0, dj = 0;  // cells
  int dk = 0;          // heading steps
  float length = 0.0f;
  glm::vec2 along[4];  // points on the way, from the start cell's centre
};

const std::vector<Move>& movesFrom(int k) {
  static const std::vector<std::vector<Move>> all = [] {
    std::vector<std::vector<Move>> out(kHeadings);
    for (int h = 0; h < kHeadings; ++h) {
      const float theta = static_cast<float>(h) * kHeadingStep;
      auto add = [&](int dk, float length, auto pointAt) {
        Move mv;
        mv.dk = dk;
        for (int q = 0; q < 4; ++q) mv.along[q] = pointAt(static_cast<float>(q + 1) / 4.0f);
        mv.di = static_cast<int>(std::lround(mv.along[3].x / kLatticeCell));
        mv.dj = static_cast<int>(std::lround(mv.along[3].y / kLatticeCell));
        // The cells it really joins set its length, so the table never runs ahead of the water.
        const float joined = glm::length(glm::vec2(mv.di, mv.dj)) * kLatticeCell;
        if (joined < 0.5f * kLatticeCell) return;
        mv.length = length * joined / std::max(glm::length(mv.along[3]), 1e-3f);
        out[static_cast<std::size_t>(h)].push_back(mv);
      };
      for (float length : {kArc, kLatticeCell})
        add(0, length, [&](float f) { return headingVector(theta) * (length * f); });
      for (int dk : {-1, 1}) {
        const float side = static_cast<float>(dk) * kTurnRadius;
        const glm::vec2 pivot = glm::vec2(std::cos(theta), -std::sin(theta)) * side;
        add(dk, kArc, [&](float f) {
          const float phi = theta + static_cast<float>(dk) * kHeadingStep * f;
          return pivot - glm::vec2(std::cos(phi), -std::sin(phi)) * side;
        });
      }
    }
    return out;
  }();
  return all[static_cast<std::size_t>(k)];
}

struct Lattice {
  glm::vec2 origin{0.0f};
  int nx = 0, nz = 0;
  std::vector<float> cost;  // ((j * nx) + i) * kHeadings + k; infinite where no way leads

  std::size_t index(int i, int j, int k) const {
    return (static_cast<std::size_t>(j) * nx + i) * kHeadings + static_cast<std::size_t>(k);
  }
  // Between cell centres and the two nearest headings, over the finite values; `outside` where there are
  // none.
  float sample(glm::vec2 p, float heading, float outside) const {
    const glm::vec2 g = (p - origin) / kLatticeCell - 0.5f;
    const int i = static_cast<int>(std::floor(g.x));
    const int j = static_cast<int>(std::floor(g.y));
    if (i < 0 || j < 0 || i + 1 >= nx || j + 1 >= nz) return outside;
    float h = heading / kHeadingStep;
    h -= std::floor(h / kHeadings) * kHeadings;
    const int k0 = static_cast<int>(std::floor(h)) % kHeadings;
    const int k1 = (k0 + 1) % kHeadings;
    const float fh = h - std::floor(h);
    const float fx = g.x - static_cast<float>(i), fz = g.y - static_cast<float>(j);
    float sum = 0.0f, weight = 0.0f;
    for (int c = 0; c < 8; ++c) {
      const float wgt = ((c & 1) ? fx : 1 - fx) * ((c & 2) ? fz : 1 - fz) * ((c & 4) ? fh : 1 - fh);
      const float v = cost[index(i + (c & 1), j + ((c >> 1) & 1), (c & 4) ? k1 : k0)];
      if (std::isfinite(v)) sum += wgt * v, weight += wgt;
    }
    return weight > 1e-3f ? sum / weight : outside;
  }
};

// `isGoal` picks the places to reach, `arrival` what arriving there on a heading still costs (in units of
// distance); `avoid` are spots to keep out of on the way.
template <class IsGoal, class Arrival>
Lattice buildLattice(const Chart& chart, IsGoal isGoal, Arrival arrival, const std::vector<Disc>& avoid) {
  const Grid& c = chart.clearance;
  Lattice l;
  l.origin = c.origin;
  l.nx = static_cast<int>(static_cast<float>(c.nx) * c.cell / kLatticeCell);
  l.nz = static_cast<int>(static_cast<float>(c.nz) * c.cell / kLatticeCell);
  l.cost.assign(static_cast<std::size_t>(l.nx) * l.nz * kHeadings, kInf);
  auto centre = [&](int i, int j) { return l.origin + (glm::vec2(i, j) + 0.5f) * kLatticeCell; };

  // The price of a unit of water, per chart cell: dearer near obstacles and over spots to keep out of.
  std::vector<float> prices(c.values.size(), kInf);
  for (int j = 0; j < c.nz; ++j)
    for (int i = 0; i < c.nx; ++i) {
      const float clear = c.at(i, j);
      if (clear < kBlocked) continue;
      float k = 1.0f;
      if (clear < kRoomy) {
        const float x = (kRoomy - clear) / (kRoomy - kBlocked);
        k += 1.5f * x * x;
      }
      for (const Disc& d : avoid)
        if (glm::length(c.centreOf(i, j) - d.centre) < d.radius + 3.5f) k += 4.0f;
      prices[static_cast<std::size_t>(j) * c.nx + i] = k;
    }
  auto price = [&](glm::vec2 p) {
    const int i = static_cast<int>(std::floor((p.x - c.origin.x) / c.cell));
    const int j = static_cast<int>(std::floor((p.y - c.origin.y) / c.cell));
    if (i < 0 || j < 0 || i >= c.nx || j >= c.nz) return kInf;
    return prices[static_cast<std::size_t>(j) * c.nx + i];
  };

  // Dijkstra with buckets of half a unit for a queue: the order within a bucket does not matter at this
  // grain.
  constexpr float kBucket = 0.5f;
  std::vector<std::vector<std::uint32_t>> buckets;
  auto push = [&](float g, std::size_t state) {
    const std::size_t b = static_cast<std::size_t>(g / kBucket);
    if (b >= buckets.size()) buckets.resize(b + 64);
    buckets[b].push_back(static_cast<std::uint32_t>(state));
  };
  for (int j = 0; j < l.nz; ++j)
    for (int i = 0; i < l.nx; ++i)
      if (isGoal(centre(i, j)))
        for (int k = 0; k < kHeadings; ++k) {
          const float g = arrival(centre(i, j), static_cast<float>(k) * kHeadingStep);
          l.cost[l.index(i, j, k)] = g;
          push(g, l.index(i, j, k));
        }
  for (std::size_t b = 0; b < buckets.size(); ++b) {
    for (std::size_t n = 0; n < buckets[b].size(); ++n) {
      const std::uint32_t at = buckets[b][n];
      const float g = l.cost[at];
      if (static_cast<std::size_t>(g / kBucket) != b) continue;  // reached again since, more cheaply
      const int k = static_cast<int>(at % kHeadings);
      const int cellIndex = static_cast<int>(at / kHeadings);
      const int i = cellIndex % l.nx, j = cellIndex / l.nx;
      // Every move that ends here, run backwards.
      for (int dk = -1; dk <= 1; ++dk) {
        const int from = (k - dk + kHeadings) % kHeadings;
        for (const Move& mv : movesFrom(from)) {
          if (mv.dk != dk) continue;
          const int a = i - mv.di, bz = j - mv.dj;
          if (a < 0 || bz < 0 || a >= l.nx || bz >= l.nz) continue;
          const std::size_t q = l.index(a, bz, from);
          if (l.cost[q] <= g) continue;
          const glm::vec2 start = centre(a, bz);
          float worst = 1.0f;
          for (const glm::vec2& o : mv.along) worst = std::max(worst, price(start + o));
          const float ng = g + mv.length * worst;
          if (ng < l.cost[q]) {
            l.cost[q] = ng;
            push(ng, q);
          }
        }
      }
    }
    std::vector<std::uint32_t>().swap(buckets[b]);
  }
  return l;
}

// The lattice toward one goal, and what the pilot knows of the goal itself.
struct Route {
  const Chart* chart = nullptr;
  Lattice lattice;
  glm::vec2 goal{0.0f};
  float reach = 4.0f;  // how near the goal's point a boat running straight by gets there
  bool stop = false;   // the boat has to stop there (the finish)

  float toGo(glm::vec2 p, float heading) const {
    const float v = lattice.sample(p, heading, kInf);
    return std::isfinite(v) ? v : glm::length(p - goal) * 2.0f + 60.0f;
  }
};

// ---------------------------------------------------------------------------------------------------------------
// The time still to go from a boat's state, which the look-ahead scores its manoeuvres by.

constexpr float kCruise = 12.0f;  // route distances are turned into time at this speed
constexpr float kGain = 3.0f;     // units per second squared, ahead or astern at full throttle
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

// Ahead or astern, whichever is sooner, stopping first when the boat has way on the other way.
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

// What the leg after a spot adds for a boat that gets into the spot at p on `heading`: the part the wait for
// the release does not cover. The swing while the anchor brakes the boat turns it a little first.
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

// To a spot, keeping out of the others; arriving on a heading costs what the leg after it then adds.
Route routeToSpot(const Chart& chart, const Disc& goal, const std::vector<Disc>& spots, const Route* after) {
  std::vector<Disc> others;
  for (const Disc& d : spots)
    if (d.object != goal.object) others.push_back(d);
  Route r;
  r.chart = &chart;
  r.goal = goal.centre;
  r.reach = goal.radius + kSpotReach;
  r.lattice = buildLattice(
      chart, [&](glm::vec2 p) { return glm::length(p - goal.centre) < goal.radius + 1.5f; },
      [&](glm::vec2 p, float heading) { return after ? afterArrival(*after, p, heading) * kCruise : 0.0f; },
      others);
  return r;
}

// Into the berth along its length (either way), as a person brings a boat alongside; a spot crossed on the
// way after the quota costs a moment only, so none is avoided.
Route routeToDock(const Chart& chart, const Dock& dock) {
  Route r;
  r.chart = &chart;
  r.goal = dock.centre;
  r.reach = std::min(dock.half.x, dock.half.y) - Dock::kInset;
  r.stop = true;
  r.lattice = buildLattice(
      chart, [&](glm::vec2 p) { return dock.holds(p); },
      [&](glm::vec2, float heading) {
        return std::abs(glm::dot(headingVector(heading), dock.axisZ)) > 0.85f ? 0.0f : 40.0f;
      },
      {});
  return r;
}

// ---------------------------------------------------------------------------------------------------------------
// Looking ahead: manoeuvres of 3.2 s run on the model, each scored by the time it takes to get there (by the
// route beyond its end), how near it passes obstacles, and spots it would take too early; a collision rules
// one out, later ones less so than sooner ones when nothing else is left.

struct Task {
  const Hull* hull = nullptr;
  const Chart* chart = nullptr;
  const Route* route = nullptr;  // to the goal
  const Route* after = nullptr;  // on from the spot, when known
  BoatState start;
  float yawBias = 0.0f;
  bool toDock = false;
  Disc target;  // the spot, when not docking
  Dock dock;
  float readyIn = 0.0f;  // seconds until a spot may be entered without losing it to the release
  std::vector<Disc> spots;
};

constexpr float kStep = 0.1f;  // seconds per model step
constexpr int kSteps = 32;
constexpr float kHardMargin = 0.4f;  // nearer than this to an obstacle counts as a collision
constexpr float kSoftMargin = 2.5f;  // nearer than this costs
constexpr float kEarlyPenalty = 400.0f;
constexpr float kSpotShun = 3.0f;  // past a spot's edge, the hull's discs may be in it (keeping out)
constexpr float kCollision = 1.0e4f;

struct Discs {
  glm::vec2 c[3];
};
Discs discsOf(const Hull& h, const BoatState& s) {
  const glm::vec2 f = headingVector(s.heading) * h.discOffset;
  return {{s.p - f, s.p, s.p + f}};
}

// One manoeuvre as it unfolds.
struct Run {
  BoatState s;
  float elapsed = 0.0f;
  float extra = 0.0f;    // for passing near obstacles and through spots that should be kept out of
  unsigned shunned = 0;  // spots already charged for
  bool done = false;
  float cost = 0.0f;
};

class Rollout {
 public:
  explicit Rollout(const Task& t) : t_(t) {}

  // Runs up to `n` steps with the controls `c`; stops early when the manoeuvre ends (a hit, a collision).
  void run(Run& r, const Controls& c, int n) const {
    for (int k = 0; k < n && !r.done; ++k) {
      advance(*t_.hull, r.s, c, kStep, t_.yawBias);
      r.elapsed += kStep;
      const Discs d = discsOf(*t_.hull, r.s);
      const float clear = clearanceOf(d, r.elapsed);
      if (clear < kHardMargin) return end(r, kCollision - 100.0f * r.elapsed);
      if (clear < kSoftMargin) r.extra += 0.6f * (kSoftMargin - clear) * (kSoftMargin - clear) * kStep;
      const bool early = r.elapsed < t_.readyIn;
      for (std::size_t i = 0; i < t_.spots.size() && i < 32; ++i) {
        const Disc& spot = t_.spots[i];
        float reach = kInf;
        for (const glm::vec2& p : d.c) reach = std::min(reach, glm::length(p - spot.centre));
        const bool isTarget = !t_.toDock && spot.object == t_.target.object;
        if (isTarget && !early && reach < spot.radius + kSpotReach) return end(r, arrive(r));
        if ((r.shunned & (1u << i)) || reach > spot.radius + kSpotShun) continue;
        // Early, a spot is lost to the release. After the quota one only drops the anchor for a moment, and
        // charging for it would stop the boat short of it for good.
        r.shunned |= 1u << i;
        if (early && !t_.toDock) r.extra += kEarlyPenalty;
      }
      if (t_.toDock && t_.dock.holds(r.s.p) && glm::length(r.s.v) < 2.5f)
        return end(r, r.elapsed + r.extra + 0.5f * glm::length(r.s.v));
    }
  }

  // The score of a manoeuvre that has run its course: if it got there, then; else the time still to go.
  float score(const Run& r) const {
    if (r.done) return r.cost;
    const float toGo = secondsToGo(*t_.route, r.s);
    return std::max(r.elapsed + toGo, t_.readyIn) + 0.1f * toGo + r.extra;
  }

  // While the anchor holds (or the boat waits to haul): brake, and turn the bow or the stern the way out.
  Controls stopping(const BoatState& s) const {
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

 private:
  static void end(Run& r, float cost) {
    r.done = true;
    r.cost = cost;
  }
  float clearanceOf(const Discs& d, float ahead) const {
    float c = kInf;
    for (const glm::vec2& p : d.c) c = std::min(c, t_.chart->clearanceAt(p, ahead));
    return c - t_.hull->discRadius;
  }
  // The anchor drops on the spot: the boat brakes (and must not run onto anything meanwhile); the leg after
  // it counts as the route's table counts it where the boat got in.
  float arrive(const Run& r) const {
    BoatState s = r.s;
    s.anchor = true;
    for (int k = 0; k < 30 && glm::length(s.v) > 0.5f; ++k) {
      advance(*t_.hull, s, stopping(s), kStep, t_.yawBias);
      if (clearanceOf(discsOf(*t_.hull, s), r.elapsed + static_cast<float>(k + 1) * kStep) < kHardMargin)
        return kCollision - 100.0f * (r.elapsed + k * kStep);
    }
    return r.elapsed + r.extra + (t_.after ? afterArrival(*t_.after, t_.target.centre, r.s.heading) : 0.0f);
  }

  const Task& t_;
};

// A manoeuvre: the controls for each fifth of a second of the look-ahead.
constexpr int kStepsPerSlice = 2;
constexpr int kSlices = kSteps / kStepsPerSlice;
using Manoeuvre = std::array<Controls, kSlices>;

float scoreOf(const Task& t, const Manoeuvre& mv) {
  const Rollout rollout(t);
  Run r;
  r.s = t.start;
  for (const Controls& c : mv) rollout.run(r, c, kStepsPerSlice);
  // A steady hand: a wheel that stays where it is wins when nothing else differs.
  return rollout.score(r) + 0.02f * std::abs(mv[0].wheel - t.start.wheel);
}

// A small generator of its own, so that the pilot never draws from the game's dice.
struct Dice {
  std::uint32_t state = 0x9E3779B9u;
  int below(int n) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(n));
  }
};

// Tries the last best manoeuvre, steady ones, ones that change once at some moment (to brake late, say, or to
// turn in), and variations of the best so far; keeps the cheapest in `best`.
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

// A boat that sits still with nothing to wait for gets way on, ahead or astern, whichever serves better, with
// the wheel over toward the goal: standing still it can neither turn nor see a better way.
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

// ---------------------------------------------------------------------------------------------------------------
// The hands: a finger on the wheel.

class WheelHand {
 public:
  // Turns the wheel toward `target` degrees by dragging around its centre on the right half, and takes a new
  // grip with the other finger when the arm runs out of reach, as a person turns a wheel hand over hand.
  void turnTo(engine::Input& in, SteeringWheel& wheel, float target) {
    engine::RectTransform* rect = wheel.rectT.get();
    if (!rect) return;  // the wheel has not started yet
    const auto corners = rect->worldCorners();
    centre_ = wheel.centerPoint;
    radius_ = std::max(40.0f, 0.3f * std::abs(corners[2].x - corners[0].x));  // well out of the dead zone
    const float need = target - wheel.wheelAngle;
    if (finger_ < 0) {
      grip(in, need >= 0.0f ? kLow : kHigh, kFingers[0]);
      return;
    }
    if (std::abs(need) < 0.5f) return;
    const float step = m::clamp(need, -kMaxStep, kMaxStep);
    if (angle_ + step >= kLow && angle_ + step <= kHigh) {
      angle_ += step;
      const glm::vec2 p = at(angle_);
      in.pointerMove(finger_, p.x, p.y);
      return;
    }
    const glm::vec2 here = at(angle_);
    in.pointerUp(finger_, here.x, here.y);
    grip(in, step > 0.0f ? kLow : kHigh, finger_ == kFingers[0] ? kFingers[1] : kFingers[0]);
  }

  void letGo(engine::Input& in) {
    if (finger_ < 0) return;
    const glm::vec2 here = at(angle_);
    in.pointerUp(finger_, here.x, here.y);
    finger_ = -1;
  }

 private:
  static constexpr float kLow = 12.0f,
                         kHigh = 168.0f;    // the finger's reach: degrees from the top, right half
  static constexpr float kMaxStep = 10.0f;  // degrees a frame
  static constexpr int kFingers[2] = {Autopilot::kWheelFingerA, Autopilot::kWheelFingerB};

  glm::vec2 at(float deg) const {
    return centre_ + radius_ * glm::vec2(std::sin(deg * m::kDegToRad), std::cos(deg * m::kDegToRad));
  }
  void grip(engine::Input& in, float deg, int finger) {
    finger_ = finger;
    angle_ = deg;
    const glm::vec2 p = at(deg);
    in.pointerDown(finger_, p.x, p.y);
  }

  int finger_ = -1;
  float angle_ = 0.0f;
  glm::vec2 centre_{0.0f};
  float radius_ = 100.0f;
};

// Which goal a route leads to: a spot, or the finish.
struct GoalKey {
  engine::Ref<engine::SceneObject> spot;
  bool finish = false;
  bool set = false;
  bool is(const engine::SceneObject* s, bool toFinish) const {
    return set && finish == toFinish && (toFinish || spot.get() == s);
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// What the pilot keeps in mind while it plays a level.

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

namespace {

bool tap(engine::World& w, Mind& mind, const char* name) {
  engine::SceneObject* button = engine::findUiElement(w, name);
  engine::Input* in = w.services().input;
  if (mind.tapCooldown > 0 || !button || !in) return false;
  const std::optional<glm::vec2> at = engine::uiCentre(*button);
  if (!at) return false;
  in->pointerDown(Autopilot::kTapFinger, at->x, at->y);
  in->pointerUp(Autopilot::kTapFinger, at->x, at->y);
  mind.tapCooldown = 12;  // a person does not tap twice in a fifth of a second
  return true;
}

void throttle(engine::World& w, float value) {
  if (engine::Input* in = w.services().input) in->setAxisSource("Vertical", "autopilot", value);
}

BoatState observe(const BoatController& boat) {
  BoatState s;
  const engine::Transform& t = boat.transform();
  s.p = flat(t.position());
  const glm::vec2 f = flat(t.forward());
  s.heading = glm::length(f) > 1e-4f ? headingOf(f) : 0.0f;
  if (const engine::RigidBody* rb = boat.rb.get()) {
    s.v = flat(rb->velocity());
    s.yawRate = rb->angularVelocity().y;
    s.linearDrag = rb->linearDrag;
  }
  if (const SteeringWheel* wheel = boat._steerControl.get(); wheel && wheel->maximumSteeringAngle != 0.0f)
    s.wheel = wheel->wheelAngle / wheel->maximumSteeringAngle;
  s.anchor = boat.isAnchorDown;
  return s;
}

std::vector<Disc> spotsOf(engine::World& w) {
  std::vector<Disc> out;
  for (engine::SceneObject* o : w.findAllWithTag("Fuel")) {
    if (o->destroyQueued()) continue;
    Disc d;
    d.centre = flat(o->transform().position());
    if (auto* c = o->getComponent<engine::SphereCollider>()) d.radius = c->worldShape().radius;
    d.object = o;
    out.push_back(d);
  }
  return out;
}

std::optional<Dock> dockOf(engine::World& w) {
  engine::SceneObject* end = w.find("EndStation");
  if (!end) return std::nullopt;
  engine::Transform& t = end->transform();
  Dock d;
  d.centre = flat(t.position());
  if (auto* c = end->getComponent<engine::BoxCollider>()) {
    const engine::ShapeGeometry g = c->worldShape();
    d.half = {g.halfExtents.x, g.halfExtents.z};
    d.centre = flat(t.transformPoint(c->center));
  }
  if (const glm::vec2 ax = flat(t.right()); glm::length(ax) > 1e-3f) d.axisX = glm::normalize(ax);
  if (const glm::vec2 az = flat(t.forward()); glm::length(az) > 1e-3f) d.axisZ = glm::normalize(az);
  return d;
}

// The chart of the level, drawn when it starts: the water, the obstacles, and room around everything that
// matters.
void chartLevel(engine::World& w, Mind& mind, const BoatController& boat) {
  Chart& chart = mind.chart;
  chart = Chart{};
  float dragFactor = 8.0f;
  bool anyWater = false;
  for (WaterSurface* water : w.findComponents<WaterSurface>()) {
    engine::Collider* c = water->object().getComponent<engine::Collider>();
    if (!c) continue;
    const engine::Bounds b = c->bounds();
    const glm::vec2 lo(b.min.x, b.min.z), hi(b.max.x, b.max.z);
    chart.waterMin = anyWater ? glm::min(chart.waterMin, lo) : lo;
    chart.waterMax = anyWater ? glm::max(chart.waterMax, hi) : hi;
    if (!anyWater) dragFactor = static_cast<float>(water->waterDragFactor);
    anyWater = true;
  }
  mind.hull = hullOf(boat, dragFactor);
  glm::vec2 lo = flat(boat.transform().position()), hi = lo;
  auto include = [&](glm::vec2 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  };
  for (const Disc& d : spotsOf(w)) include(d.centre);
  if (const std::optional<Dock> dock = dockOf(w)) include(dock->centre);
  for (engine::SceneObject* o : w.findAllWithTag("Obstacle"))
    for (engine::Collider* c : o->getComponentsInChildren<engine::Collider>())
      if (const std::optional<Shape> s = shapeOf(*c)) {
        chart.obstacles.push_back(*s);
        chart.owners.emplace_back(o);
        chart.chartedAt.push_back(flat(o->transform().position()));
        include(s->centre);
      }
  lo -= glm::vec2(45.0f);
  hi += glm::vec2(45.0f);
  if (anyWater) {
    lo = glm::max(lo, chart.waterMin);
    hi = glm::min(hi, chart.waterMax);
  } else {
    chart.waterMin = lo;
    chart.waterMax = hi;
  }
  buildClearance(chart, lo, hi);
  mind.charted = true;
  mind.routeFor = mind.afterFor = GoalKey{};
}

// Obstacles that have moved since they were charted leave the chart and are watched one by one, each with
// the velocity it had between the last two looks.
void watchMovers(Mind& mind, double now) {
  Chart& chart = mind.chart;
  bool changed = false;
  for (std::size_t i = 0; i < chart.obstacles.size();) {
    engine::SceneObject* o = chart.owners[i].get();
    if (o && glm::length(flat(o->transform().position()) - chart.chartedAt[i]) < 0.5f) {
      ++i;
      continue;
    }
    const bool known = std::any_of(chart.movingOwners.begin(), chart.movingOwners.end(),
                                   [&](const engine::Ref<engine::SceneObject>& r) { return r.get() == o; });
    if (o && !known) chart.movingOwners.emplace_back(o);
    const auto at = static_cast<std::ptrdiff_t>(i);
    chart.obstacles.erase(chart.obstacles.begin() + at);
    chart.owners.erase(chart.owners.begin() + at);
    chart.chartedAt.erase(chart.chartedAt.begin() + at);
    changed = true;
  }
  if (changed) {
    const Grid& g = chart.clearance;
    buildClearance(chart, g.origin, g.origin + glm::vec2(g.nx - 1, g.nz - 1) * g.cell);
    mind.routeFor = mind.afterFor = GoalKey{};
  }
  chart.moving.clear();
  const float dt = static_cast<float>(now - chart.movingSeenTime);
  std::vector<engine::Ref<engine::SceneObject>> alive;
  std::vector<glm::vec2> seenAt;
  for (std::size_t i = 0; i < chart.movingOwners.size(); ++i) {
    engine::SceneObject* o = chart.movingOwners[i].get();
    if (!o || !o->activeInHierarchy()) continue;
    const glm::vec2 at = flat(o->transform().position());
    const bool seenBefore = i < chart.movingSeenAt.size() && dt > 1e-4f && dt < 0.5f;
    const glm::vec2 velocity = seenBefore ? (at - chart.movingSeenAt[i]) / dt : glm::vec2(0.0f);
    for (engine::Collider* c : o->getComponentsInChildren<engine::Collider>())
      if (std::optional<Shape> s = shapeOf(*c)) {
        s->velocity = velocity;
        chart.moving.push_back(*s);
      }
    alive.push_back(chart.movingOwners[i]);
    seenAt.push_back(at);
  }
  chart.movingOwners = std::move(alive);
  chart.movingSeenAt = std::move(seenAt);
  chart.movingSeenTime = now;
}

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
  LevelManager* level = LevelManager::instance.get();
  BoatController* boat = BoatController::instance.get();
  Fishing_Operation* fishing = Fishing_Operation::instance.get();
  GameManager* game = GameManager::Instance();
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
  if (w.clock().timeScale() <= 0.0f) return;  // paused: the hands stay where they are
  if (!mind.charted) chartLevel(w, mind, *boat);
  const double now = w.clock().preciseTime();
  watchMovers(mind, now);

  const BoatState seen = observe(*boat);
  updateYawBias(mind, seen, now);
  const float speed = glm::length(seen.v);
  SteeringWheel* wheel = boat->_steerControl.get();
  InGameUI* ui = InGameUI::instance.get();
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
