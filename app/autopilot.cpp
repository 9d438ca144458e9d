#include "app/autopilot.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <limits>
#include <optional>
#include <queue>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/log.h"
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

glm::vec2 flat(const glm::vec3& v) { return {v.x, v.z}; }
glm::vec2 headingVector(float h) { return {std::sin(h), std::cos(h)}; }
float headingOf(glm::vec2 d) { return std::atan2(d.x, d.y); }
// ---------------------------------------------------------------------------------------------------------------
// The boat on a chart: the forces of the boat's own force model in the water plane, from the figures its
// controller publishes. Roll, pitch and the waves are left out; the pilot re-plans often enough for that.

struct Hull {
  float mass = 3000.0f;
  float motor = 10000.0f;
  float rudder = 45.0f;
  float angularDrag = 0.8f;
  float inertia = 11250.0f;  // about the vertical axis, of the hull box
  float wet = 3.33f;         // the quadratic drag's factor at the floating depth
  glm::vec2 drag{6.0f, 0.2f};  // sideways, ahead
  float halfLength = 3.0f;
  float halfWidth = 1.5f;
  // The hull as three discs along its length, which cover the box.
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
  h.halfLength = boat.size.z * 0.5f;
  h.halfWidth = boat.size.x * 0.5f;
  h.discOffset = boat.size.z / 3.0f;
  h.discRadius = std::sqrt(h.halfWidth * h.halfWidth + boat.size.z * boat.size.z / 36.0f);
  return h;
}

struct BoatState {
  glm::vec2 p{0.0f};
  glm::vec2 v{0.0f};
  float heading = 0.0f;  // radians, 0 along +z, growing to starboard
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

// How fast a hand turns the wheel, in wheel values (-1 .. 1) per second.
constexpr float kHandRate = 3.0f;

void advance(const Hull& h, BoatState& s, const Controls& c, float dt, float yawBias) {
  const glm::vec2 fwd = headingVector(s.heading);
  const glm::vec2 right{fwd.y, -fwd.x};
  const float u = glm::dot(s.v, fwd);
  const float w = glm::dot(s.v, right);
  const float speed = glm::length(s.v);
  const float k = speed * h.wet + kLinearDragGain;
  const float thrust = h.motor * c.throttle * (s.anchor ? -1.0f : 1.0f);
  const glm::vec2 force = fwd * (thrust - h.drag.y * u * k) + right * (-h.drag.x * w * k);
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
// The sea as the pilot sees it: obstacles as discs and turned boxes, the water's edge, and maps on a grid.

struct Shape {
  bool box = false;
  glm::vec2 centre{0.0f};
  float radius = 0.0f;       // disc
  glm::vec2 half{0.0f};      // box, in its own axes
  glm::vec2 axisX{1.0f, 0.0f};
  glm::vec2 axisZ{0.0f, 1.0f};

  float distance(glm::vec2 p) const {
    const glm::vec2 d = p - centre;
    if (!box) return glm::length(d) - radius;
    const glm::vec2 q(std::abs(glm::dot(d, axisX)) - half.x, std::abs(glm::dot(d, axisZ)) - half.y);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f);
  }
};

std::optional<Shape> shapeOf(engine::Collider& c) {
  if (c.isTrigger || !c.isActiveAndEnabled()) return std::nullopt;
  engine::Transform& t = c.transform();
  const engine::ShapeGeometry g = c.worldShape();
  const glm::vec3 centre = t.transformPoint(c.center);
  const engine::Bounds b = c.bounds();
  // Only what reaches down to the water line stands in a boat's way.
  if (b.min.y > 1.5f || b.max.y < -1.5f) return std::nullopt;
  Shape s;
  s.centre = flat(centre);
  if (g.kind == engine::ShapeGeometry::Kind::Box) {
    s.box = true;
    const glm::vec3 ax = t.rotation() * glm::vec3(1, 0, 0);
    const glm::vec3 az = t.rotation() * glm::vec3(0, 0, 1);
    s.axisX = glm::length(flat(ax)) > 1e-3f ? glm::normalize(flat(ax)) : glm::vec2(1, 0);
    s.axisZ = glm::length(flat(az)) > 1e-3f ? glm::normalize(flat(az)) : glm::vec2(0, 1);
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

  bool empty() const { return values.empty(); }
  float at(int i, int j) const { return values[static_cast<std::size_t>(j) * nx + i]; }
  glm::vec2 centreOf(int i, int j) const { return origin + (glm::vec2(i, j) + 0.5f) * cell; }
  // Bilinear between cell centres, over the finite neighbours; `outside` beyond the grid or where none is.
  float sample(glm::vec2 p, float outside) const {
    const glm::vec2 g = (p - origin) / cell - 0.5f;
    const int i = static_cast<int>(std::floor(g.x));
    const int j = static_cast<int>(std::floor(g.y));
    if (i < 0 || j < 0 || i + 1 >= nx || j + 1 >= nz) return outside;
    const float fx = g.x - static_cast<float>(i), fz = g.y - static_cast<float>(j);
    const float w[4] = {(1 - fx) * (1 - fz), fx * (1 - fz), (1 - fx) * fz, fx * fz};
    const float v[4] = {at(i, j), at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)};
    float sum = 0.0f, weight = 0.0f;
    for (int k = 0; k < 4; ++k)
      if (std::isfinite(v[k])) sum += w[k] * v[k], weight += w[k];
    return weight > 1e-4f ? sum / weight : outside;
  }
};

// Where a boat's path may go: clearance from every obstacle and the water's edge.
struct Chart {
  Grid clearance;                       // distance to the nearest obstacle or edge, per cell
  std::vector<Shape> obstacles;         // as charted
  std::vector<engine::Ref<engine::SceneObject>> owners;
  std::vector<glm::vec2> chartedAt;     // where each one stood when charted
  std::vector<Shape> moving;            // obstacles that have moved since: checked one by one
  std::vector<engine::Ref<engine::SceneObject>> movingOwners;
  glm::vec2 waterMin{0.0f}, waterMax{0.0f};

