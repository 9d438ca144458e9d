#include "engine/tween/path_curve.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine {
namespace {
// Enough for the arc length of a Catmull-Rom segment to be within a fraction of a percent.
constexpr int kCurveSamples = 32;
}  // namespace

PathCurve::PathCurve(PathPoints points, PathShape shape, bool closed)
    : points_(std::move(points)), shape_(shape), closed_(closed) {
  if (points_.size() < 2) return;
  samples_ = shape_ == PathShape::Curved ? kCurveSamples : 1;
  const std::size_t n = segmentCount() * static_cast<std::size_t>(samples_);
  cumulative_.reserve(n + 1);
  cumulative_.push_back(0.0f);
  glm::vec3 prev = pointAt(0.0f);
  for (std::size_t k = 1; k <= n; ++k) {
    const glm::vec3 p = pointAt(static_cast<float>(k) / static_cast<float>(samples_));
    cumulative_.push_back(cumulative_.back() + glm::length(p - prev));
    prev = p;
  }
}

std::size_t PathCurve::segmentCount() const {
  if (points_.size() < 2) return 0;
  return closed_ ? points_.size() : points_.size() - 1;
}

glm::vec3 PathCurve::point(std::ptrdiff_t i) const {
  const auto n = static_cast<std::ptrdiff_t>(points_.size());
  if (closed_) {
    // i is at most a segment away from [0, n): cheaper than a modulo on this hot path.
    while (i < 0) i += n;
    while (i >= n) i -= n;
    return points_[static_cast<std::size_t>(i)];
  }
  // An open path's ends continue straight, so the curve leaves the first point and reaches the last one
  // heading along the end segments.
  if (i < 0) return 2.0f * points_[0] - points_[1];
  if (i >= n)
    return 2.0f * points_[static_cast<std::size_t>(n - 1)] - points_[static_cast<std::size_t>(n - 2)];
  return points_[static_cast<std::size_t>(i)];
}

glm::vec3 PathCurve::pointAt(float param) const {
  const std::size_t segments = segmentCount();
  if (segments == 0) return points_.empty() ? glm::vec3(0.0f) : points_[0];
  param = std::clamp(param, 0.0f, static_cast<float>(segments));
  const auto seg = std::min(static_cast<std::size_t>(param), segments - 1);
  const float t = param - static_cast<float>(seg);
  const auto i = static_cast<std::ptrdiff_t>(seg);
  if (t <= 0.0f) return point(i);
  if (t >= 1.0f) return point(i + 1);
  const glm::vec3 p1 = point(i);
  const glm::vec3 p2 = point(i + 1);
  if (shape_ == PathShape::Linear) return p1 + (p2 - p1) * t;
  const glm::vec3 p0 = point(i - 1);
  const glm::vec3 p3 = point(i + 2);
  const float t2 = t * t;
  const float t3 = t2 * t;
  return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

float PathCurve::distanceAt(float param) const {
  if (cumulative_.empty()) return 0.0f;
  const float s = std::clamp(param, 0.0f, static_cast<float>(segmentCount())) * static_cast<float>(samples_);
  const auto k = std::min(static_cast<std::size_t>(s), cumulative_.size() - 2);
  const float frac = s - static_cast<float>(k);
  return cumulative_[k] + (cumulative_[k + 1] - cumulative_[k]) * frac;
}

float PathCurve::paramAt(float distance) const {
  if (cumulative_.empty()) return 0.0f;
  distance = std::clamp(distance, 0.0f, length());
  // The last sample at or before the distance.
  auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
  auto k = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, (it - cumulative_.begin()) - 1));
  k = std::min(k, cumulative_.size() - 2);
  const float span = cumulative_[k + 1] - cumulative_[k];
  const float frac = span > 0.0f ? (distance - cumulative_[k]) / span : 0.0f;
  return (static_cast<float>(k) + std::clamp(frac, 0.0f, 1.0f)) / static_cast<float>(samples_);
}

}  // namespace engine
