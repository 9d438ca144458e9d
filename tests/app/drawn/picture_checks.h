#pragma once
// What a drawn frame must show, checked on its pixels: boxes are in screen pixels with the origin at the
// bottom left (as the engine's screen space), converted to picture rows here.
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/gl/rgba_image.h"

namespace trawler::drawn {

struct Box {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  bool empty() const { return max.x <= min.x || max.y <= min.y; }
  Box shrunk(float fraction) const;  // keeps the centre, scales the size by 1 - fraction
};

class Picture {
 public:
  explicit Picture(engine::gl::RgbaImage image) : image_(std::move(image)) {}
  int width() const { return image_.width; }
  int height() const { return image_.height; }
  // Screen point (bottom-left origin) to colour, 0..1.
  glm::vec3 at(int x, int y) const;
  // Every pixel of the box inside the picture, minus those inside any box of `exclude`.
  std::vector<glm::vec3> pixels(const Box& box, const std::vector<Box>& exclude = {}) const;
  // The spread of luminance over the whole picture, and the number of distinct colours (for "not blank").
  float luminanceSpread() const;
  std::size_t distinctColours() const;

 private:
  engine::gl::RgbaImage image_;
};

glm::vec3 median(std::vector<glm::vec3> colours);
// Share of colours within `tolerance` (per channel, 0..1) of `target`.
float shareNear(const std::vector<glm::vec3>& colours, glm::vec3 target, float tolerance);
// Share of colours farther than `distance` (Euclidean, 0..1 per channel) from `reference`.
float shareFar(const std::vector<glm::vec3>& colours, glm::vec3 reference, float distance);
float luminance(glm::vec3 colour);
// Blue-green water: blue clearly above red, and not grey.
bool looksLikeWater(glm::vec3 colour);

}  // namespace trawler::drawn