  float clearanceAt(glm::vec2 p) const {
    float c = clearance.sample(p, -1.0f);
    for (const Shape& s : moving) c = std::min(c, s.distance(p));
    return c;
  }
};

struct Disc {
  glm::vec2 centre{0.0f};
  float radius = 3.0f;
  engine::Ref<engine::SceneObject> object;
};

// The finish: a turned box, entered from any side.
struct Dock {
  glm::vec2 centre{0.0f};
  glm::vec2 half{6.0f};
  glm::vec2 axisX{1, 0}, axisZ{0, 1};
  glm::vec2 local(glm::vec2 p) const { return {glm::dot(p - centre, axisX), glm::dot(p - centre, axisZ)}; }
  // A boat whose pivot is this far inside the edges lies in the finish volume.
  static constexpr float kInset = 1.0f;
  bool holds(glm::vec2 p) const {
    const glm::vec2 q = local(p);
    return std::abs(q.x) < half.x - kInset && std::abs(q.y) < half.y - kInset;
  }
};

constexpr float kBlocked = 2.8f;  // no route passes nearer an obstacle than this
constexpr float kRoomy = 9.0f;    // lanes nearer than this cost more

void buildClearance(Chart& chart, glm::vec2 lo, glm::vec2 hi) {
  Grid& g = chart.clearance;
  g.cell = 1.0f;
  g.origin = glm::floor(lo);
  g.nx = static_cast<int>(std::ceil((hi.x - g.origin.x) / g.cell)) + 1;
  g.nz = static_cast<int>(std::ceil((hi.y - g.origin.y) / g.cell)) + 1;
  g.values.assign(static_cast<std::size_t>(g.nx) * g.nz, 0.0f);
  for (int j = 0; j < g.nz; ++j)
    for (int i = 0; i < g.nx; ++i) {
      const glm::vec2 p = g.centreOf(i, j);
      float c = std::min({p.x - chart.waterMin.x, chart.waterMax.x - p.x, p.y - chart.waterMin.y,
                          chart.waterMax.y - p.y});
      for (const Shape& s : chart.obstacles) c = std::min(c, s.distance(p));
      g.values[static_cast<std::size_t>(j) * g.nx + i] = c;
    }
}

// How far a boat has to go from a place and a heading to a goal, sailing ahead on arcs it can turn at cruising
// speed, around the obstacles: a grid of places times sixteen headings, filled backwards from the goal. A boat
// going astern sails the same arcs with its stern as the bow, so the same table answers for it, turned round.
constexpr int kHeadings = 16;
constexpr float kLatticeCell = 2.0f;
constexpr float kArc = 8.0f;  // a move's length; a turning move turns one heading step on it
const float kHeadingStep = 2.0f * glm::pi<float>() / kHeadings;
const float kTurnRadius = kArc / kHeadingStep;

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
      auto add = [&](int dk, float length, auto at) {
        Move mv;
        mv.dk = dk;
        mv.length = length;
        for (int q = 0; q < 4; ++q) mv.along[q] = at(static_cast<float>(q + 1) / 4.0f);
        mv.di = static_cast<int>(std::lround(mv.along[3].x / kLatticeCell));
        mv.dj = static_cast<int>(std::lround(mv.along[3].y / kLatticeCell));
        // The cells it really joins set its length, so the table never runs ahead of the water.
        const float joined = glm::length(glm::vec2(mv.di, mv.dj)) * kLatticeCell;
        const float chord = glm::length(mv.along[3]);
        if (joined < 0.5f * kLatticeCell) return;
        mv.length = length * joined / std::max(chord, 1e-3f);
        out[static_cast<std::size_t>(h)].push_back(mv);
      };
      for (float length : {kArc, kLatticeCell})
        add(0, length, [&](float f) { return headingVector(theta) * (length * f); });
      for (int dk : {-1, 1}) {
        const glm::vec2 right(std::cos(theta), -std::sin(theta));
        const glm::vec2 pivot = right * (kTurnRadius * static_cast<float>(dk));
        add(dk, kArc, [&](float f) {
          const float phi = theta + static_cast<float>(dk) * kHeadingStep * f;
          return pivot - glm::vec2(std::cos(phi), -std::sin(phi)) * (kTurnRadius * static_cast<float>(dk));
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
  std::vector<float> cost;  // ((j * nx) + i) * kHeadings + k

  bool empty() const { return cost.empty(); }
  std::size_t index(int i, int j, int k) const {
    return (static_cast<std::size_t>(j) * nx + i) * kHeadings + static_cast<std::size_t>(k);
  }
  // Between cell centres and the two nearest headings, over the finite values; `outside` where there are none.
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
      const int a = i + (c & 1), b = j + ((c >> 1) & 1);
      const int k = (c & 4) ? k1 : k0;
      const float wgt = ((c & 1) ? fx : 1 - fx) * (((c >> 1) & 1) ? fz : 1 - fz) * ((c & 4) ? fh : 1 - fh);
      const float v = cost[index(a, b, k)];
      if (std::isfinite(v)) sum += wgt * v, weight += wgt;
    }
    return weight > 1e-3f ? sum / weight : outside;
  }
};

// `isGoal` picks the places the boat should reach and `arrival` what arriving there on a heading still costs
// (in units of distance); `avoid` are spots to keep out of on the way. The search stops a good way beyond the
// places in `watch` (the boat, the spot a route leads on from), as nothing farther will be asked.
template <class IsGoal, class Arrival>
Lattice buildLattice(const Chart& chart, IsGoal isGoal, Arrival arrival, const std::vector<Disc>& avoid,
                     const std::vector<glm::vec2>& watch) {
  const Grid& c = chart.clearance;
  Lattice l;
  l.origin = c.origin;
  l.nx = static_cast<int>(static_cast<float>(c.nx) * c.cell / kLatticeCell);
  l.nz = static_cast<int>(static_cast<float>(c.nz) * c.cell / kLatticeCell);
  l.cost.assign(static_cast<std::size_t>(l.nx) * l.nz * kHeadings, kInf);
  auto centre = [&](int i, int j) { return l.origin + (glm::vec2(i, j) + 0.5f) * kLatticeCell; };
  // The price of a unit of water, per chart cell: dearer near obstacles and over spots to keep out of.
  std::vector<float> prices(c.values.size());
  for (int j = 0; j < c.nz; ++j)
    for (int i = 0; i < c.nx; ++i) {
      const std::size_t at = static_cast<std::size_t>(j) * c.nx + i;
      const float clear = c.values[at];
      float k = kInf;
      if (clear >= kBlocked) {
        k = 1.0f;
        if (clear < kRoomy) {
          const float x = (kRoomy - clear) / (kRoomy - kBlocked);
          k += 1.5f * x * x;
        }
        const glm::vec2 p = c.centreOf(i, j);
        for (const Disc& d : avoid)
          if (glm::length(p - d.centre) < d.radius + 3.5f) k += 4.0f;
      }
      prices[at] = k;
    }
  auto price = [&](glm::vec2 p) {
    const int i = static_cast<int>(std::floor((p.x - c.origin.x) / c.cell));
    const int j = static_cast<int>(std::floor((p.y - c.origin.y) / c.cell));
    if (i < 0 || j < 0 || i >= c.nx || j >= c.nz) return kInf;
    return prices[static_cast<std::size_t>(j) * c.nx + i];
  };
  std::vector<std::size_t> watched;
  for (glm::vec2 w : watch) {
    const glm::vec2 g = (w - l.origin) / kLatticeCell;
    const int i = static_cast<int>(std::floor(g.x)), j = static_cast<int>(std::floor(g.y));
    if (i >= 0 && j >= 0 && i < l.nx && j < l.nz) watched.push_back(static_cast<std::size_t>(j) * l.nx + i);
  }
  float limit = watched.empty() ? kInf : -1.0f;
  using Item = std::pair<float, std::uint32_t>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  for (int j = 0; j < l.nz; ++j)
    for (int i = 0; i < l.nx; ++i)
      if (isGoal(centre(i, j)))
        for (int k = 0; k < kHeadings; ++k) {
          const float g = arrival(centre(i, j), static_cast<float>(k) * kHeadingStep);
          l.cost[l.index(i, j, k)] = g;
          open.push({g, static_cast<std::uint32_t>(l.index(i, j, k))});
        }
  while (!open.empty()) {
    const auto [g, at] = open.top();
    open.pop();
    if (g > l.cost[at]) continue;
    if (limit < 0.0f) {
      // Once every watched place has a way there, go on only so much farther.
      bool all = true;
      for (std::size_t w : watched) {
        bool any = false;
        for (int k = 0; k < kHeadings && !any; ++k) any = l.cost[w * kHeadings + static_cast<std::size_t>(k)] <= g;
        all = all && any;
      }
      if (all) limit = g * 1.5f + 80.0f;
    } else if (g > limit) {
      break;
    }
    const int k = static_cast<int>(at % kHeadings);
    const int cellIndex = static_cast<int>(at / kHeadings);
    const int i = cellIndex % l.nx, j = cellIndex / l.nx;
    // Every move that ends here, run backwards.
    for (int dk = -1; dk <= 1; ++dk) {
      const int from = (k - dk + kHeadings) % kHeadings;
      for (const Move& mv : movesFrom(from)) {
        if (mv.dk != dk) continue;
        const int a = i - mv.di, b = j - mv.dj;
        if (a < 0 || b < 0 || a >= l.nx || b >= l.nz) continue;
        const std::size_t q = l.index(a, b, from);
        if (l.cost[q] <= g) continue;
        const glm::vec2 start = centre(a, b);
        float worst = 1.0f;
        for (const glm::vec2& o : mv.along) worst = std::max(worst, price(start + o));
        if (!std::isfinite(worst)) continue;
        const float ng = g + mv.length * worst;
        if (ng < l.cost[q]) {
          l.cost[q] = ng;
          open.push({ng, static_cast<std::uint32_t>(q)});
        }
      }
    }
  }
  return l;
}

// The lattice toward one goal, with the goal's own point for when the lattice has nothing to say.
struct Route {
  const Chart* chart = nullptr;
  Lattice lattice;
  glm::vec2 goal{0.0f};
  float reach = 4.0f;  // how near the goal's point a boat passing by gets there
  bool stop = false;   // the boat has to stop there (the finish)
  // Distance still to sail from p with the bow (or, astern, the stern) on `heading`.
  float toGo(glm::vec2 p, float heading) const {
    const float v = lattice.sample(p, heading, kInf);
    return std::isfinite(v) ? v : glm::length(p - goal) * 2.0f + 60.0f;
  }
};

// ---------------------------------------------------------------------------------------------------------------
// Looking ahead: a few hundred two-part manoeuvres on the model, each scored by when it gets there, how close
// it passes to obstacles, and how well placed it leaves the boat; a collision rules a manoeuvre out.

struct Task {
  const Hull* hull = nullptr;
  const Chart* chart = nullptr;
  const Route* route = nullptr;  // to the goal
  const Route* after = nullptr;  // from a spot to the next goal, when known
  BoatState start;
  float yawBias = 0.0f;
  bool toDock = false;
  Disc target;                   // the spot, when not docking
  Dock dock;
  float readyIn = 0.0f;          // seconds until a spot may be entered without losing it to the release
  std::vector<Disc> spots;       // every spot still on the water
};

struct Choice {
  Controls controls;
  float cost = kInf;
  bool clear = false;  // no collision foreseen
};

constexpr float kStep = 0.1f;        // seconds per model step
constexpr int kSteps = 32;           // the whole look-ahead
constexpr float kCruise = 12.0f;     // the speed route distances are turned into time with
constexpr float kHardMargin = 0.4f;  // nearer than this to an obstacle counts as a collision
constexpr float kSoftMargin = 2.5f;  // nearer than this costs
constexpr float kEarlyPenalty = 400.0f;
constexpr float kSpotReach = 1.3f;   // how far past the trigger's edge the hull's discs count as in, for a hit
constexpr float kSpotShun = 3.0f;    // and for keeping out of a spot
constexpr float kHeldAtSpot = 7.0f;  // the anchor holds the boat this long after the tap on collect
constexpr float kWaitAfterSpot = 13.3f;  // and the next spot may be entered this long after it

struct Discs {
  glm::vec2 c[3];
};
Discs discsOf(const Hull& h, const BoatState& s) {
  const glm::vec2 f = headingVector(s.heading) * h.discOffset;
  return {{s.p - f, s.p, s.p + f}};
}
float clearanceOf(const Task& t, const Discs& d) {
  float c = kInf;
  for (const glm::vec2& p : d.c) c = std::min(c, t.chart->clearanceAt(p));
  return c - t.hull->discRadius;
}
float reachOf(const Discs& d, glm::vec2 centre) {
  float r = kInf;
  for (const glm::vec2& p : d.c) r = std::min(r, glm::length(p - centre));
  return r;
}

// A slow boat hardly turns (the turning torque grows with the square of the speed): it has to run straight on
// while it gathers way, until it turns on the lattice's arcs at about cruising speed.
float straightRun(float speed) { return std::max(0.0f, (kCruise * kCruise - speed * speed) / 5.0f); }

// The way still to sail along `route` for a boat moving at `speed` with its bow (or stern) along `heading`.
// `cornered` grows toward 1 when an obstacle cuts the straight run short: the boat cannot gather the way it
// needs to turn and must stop and back out.
struct Leg {
  float distance = 0.0f;
  float cornered = 0.0f;
};
Leg legToGo(const Route& route, glm::vec2 p, float heading, float speed) {
  const glm::vec2 dir = headingVector(heading);
  const float needed = straightRun(speed);
  float straight = needed;
  Leg leg;
  // Running straight through the goal gets there on the way.
  const glm::vec2 to = route.goal - p;
  const float along = glm::dot(to, dir);
  const bool through = along > 0.0f && along < needed && glm::length(to - dir * along) < route.reach;
  if (route.chart)
    for (float d = 2.0f; d <= (through ? along : needed); d += 2.0f)
      if (route.chart->clearanceAt(p + dir * d) < kBlocked + 0.5f) {
        straight = std::max(0.0f, d - 2.0f);
        leg.cornered = 1.0f - straight / needed;
        break;
      }
  leg.distance = straight + route.toGo(p + dir * straight, heading);
  if (through && leg.cornered == 0.0f) leg.distance = std::min(leg.distance, along + route.toGo(route.goal, heading));
  return leg;
}

// Seconds to run `d` units from speed `u` (>= 0) with full throttle up to cruising speed; with `stop`, braking
// to a standstill at the end. A boat too fast to stop in time overshoots and comes back.
constexpr float kGain = 3.0f;   // units per second squared, ahead or astern at full throttle
constexpr float kBrake = 3.0f;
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

// Seconds from a boat's state to the end of a route: ahead, or astern (stopping first when it has way on the
// other way).
constexpr float kCornered = 25.0f;  // seconds a boat boxed in by an obstacle loses getting out
float secondsToGo(const Route& route, const BoatState& s) {
  const float u = s.forwardSpeed();
  const Leg fore = legToGo(route, s.p, s.heading, std::max(0.0f, u));
  const Leg aft = legToGo(route, s.p, s.heading + glm::pi<float>(), std::max(0.0f, -u));
  const float ahead = secondsAlong(fore.distance, std::max(0.0f, u), route.stop) + std::max(0.0f, -u) / kBrake +
                      kCornered * fore.cornered;
  const float astern = secondsAlong(aft.distance, std::max(0.0f, -u), route.stop) + std::max(0.0f, u) / kBrake +
                       kCornered * aft.cornered;
  return std::min(ahead, astern);
}

// What the leg after a spot adds, in seconds, for a boat that reaches the spot at p on `heading`: the part the
// wait for the release does not cover. The swing while the anchor brakes the boat turns it a little first.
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

// One manoeuvre as it unfolds on the model.
struct Run {
  BoatState s;
  float elapsed = 0.0f;
  float extra = 0.0f;    // proximity to obstacles and spots crossed that should not be
  unsigned shunned = 0;  // spots already charged for
  bool done = false;
  float cost = 0.0f;
};

class Rollout {
 public:
  explicit Rollout(const Task& t) : t_(t) {}

