/*
 * Evaluates and samples the Catmull-Rom curve that an editor draws along a path. CurveSamples
 * first rebuilds `points` from the waypoints and then runs GetPoint over them. GetPoint alone
 * reads `points` as they stand, so after a waypoint moves it follows the old curve until
 * RebuildPoints runs.
 */
#include "game/paths/path_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace trawler {

glm::vec3 PathManager::GetPoint(float t) const {
  const std::size_t n = points.size();
  if (n < 4) {
    engine::log("PathManager.GetPoint on " + object().name() + " needs at least 4 control points, it has " +
                std::to_string(n));
    return n > 0 ? points[0] : glm::vec3(0.0f);
  }
  // Clamp lets NaN through, and converting NaN to int below is undefined, so non-finite input
  // becomes 0.
  t = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
  const int sections = static_cast<int>(n) - 3;
  // With 6 points there are 3 sections: t = 0.5 gives 1.5, so i = 1 and u = 0.5. At t = 1 the
  // floor is 3; the min holds i at 2, so u = 1 and i + 3 is still the last index.
  const int i =
      std::min(static_cast<int>(std::floor(t * static_cast<float>(sections))), static_cast<int>(n) - 4);
  const float u = t * static_cast<float>(sections) - static_cast<float>(i);
  const glm::vec3& a = points[static_cast<std::size_t>(i)];
  const glm::vec3& b = points[static_cast<std::size_t>(i) + 1];
  const glm::vec3& c = points[static_cast<std::size_t>(i) + 2];
  const glm::vec3& d = points[static_cast<std::size_t>(i) + 3];
  return 0.5f * ((-a + 3.0f * b - 3.0f * c + d) * (u * u * u) +
                 (2.0f * a - 5.0f * b + 4.0f * c - d) * (u * u) + (-a + c) * u + 2.0f * b);
}

void PathManager::RebuildPoints() {
  points.clear();
  for (const auto& w : waypoints)
    if (w) points.push_back(w->position());
  if (points.empty()) return;
  // One waypoint becomes 3 points, still too few for GetPoint; two become 4, a single section.
  points.insert(points.begin(), points.front());
  points.push_back(points.back());
}

std::vector<glm::vec3> PathManager::CurveSamples() {
  RebuildPoints();
  std::vector<glm::vec3> samples;
  if (points.size() < 4) return samples;  // fewer than 2 waypoints: nothing to draw
  const std::size_t steps = 10 * points.size();
  samples.reserve(steps + 1);
  for (std::size_t k = 0; k <= steps; ++k)
    samples.push_back(GetPoint(static_cast<float>(k) / static_cast<float>(steps)));
  return samples;
}

}  // namespace trawler
