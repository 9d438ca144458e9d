#pragma once
// How far a boat has to sail from a place and a heading to a goal, ahead on arcs it turns at about cruising
// speed, around the obstacles: places on a 2-unit grid times sixteen headings, filled backwards from the
// goal. A boat going astern sails the same arcs with its stern as the bow, so the table answers for it turned
// round.
#include <cmath>
#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

#include "app/autopilot/chart.h"
#include "app/autopilot/plane.h"

namespace trawler::app::pilot {

inline constexpr int kHeadings = 16;
inline constexpr float kLatticeCell = 2.0f;
inline constexpr float kArc = 8.0f;  // a move's length; a turning move turns one heading step on it
inline constexpr float kHeadingStep = 2.0f * kPi / kHeadings;
inline constexpr float kTurnRadius = kArc / kHeadingStep;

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

// To a spot, keeping out of the others; arriving on a heading costs what the leg after it then adds.
Route routeToSpot(const Chart& chart, const Disc& goal, const std::vector<Disc>& spots, const Route* after);

// Into the berth along its length (either way), as a person brings a boat alongside; a spot crossed on the
// way after the quota costs a moment only, so none is avoided.
Route routeToDock(const Chart& chart, const Dock& dock);

}  // namespace trawler::app::pilot