  // Runs up to `n` steps with the controls `c`; stops early when the manoeuvre ends (a hit, a collision).
  void run(Run& r, const Controls& c, int n) const {
    const Hull& h = *t_.hull;
    for (int k = 0; k < n && !r.done; ++k) {
      advance(h, r.s, c, kStep, t_.yawBias);
      r.elapsed += kStep;
      const Discs d = discsOf(h, r.s);
      const float clear = clearanceOf(t_, d);
      if (clear < kHardMargin) return end(r, collision(r.elapsed));
      if (clear < kSoftMargin) r.extra += 0.6f * (kSoftMargin - clear) * (kSoftMargin - clear) * kStep;
      const bool early = r.elapsed < t_.readyIn;
      for (std::size_t i = 0; i < t_.spots.size() && i < 32; ++i) {
        const Disc& spot = t_.spots[i];
        const float reach = reachOf(d, spot.centre);
        const bool isTarget = !t_.toDock && spot.object == t_.target.object;
        if (isTarget && !early && reach < spot.radius + kSpotReach) return end(r, arrive(r));
        if ((r.shunned & (1u << i)) || reach > spot.radius + kSpotShun) continue;
        // Early, a spot is lost to the release. After the quota one only drops the anchor for a moment, and
        // charging for it would stop the boat short of it for good.
        r.shunned |= 1u << i;
        if (early && !t_.toDock) r.extra += kEarlyPenalty;
      }
      if (t_.toDock) {
        const float v = glm::length(r.s.v);
        if (t_.dock.holds(r.s.p) && v < 2.5f)
          return end(r, r.elapsed + r.extra + 0.5f * v);
      }
    }
  }

