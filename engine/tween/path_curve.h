#pragma once
// A path through points: straight segments or a smooth curve (uniform Catmull-Rom) through every point, open
// or closed (a last segment back to the first point), measured by arc length so that tweens along it move at
// an even pace. A position on the path is a parameter p in [0, segmentCount()]: waypoint i is at p = i
// exactly.
#include <cstddef>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/block_pool.h"

namespace engine {

// A mover makes a path for every pass it plays: its points come from the pool.
using PathPoints = std::vector<glm::vec3, pool::Allocator<glm::vec3>>;

enum class PathShape { Linear, Curved };

class PathCurve {
 public:
  PathCurve() = default;
  // Needs at least 2 points; with fewer the path is empty (length 0, no segments).
  PathCurve(PathPoints points, PathShape shape, bool closed);

  const PathPoints& points() const { return points_; }
  bool closed() const { return closed_; }
  std::size_t segmentCount() const;
  float length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }

  // Exact on the points at whole parameters; clamped to the path.
  glm::vec3 pointAt(float param) const;
  // Arc length from the start to a parameter, and back.
  float distanceAt(float param) const;
  float paramAt(float distance) const;

 private:
  glm::vec3 point(std::ptrdiff_t i) const;  // control point i, extended past the ends of an open path

  PathPoints points_;
  PathShape shape_ = PathShape::Linear;
  bool closed_ = false;
  int samples_ = 1;                                        // per segment
  std::vector<float, pool::Allocator<float>> cumulative_;  // arc length at parameter k / samples_
};

}  // namespace engine
