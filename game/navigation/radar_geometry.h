#pragma once
// Where a tracked object lands on the radar, as pure arithmetic on the boat's and the object's world poses.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace trawler {

struct RadarSettings {
  float radarRadius = 20.0f;          // world distance drawn on the rim
  float markerCull = 1.5f;            // normalized distance beyond which a marker is hidden
  float stickyMarkerPosition = 1.0f;  // normalized distance at which out-of-range markers stick to the rim
  bool markerCompassing = true;       // heading-up; false: north-up
  float northModifier = 0.0f;         // degrees added to every bearing
};

struct RadarPlacement {
  enum class Band {
    Inside,  // n <= stickyMarkerPosition: drawn where it is, scale untouched
    Rim,     // between the rim and the cull distance: pinned to the rim, scale reset to 1
    Edge,    // n exactly at markerCull: drawn where it is, scale untouched
    Culled,  // beyond markerCull: hidden (scale 0) and not moved
  };
  Band band = Band::Inside;
  float bearing = 0.0f;      // degrees, 0 along +z, 90 along +x
  float screenAngle = 0.0f;  // degrees, measured as the radar draws it
  float distance = 0.0f;     // normalized distance n after the range rule
  // Offset of the marker from the radar's centre as fractions of the panel's width and height.
  glm::vec2 offset{0.0f};
};

// `boatYaw` is the boat's heading in degrees (its rotation about the world up axis).
RadarPlacement placeOnRadar(const glm::vec3& boat, float boatYaw, const glm::vec3& object,
                            const RadarSettings& settings);

}  // namespace trawler
