/*
 * Stores a 0..1 colour as bytes: clamped, then rounded to nearest, so 0.5 becomes 128.
 */
#include "engine/render/gl/rgba_image.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {

void RgbaImage::set(int x, int y, const glm::vec4& c) {
  std::uint8_t* p = at(x, y);
  for (int i = 0; i < 4; ++i)
    p[i] = static_cast<std::uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
}

}  // namespace engine::gl
