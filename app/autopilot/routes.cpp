// The route tables: the moves a boat sails between lattice places, the fill from the goal, and the two kinds
// of goal.
#include "app/autopilot/routes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/autopilot/haul.h"
#include "app/autopilot/time_to_go.h"

namespace trawler::app::pilot {
namespace {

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

}  // namespace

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

}  // namespace trawler::app::pilot
