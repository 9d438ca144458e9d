#pragma once
// Scene-wide look: ambient light, fog and sky. A scene sets it by carrying a SceneRenderSettings component
// (the first live one in creation order wins), so it goes with its scene; a scene without one gets the
// defaults below.
#include <glm/glm.hpp>

#include "engine/core/scene_object.h"

namespace engine {

struct RenderSettings {
  glm::vec3 ambientColor{0.38f, 0.42f, 0.48f};
  bool fog = false;
  glm::vec3 fogColor{0.70f, 0.78f, 0.85f};
  float fogDensity = 0.01f;  // exponential-squared fog, per world unit
  glm::vec3 skyTopColor{0.22f, 0.45f, 0.78f};
  glm::vec3 skyHorizonColor{0.72f, 0.83f, 0.92f};
  glm::vec3 skyGroundColor{0.10f, 0.22f, 0.30f};  // below the horizon (seen under the water's edge)
};

class SceneRenderSettings : public ComponentOf<SceneRenderSettings> {
 public:
  SceneRenderSettings() = default;
  explicit SceneRenderSettings(const RenderSettings& s) : settings(s) {}
  RenderSettings settings;
};

}  // namespace engine
