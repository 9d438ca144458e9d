#pragma once
// An 8-bit RGBA picture in memory, top row first: what the sprite and texture generators make, what a
// screenshot holds and what the PNG reader and writer exchange.
#include <cstdint>
#include <glm/vec4.hpp>
#include <vector>

namespace engine::gl {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width × height × 4, row by row from the top

  RgbaImage() = default;
  RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}

  bool empty() const { return width <= 0 || height <= 0; }
  std::uint8_t* at(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* at(int x, int y) const {
    return &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
  }
  // 0..1 per channel.
  glm::vec4 colour(int x, int y) const {
    const std::uint8_t* p = at(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  }
  void set(int x, int y, const glm::vec4& c);
};

}  // namespace engine::gl
