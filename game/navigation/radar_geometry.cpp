#include "game/navigation/radar_geometry.h"

#include <cmath>

#include "engine/math/math.h"

namespace trawler {

RadarPlacement placeOnRadar(const glm::vec3& boat, float boatYaw, const glm::vec3& object,
                            const RadarSettings& settings) {
  RadarPlacement p;
  const glm::vec3 d = object - boat;
  p.bearing = std::atan2(d.x, d.z) * engine::math::kRadToDeg;
  // The −270 puts bearing 0 at the top of the panel once the x offset below is negated.
  p.screenAngle = p.bearing - 270.0f + settings.northModifier;
  if (settings.markerCompassing) p.screenAngle -= boatYaw;

  float n = std::hypot(d.x, d.z) / settings.radarRadius;
  // The comparisons are ordered so that a distance that is not a number ends up hidden.
  if (n <= settings.stickyMarkerPosition) {
    p.band = RadarPlacement::Band::Inside;
  } else if (n < settings.markerCull) {
    p.band = RadarPlacement::Band::Rim;
    n = settings.stickyMarkerPosition;
  } else if (n == settings.markerCull) {
    p.band = RadarPlacement::Band::Edge;
  } else {
    p.band = RadarPlacement::Band::Culled;
  }
  p.distance = n;
  if (p.band != RadarPlacement::Band::Culled) {
    const float a = p.screenAngle * engine::math::kDegToRad;
    p.offset = {-0.5f * n * std::cos(a), 0.5f * n * std::sin(a)};
  }
  return p;
}

}  // namespace trawler
