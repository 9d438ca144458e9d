/*
 * Stores a light's intensity and range, checking first, so a refused value leaves the old one in
 * place.
 */
#include "engine/render/light.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

void Light::setIntensity(float intensity) {
  // NaN fails the comparison and isfinite stops infinity; zero passes.
  if (!(intensity >= 0.0f) || !std::isfinite(intensity))
    throw std::invalid_argument("Light: intensity " + std::to_string(intensity) + " must not be negative");
  intensity_ = intensity;
}

void Light::setRange(float range) {
  if (!(range > 0.0f) || !std::isfinite(range))
    throw std::invalid_argument("Light: range " + std::to_string(range) + " must be positive");
  range_ = range;
}

}  // namespace engine