  // The score of a manoeuvre that has run its course.
  float score(const Run& r) const { return r.done ? r.cost : settle(r); }

 private:
  static float collision(float at) { return 1.0e4f - 100.0f * at; }
  static void end(Run& r, float cost) {
    r.done = true;
    r.cost = cost;
  }

  // The anchor drops on the spot: the boat brakes with the thrust reversed (it must not run onto anything
  // meanwhile), and the leg after it counts as the route's table counts it where the boat got in.
  float arrive(const Run& r) const {
    const Hull& h = *t_.hull;
    BoatState s = r.s;
    s.anchor = true;
    for (int k = 0; k < 30 && glm::length(s.v) > 0.5f; ++k) {
      advance(h, s, stopping(s), kStep, t_.yawBias);
      if (clearanceOf(t_, discsOf(h, s)) < kHardMargin) return collision(r.elapsed + k * kStep);
    }
    return r.elapsed + r.extra + (t_.after ? afterArrival(*t_.after, t_.target.centre, r.s.heading) : 0.0f);
  }

  // Not there yet: the time still to go by the route, and the least the leg after the spot can add.
  float settle(const Run& r) const {
    const float toGo = secondsToGo(*t_.route, r.s);
    return std::max(r.elapsed + toGo, t_.readyIn) + 0.1f * toGo + r.extra;
  }

