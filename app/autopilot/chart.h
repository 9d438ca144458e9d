#pragma once
// The sea as the pilot sees it: obstacles as discs and turned boxes, the water's edge, spots and the finish.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"

namespace trawler::app::pilot {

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

std::optional<Shape> shapeOf(engine::Collider& c);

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

inline constexpr float kBlocked = 2.8f;  // no route passes nearer an obstacle than this
inline constexpr float kRoomy = 9.0f;    // lanes nearer than this cost more

void buildClearance(Chart& chart, glm::vec2 lo, glm::vec2 hi);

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

}  // namespace trawler::app::pilot
