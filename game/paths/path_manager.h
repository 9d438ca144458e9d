#pragma once
// A path: a scene object whose PathManager holds its waypoints, in travel order. The movers read `waypoints`;
// the colours, sizes and `points` describe how a scene editor draws the path (the game draws nothing).
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace trawler {

class PathManager : public engine::ComponentOf<PathManager> {
 public:
  std::vector<engine::Ref<engine::Transform>> waypoints;
  bool drawStraight = true;
  bool drawCurved = true;
  glm::vec4 color1{1.0f, 0.0f, 1.0f, 0.5f};                      // start and end markers
  glm::vec4 color2{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 0.5f};  // the other markers
  glm::vec4 color3{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 0.5f};  // the curve
  float radius = 0.4f;
  glm::vec3 size{0.7f, 0.7f, 0.7f};
  std::vector<glm::vec3> points;  // control points of the drawn curve

  // The point at t in [0, 1] (clamped) of the Catmull-Rom curve through `points`, which needs at least 4 of
  // them (with fewer: logged, and the first point, or the origin, is returned).
  glm::vec3 GetPoint(float t) const;

  // `points` for drawing: the waypoints' positions with the first and the last repeated at the ends, so that
  // GetPoint(0) and GetPoint(1) are the first and the last waypoint. Destroyed waypoints are skipped.
  void RebuildPoints();
  // The polyline an editor draws for the curve: GetPoint at 10 × (n + 2) + 1 even steps over [0, 1], after
  // RebuildPoints; empty for fewer than 2 waypoints.
  std::vector<glm::vec3> CurveSamples();
};

}  // namespace trawler