 public:
  // While the anchor holds: brake with the reversed thrust and turn the bow (or the stern) the way out.
  Controls stopping(const BoatState& s) const {
    Controls c;
    const float u = s.forwardSpeed();
    c.throttle = u > 0.3f ? 1.0f : (u < -0.3f ? -1.0f : 0.0f);
    if (t_.after) c.wheel = wheelToward(*t_.after, s);
    return c;
  }
  // The wheel that turns the boat toward the cheaper way along `route`, ahead or astern.
  static float wheelToward(const Route& route, const BoatState& s) {
    float best = kInf, wheel = 0.0f;
    for (float turn : {-0.4f, 0.0f, 0.4f}) {
      const float h = s.heading + turn;
      const float cost = std::min(route.toGo(s.p, h), route.toGo(s.p, h + glm::pi<float>()));
      if (cost < best - 0.5f || (turn == 0.0f && cost < best + 0.5f)) {
        best = cost;
        wheel = turn == 0.0f ? 0.0f : (turn > 0.0f ? 1.0f : -1.0f);
      }
    }
    return wheel;
  }

 private:
  const Task& t_;
};

// A manoeuvre: the controls for each slice of the look-ahead.
constexpr float kKnot = 0.2f;                                // seconds per slice
constexpr int kKnots = static_cast<int>(kSteps * kStep / kKnot + 0.5f);
constexpr int kStepsPerKnot = kSteps / kKnots;
using Manoeuvre = std::array<Controls, kKnots>;

// A small generator of its own, so the pilot never draws from the game's dice.
struct Dice {
  std::uint32_t state = 0x9E3779B9u;
  float uniform() {  // [0, 1)
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state >> 8) / 16777216.0f;
  }
  int below(int n) { return std::min(n - 1, static_cast<int>(uniform() * static_cast<float>(n))); }
};

float scoreOf(const Rollout& rollout, const Task& t, const Manoeuvre& mv) {
  Run r;
  r.s = t.start;
  for (int k = 0; k < kKnots && !r.done; ++k) rollout.run(r, mv[static_cast<std::size_t>(k)], kStepsPerKnot);
  // A steady hand: a wheel that stays where it is wins when nothing else differs.
  return rollout.score(r) + 0.02f * std::abs(mv[0].wheel - t.start.wheel);
}

// Tries the last best manoeuvre (carried on), steady ones, ones that change once at some moment (to brake late,
// say, or to turn in), and variations of the last best; keeps the cheapest.
Choice plan(const Task& t, Manoeuvre& best, Dice& dice) {
  static const float throttles[] = {1.0f, 0.5f, 0.0f, -0.5f, -1.0f};
  static const float wheels[] = {-1.0f, -0.5f, -0.2f, 0.0f, 0.2f, 0.5f, 1.0f};
  const Rollout rollout(t);
  auto steady = [](float a, float w) {
    Manoeuvre mv;
    mv.fill(Controls{a, w});
    return mv;
  };
  auto anyControls = [&] {
    return Controls{throttles[dice.below(5)], wheels[dice.below(7)]};
  };
  Choice choice;
  Manoeuvre chosen = best;
  auto consider = [&](const Manoeuvre& mv) {
    const float cost = scoreOf(rollout, t, mv);
    if (cost < choice.cost) {
      choice.cost = cost;
      chosen = mv;
    }
  };
  consider(best);
  for (float a : throttles)
    for (float w : wheels) {
      consider(steady(a, w));
      if (std::getenv("AP_DUMP") && (w == 0.0f || std::abs(w) == 1.0f)) {
        Run r;
        r.s = t.start;
        Manoeuvre mv = steady(a, w);
        for (int k = 0; k < kKnots && !r.done; ++k) rollout.run(r, mv[static_cast<std::size_t>(k)], kStepsPerKnot);
        char buf[300];
        std::snprintf(buf, sizeof buf, "  steady %.1f/%.1f cost=%.2f end p=(%.1f,%.1f) hdg=%.0f u=%.1f togo=%.2f extra=%.2f done=%d el=%.1f now=%.2f", a, w,
                      rollout.score(r), r.s.p.x, r.s.p.y, r.s.heading * m::kRadToDeg, r.s.forwardSpeed(), secondsToGo(*t.route, r.s), r.extra, r.done, r.elapsed, secondsToGo(*t.route, t.start));
        engine::log(buf);
      }
    }
  for (int n = 0; n < 48; ++n) {
    Manoeuvre mv = steady(throttles[dice.below(5)], wheels[dice.below(7)]);
    const Controls then = anyControls();
    for (int k = 1 + dice.below(kKnots - 1); k < kKnots; ++k) mv[static_cast<std::size_t>(k)] = then;
    consider(mv);
  }
  const Manoeuvre base = chosen;
  for (int n = 0; n < 24; ++n) {
    Manoeuvre mv = base;
    const Controls then = anyControls();
    const int from = dice.below(kKnots);
    const int to = from + 1 + dice.below(kKnots - from);
    for (int k = from; k < to; ++k) mv[static_cast<std::size_t>(k)] = then;
    consider(mv);
  }
  best = chosen;
  choice.controls = chosen[0];
  choice.clear = choice.cost < 5.0e3f;
  return choice;
}

// The manoeuvre carried on by one slice: the rest moves up, the last slice repeats.
void carryOn(Manoeuvre& mv) {
  for (int k = 0; k + 1 < kKnots; ++k) mv[static_cast<std::size_t>(k)] = mv[static_cast<std::size_t>(k + 1)];
}

// ---------------------------------------------------------------------------------------------------------------
// The hands: a finger on the wheel, the throttle, taps on buttons.

class WheelHand {
 public:
  // Turns the wheel toward `target` degrees by dragging around its centre on the right half, taking a new
  // grip with the other finger when the arm runs out of reach.
  void turnTo(engine::Input& in, SteeringWheel& wheel, float target) {
    engine::RectTransform* rect = wheel.rectT.get();
    if (!rect) return;
    const auto corners = rect->worldCorners();
    const float radius = std::max(40.0f, 0.3f * std::abs(corners[2].x - corners[0].x));
    centre_ = wheel.centerPoint;
    radius_ = radius;
    const float need = target - wheel.wheelAngle;
    if (finger_ < 0) {
      grip(in, need >= 0.0f ? kLow : kHigh, kFingers[next_]);
      return;
    }
    if (std::abs(need) < 0.5f) return;
    const float step = m::clamp(need, -kMaxStep, kMaxStep);
    const float want = angle_ + step;
    if (want >= kLow && want <= kHigh) {
      move(in, want);
      return;
    }
    // Out of reach: the other hand takes hold at the far end while this one lets go.
    const glm::vec2 here = at(angle_);
    in.pointerUp(finger_, here.x, here.y);
    const int other = finger_ == kFingers[0] ? kFingers[1] : kFingers[0];
    grip(in, step > 0.0f ? kLow : kHigh, other);
  }

