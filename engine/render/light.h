#pragma once
// A light source. A directional light shines along its object's +z from infinitely far away (the sun); a
// point light shines from its object's position and fades to nothing at its range.
#include <glm/glm.hpp>

#include "engine/core/scene_object.h"

namespace engine {

enum class LightType { Directional, Point };

class Light : public ComponentOf<Light> {
 public:
  LightType type() const { return type_; }
  void setType(LightType type) { type_ = type; }
  // Linear RGB; multiplied by the intensity.
  const glm::vec3& color() const { return color_; }
  void setColor(const glm::vec3& rgb) { color_ = rgb; }
  float intensity() const { return intensity_; }
  // Not negative; throws std::invalid_argument otherwise.
  void setIntensity(float intensity);
  float range() const { return range_; }
  // Positive; throws std::invalid_argument otherwise.
  void setRange(float range);
  bool castShadows() const { return castShadows_; }
  void setCastShadows(bool on) { castShadows_ = on; }

 private:
  LightType type_ = LightType::Directional;
  glm::vec3 color_{1.0f, 0.96f, 0.88f};
  float intensity_ = 1.0f;
  float range_ = 10.0f;
  bool castShadows_ = false;
};

}  // namespace engine
