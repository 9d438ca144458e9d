// Charting: obstacles taken from their colliders, and the clearance grid drawn from them.
#include "app/autopilot/chart.h"

#include <algorithm>
#include <cmath>

#include "app/autopilot/plane.h"
#include "engine/core/transform.h"

namespace trawler::app::pilot {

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

}  // namespace trawler::app::pilot