  void letGo(engine::Input& in) {
    if (finger_ < 0) return;
    const glm::vec2 here = at(angle_);
    in.pointerUp(finger_, here.x, here.y);
    finger_ = -1;
  }
  bool holding() const { return finger_ >= 0; }

 private:
  static constexpr float kLow = 12.0f, kHigh = 168.0f;  // the finger's angle from the top, right half
  static constexpr float kMaxStep = 10.0f;              // degrees per frame
  static constexpr int kFingers[2] = {Autopilot::kWheelFingerA, Autopilot::kWheelFingerB};

  glm::vec2 at(float deg) const {
    return centre_ + radius_ * glm::vec2(std::sin(deg * m::kDegToRad), std::cos(deg * m::kDegToRad));
  }
  void grip(engine::Input& in, float deg, int finger) {
    finger_ = finger;
    next_ = finger == kFingers[0] ? 1 : 0;
    angle_ = deg;
    const glm::vec2 p = at(deg);
    in.pointerDown(finger_, p.x, p.y);
  }
  void move(engine::Input& in, float deg) {
    angle_ = deg;
    const glm::vec2 p = at(deg);
    in.pointerMove(finger_, p.x, p.y);
  }

  int finger_ = -1;
  int next_ = 0;
  float angle_ = 0.0f;
  glm::vec2 centre_{0.0f};
  float radius_ = 100.0f;
};

// ---------------------------------------------------------------------------------------------------------------
// The pilot's memory of the level it plays.

}  // namespace

struct Mind {
  const void* level = nullptr;
  WheelHand hand;
  int tapCooldown = 0;
  Controls controls;
  bool controlsClear = true;
  Manoeuvre manoeuvre{};  // the best one found, from the slice under way
  double sliceStart = -1.0;
  double plannedAt = -1.0;
  Dice dice;

  // The chart, built when the level starts.
  bool charted = false;
  Chart chart;
  Hull hull;
  // Routes to the goal and on from it, kept while the goal and the one after it stay the same.
  const void* routeFor = nullptr;
  const void* afterFor = nullptr;
  Route route;
  Route after;
  engine::Ref<engine::SceneObject> target;
  glm::vec2 lastStop{0.0f};  // where the last haul was, or the start

  double hauledAt = -1.0e9;  // game time of the last tap on collect
  double readyAt = 0.0;      // a spot entered before then is lost to the release
  double anchorTapAt = -1.0e9;

  // For the yaw the model misses (the waves rock the boat and couple into its heading).
  bool seen = false;
  double seenAt = 0.0;
  BoatState seenState;
  float yawBias = 0.0f;
};

namespace {

engine::Input* inputOf(engine::World& w) { return w.services().input; }

bool tap(engine::World& w, Mind& mind, const char* name) {
  if (mind.tapCooldown > 0) return false;
  engine::SceneObject* button = engine::findUiElement(w, name);
  engine::Input* in = inputOf(w);
  if (!button || !in) return false;
  std::optional<glm::vec2> at = engine::uiCentre(*button);
  if (!at) return false;
  in->pointerDown(Autopilot::kTapFinger, at->x, at->y);
  in->pointerUp(Autopilot::kTapFinger, at->x, at->y);
  mind.tapCooldown = 12;  // a person does not tap twice in a fifth of a second
  return true;
}

void throttle(engine::World& w, float value) {
  if (engine::Input* in = inputOf(w)) in->setAxisSource("Vertical", "autopilot", value);
}

BoatState observe(const BoatController& boat) {
  BoatState s;
  const engine::Transform& t = boat.transform();
  s.p = flat(t.position());
  glm::vec2 f = flat(t.forward());
  s.heading = glm::length(f) > 1e-4f ? headingOf(f) : 0.0f;
  if (const engine::RigidBody* rb = boat.rb.get()) {
    s.v = flat(rb->velocity());
    s.yawRate = rb->angularVelocity().y;
    s.linearDrag = rb->linearDrag;
  }
  if (const SteeringWheel* wheel = boat._steerControl.get())
    s.wheel = wheel->maximumSteeringAngle != 0.0f ? wheel->wheelAngle / wheel->maximumSteeringAngle : 0.0f;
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
  Dock d;
  d.centre = flat(end->transform().position());
  if (auto* c = end->getComponent<engine::BoxCollider>()) {
    const engine::ShapeGeometry g = c->worldShape();
    d.half = {g.halfExtents.x, g.halfExtents.z};
    d.centre = flat(end->transform().transformPoint(c->center));
  }
  const glm::vec2 ax = flat(end->transform().right());
  const glm::vec2 az = flat(end->transform().forward());
  if (glm::length(ax) > 1e-3f) d.axisX = glm::normalize(ax);
  if (glm::length(az) > 1e-3f) d.axisZ = glm::normalize(az);
  return d;
}


void chartLevel(engine::World& w, Mind& mind, const BoatController& boat) {
  Chart& chart = mind.chart;
  chart = Chart{};
  float dragFactor = 8.0f;
  bool anyWater = false;
  for (WaterSurface* water : w.findComponents<WaterSurface>()) {
    engine::Collider* c = water->object().getComponent<engine::Collider>();
    if (!c) continue;
    const engine::Bounds b = c->bounds();
    if (!anyWater) {
      chart.waterMin = {b.min.x, b.min.z};
      chart.waterMax = {b.max.x, b.max.z};
      dragFactor = static_cast<float>(water->waterDragFactor);
    } else {
      chart.waterMin = glm::min(chart.waterMin, glm::vec2(b.min.x, b.min.z));
      chart.waterMax = glm::max(chart.waterMax, glm::vec2(b.max.x, b.max.z));
    }
    anyWater = true;
  }
  mind.hull = hullOf(boat, dragFactor);
  glm::vec2 lo = flat(boat.transform().position()), hi = lo;
  auto include = [&](glm::vec2 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  };
  for (const Disc& d : spotsOf(w)) include(d.centre);
  if (auto dock = dockOf(w)) include(dock->centre);
  for (engine::SceneObject* o : w.findAllWithTag("Obstacle")) {
    for (engine::Collider* c : o->getComponentsInChildren<engine::Collider>()) {
      if (auto s = shapeOf(*c)) {
        chart.obstacles.push_back(*s);
        chart.owners.emplace_back(o);
        chart.chartedAt.push_back(flat(o->transform().position()));
        include(s->centre);
      }
    }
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
  mind.routeFor = mind.afterFor = nullptr;
}

// Obstacles that move (traffic) leave the chart and are watched one by one.
void watchMovers(Mind& mind) {
  Chart& chart = mind.chart;
  bool changed = false;
  for (std::size_t i = 0; i < chart.obstacles.size();) {
    engine::SceneObject* o = chart.owners[i].get();
    if (o && glm::length(flat(o->transform().position()) - chart.chartedAt[i]) < 0.5f) {
      ++i;
      continue;
    }
    if (o) chart.movingOwners.emplace_back(o);
    chart.obstacles.erase(chart.obstacles.begin() + static_cast<long>(i));
    chart.owners.erase(chart.owners.begin() + static_cast<long>(i));
    chart.chartedAt.erase(chart.chartedAt.begin() + static_cast<long>(i));
    changed = true;
  }
  if (changed) {
    const glm::vec2 lo = chart.clearance.origin;
    const glm::vec2 hi = lo + glm::vec2(chart.clearance.nx - 1, chart.clearance.nz - 1) * chart.clearance.cell;
    buildClearance(chart, lo, hi);
    mind.routeFor = mind.afterFor = nullptr;
  }
  chart.moving.clear();
  std::vector<engine::Ref<engine::SceneObject>> alive;
  for (auto& ref : chart.movingOwners) {
    engine::SceneObject* o = ref.get();
    if (!o || !o->activeInHierarchy()) continue;
    for (engine::Collider* c : o->getComponentsInChildren<engine::Collider>())
      if (auto s = shapeOf(*c)) chart.moving.push_back(*s);
    alive.push_back(ref);
  }
  chart.movingOwners = std::move(alive);
}

// The spot nearest to `from` among `spots`, leaving out `except`.
const Disc* nearest(const std::vector<Disc>& spots, glm::vec2 from, const engine::SceneObject* except) {
  const Disc* best = nullptr;
  float bestDistance = kInf;
  for (const Disc& d : spots) {
    if (d.object.get() == except) continue;
    const float dist = glm::length(d.centre - from);
    if (dist < bestDistance) {
      best = &d;
      bestDistance = dist;
    }
  }
  return best;
}

// To a spot, keeping out of the others. Arriving on a heading costs what the leg after the spot then adds beyond
// the wait for the release; the swing while the anchor brakes the boat turns it a little on the way.
Route routeToSpot(const Chart& chart, const Disc& goal, const std::vector<Disc>& spots, const Route* after,
                  glm::vec2 from) {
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
      others, {from});
  return r;
}

// To the berth; a spot crossed on the way after the quota costs a moment only.
Route routeToDock(const Chart& chart, const Dock& dock, glm::vec2 from) {
  Route r;
  r.chart = &chart;
  r.goal = dock.centre;
  r.reach = std::min(dock.half.x, dock.half.y) - Dock::kInset;
  r.stop = true;
  r.lattice = buildLattice(
      chart, [&](glm::vec2 p) { return dock.holds(p); },
      [&](glm::vec2, float heading) {
        // Into the berth along its length (either way), as a person brings a boat alongside.
        return std::abs(glm::dot(headingVector(heading), dock.axisZ)) > 0.85f ? 0.0f : 40.0f;
      },
      {}, {from});
  return r;
}

void updateYawBias(engine::World& w, Mind& mind, const BoatState& now) {
  const double t = w.clock().preciseTime();
  if (mind.seen) {
    const float dt = static_cast<float>(t - mind.seenAt);
    if (dt > 1e-4f && dt < 0.2f) {
      BoatState predicted = mind.seenState;
      predicted.wheel = now.wheel;  // the wheel as it was turned meanwhile
      advance(mind.hull, predicted, Controls{0.0f, now.wheel}, dt, 0.0f);
      const float missed = (now.yawRate - predicted.yawRate) / dt;
      const float k = std::min(1.0f, dt / 0.6f);
      mind.yawBias += (m::clamp(missed, -3.0f, 3.0f) - mind.yawBias) * k;
    }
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
  SteeringWheel* wheel = boat ? boat->_steerControl.get() : nullptr;
  if (!on || !level || !boat || !fishing || !game || !in || !boat->object().activeInHierarchy()) {
    if (mind.level) {
      letGo();
      *mind_ = Mind{};
    }
    state_ = "idle";
    return;
  }
  if (mind.level != level) {  // a new level (or a retry): start over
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
  // Paused: the hands stay where they are.
  if (w.clock().timeScale() <= 0.0f) return;
  if (!mind.charted) chartLevel(w, mind, *boat);
  watchMovers(mind);

  const double now = w.clock().preciseTime();
  const BoatState seen = observe(*boat);
  updateYawBias(w, mind, seen);
  const float speed = glm::length(seen.v);
  InGameUI* ui = InGameUI::instance.get();
  const bool collectShown = ui && ui->CollectFish_Btn && ui->CollectFish_Btn->activeInHierarchy();
  const int left = level->TargetFishCollection - fishing->TotalFishCollection;
  const bool quotaMet = left <= 0;
  const std::vector<Disc> spots = spotsOf(w);
  const std::optional<Dock> dock = dockOf(w);

  // The goal: the spot being sailed for (kept until it is gone), or the finish once the quota is on board;
  // and where the boat goes from that spot: the finish when any catch will do, else the spot nearest to it.
  if (!quotaMet && (!mind.target || mind.target->destroyQueued())) {
    const Disc* next = nearest(spots, mind.lastStop, nullptr);
    mind.target = next ? next->object : engine::Ref<engine::SceneObject>{};
  }
  engine::SceneObject* target = quotaMet ? nullptr : mind.target.get();
  const Disc* targetDisc = nullptr;
  for (const Disc& d : spots)
    if (d.object.get() == target) targetDisc = &d;
  const Disc* nextDisc = targetDisc && left > 2 ? nearest(spots, targetDisc->centre, target) : nullptr;
  const void* dockKey = &mind.chart;
  const void* goalKey = targetDisc ? static_cast<const void*>(target) : (quotaMet && dock ? dockKey : nullptr);
  const void* afterKey = !targetDisc ? nullptr
                         : nextDisc  ? static_cast<const void*>(nextDisc->object.get())
                         : dock      ? dockKey
                                     : nullptr;
  if (goalKey && (mind.routeFor != goalKey || mind.afterFor != afterKey)) {
    if (!targetDisc) {
      mind.route = routeToDock(mind.chart, *dock, seen.p);
    } else {
      if (afterKey != mind.afterFor || afterKey == nullptr)
        mind.after = !afterKey  ? Route{}
                     : nextDisc ? routeToSpot(mind.chart, *nextDisc, spots, nullptr, targetDisc->centre)
                                : routeToDock(mind.chart, *dock, targetDisc->centre);
      mind.route = routeToSpot(mind.chart, *targetDisc, spots, afterKey ? &mind.after : nullptr, seen.p);
    }
    mind.routeFor = goalKey;
    mind.afterFor = afterKey;
    if (std::getenv("AP_LAT")) {
      for (int q = 0; q <= 16; ++q) {
        glm::vec2 pp = mind.route.goal + glm::vec2(0.0f, -32.0f + 2.0f * q);
        float hh = 0.0f;
        char buf[200];
        std::snprintf(buf, sizeof buf, "LAT p=(%.1f,%.1f) h=%.0f L=%.1f Lrev=%.1f after=%.1f", pp.x, pp.y, hh * m::kRadToDeg,
                      mind.route.toGo(pp, hh), mind.route.toGo(pp, hh + glm::pi<float>()),
                      afterKey ? mind.after.toGo(pp, hh) : -1.0f);
        engine::log(buf);
      }
    }
  }

  Task task;
  task.hull = &mind.hull;
  task.chart = &mind.chart;
  task.start = seen;
  task.yawBias = mind.yawBias;
  task.spots = spots;

  // On a spot with the net ready: haul.
  if (collectShown && !fishing->CollectBtnPressed && !quotaMet) {
    if (tap(w, mind, "CollectFish_Btn")) {
      mind.hauledAt = now;
      mind.readyAt = now + kWaitAfterSpot;
      mind.lastStop = targetDisc ? targetDisc->centre : seen.p;
    }
  }
  // Hauling, or held by the anchor until the release: brake with the reversed thrust and swing the bow (or the
  // stern) round toward the way out while there is still way on.
  if (fishing->CollectBtnPressed || (seen.anchor && now - mind.hauledAt < kHeldAtSpot + 0.5) ||
      (collectShown && !quotaMet)) {
    state_ = "hauling";
    task.route = mind.routeFor ? &mind.route : nullptr;
    // The spot just hauled is gone: the way out is the route to the new goal.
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
  // An anchor down with nothing to haul (a spot crossed after the quota, or lost to the release): raise it.
  if (seen.anchor && !berthed && now - mind.anchorTapAt > 1.0) {
    if (tap(w, mind, "AnchorUp")) mind.anchorTapAt = now;
  }
  task.start.anchor = false;

  if (quotaMet) {
    if (!dock) {
      throttle(w, 0.0f);
      mind.hand.letGo(*in);
      state_ = "no finish";
      return;
    }
    if (berthed) {
      // In the berth: brake to a stop and let the anchor hold it there.
      state_ = "docking";
      const float u = seen.forwardSpeed();
      const float brake = u > 0.2f ? 1.0f : (u < -0.2f ? -1.0f : 0.0f);
      throttle(w, seen.anchor ? brake : -brake);
      if (!seen.anchor && speed < 1.5f && now - mind.anchorTapAt > 1.0 && tap(w, mind, "AnchorDown"))
        mind.anchorTapAt = now;
      mind.hand.letGo(*in);
      return;
    }
    state_ = "to the finish";
    task.toDock = true;
    task.dock = *dock;
  } else {
    if (!targetDisc) {
      // No spot left and the quota not met: nothing a player could do but wait for the clock.
      throttle(w, 0.0f);
      mind.hand.letGo(*in);
      state_ = "out of spots";
      return;
    }
    state_ = now < mind.readyAt ? "waiting for the release" : "to a spot";
    task.target = *targetDisc;
    task.readyIn = static_cast<float>(mind.readyAt - now);
    if (afterKey) task.after = &mind.after;
  }
  task.route = &mind.route;

  // Looks again ten times a second; the manoeuvre moves up a slice as the slices pass.
  while (mind.sliceStart >= 0.0 && now - mind.sliceStart >= kKnot) {
    carryOn(mind.manoeuvre);
    mind.sliceStart += kKnot;
  }
  if (mind.sliceStart < 0.0) mind.sliceStart = now;
  if (now - mind.plannedAt >= 0.099) {
    const Choice c = plan(task, mind.manoeuvre, mind.dice);
    mind.controls = c.controls;
    mind.controlsClear = c.clear;
    mind.plannedAt = now;
    mind.sliceStart = now;
  }
  if (std::getenv("AP_DEBUG") && w.clock().frameCount() % 15 == 0) {
    char buf[300];
    std::snprintf(buf, sizeof buf, "AP %s p=(%.1f,%.1f) v=%.1f u=%.1f hdg=%.0f yr=%.1f bias=%.2f wheel=%.2f goal=(%.1f,%.1f) L=%.1f ready=%.1f thr=%.1f w=%.1f clear=%d",
                  state_.c_str(), seen.p.x, seen.p.y, speed, seen.forwardSpeed(), seen.heading * m::kRadToDeg,
                  seen.yawRate * m::kRadToDeg, mind.yawBias, seen.wheel, mind.route.goal.x, mind.route.goal.y,
                  mind.route.toGo(seen.p, seen.heading), task.readyIn, mind.controls.throttle, mind.controls.wheel,
                  mind.controlsClear);
    engine::log(buf);
  }
  throttle(w, mind.controls.throttle);
  if (wheel) mind.hand.turnTo(*in, *wheel, mind.controls.wheel * wheel->maximumSteeringAngle);
}

}  // namespace trawler::app
