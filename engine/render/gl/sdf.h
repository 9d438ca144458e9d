#pragma once
// Signed distances of 2D shapes (negative inside), and a painter that fills them antialiased into an RGBA
// picture: the sprite and texture generators draw with these. Units: the painter maps the picture's shorter
// side to −1..1 with y up, so shapes are described independently of the picture's size.
#include <functional>
#include <glm/glm.hpp>
#include <span>

#include "engine/render/gl/rgba_image.h"

namespace engine::gl::sdf {

float circle(glm::vec2 p, glm::vec2 centre, float radius);
// A box of half size `half` with corners rounded by `radius`.
float roundedBox(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius);
// A line from a to b, `radius` thick on either side (a capsule).
float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius);
// A convex or concave polygon, points in order.
float polygon(glm::vec2 p, std::span<const glm::vec2> points);
float triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c);
// A ring around a circle of `radius`, `halfWidth` to either side.
float ring(glm::vec2 p, glm::vec2 centre, float radius, float halfWidth);
// The part of a ring between two angles (degrees, counter-clockwise from +x).
float arc(glm::vec2 p, glm::vec2 centre, float radius, float halfWidth, float fromDeg, float toDeg);
float ellipse(glm::vec2 p, glm::vec2 centre, glm::vec2 radii);
// A star of n points between an inner and an outer radius, the first point straight up.
float star(glm::vec2 p, glm::vec2 centre, int points, float outer, float inner);

inline float unite(float a, float b) {
  return glm::min(a, b);
}
inline float subtract(float a, float b) {
  return glm::max(a, -b);
}
inline float intersect(float a, float b) {
  return glm::max(a, b);
}

class Painter {
 public:
  explicit Painter(RgbaImage& image);
  // Distance to picture units, and back.
  float pixel() const { return pixel_; }
  // Paints `colour` over the picture where the shape is, antialiased over about one pixel. `softness` widens
  // the edge (in shape units) for glows and shadows.
  void fill(const std::function<float(glm::vec2)>& shape, const glm::vec4& colour, float softness = 0.0f);
  // The same with a colour that varies over the picture.
  void fillShaded(const std::function<float(glm::vec2)>& shape,
                  const std::function<glm::vec4(glm::vec2)>& colour, float softness = 0.0f);
  // Clears the shape's area to transparent (holes such as a keyhole or an eye).
  void cut(const std::function<float(glm::vec2)>& shape);
  glm::vec2 point(int x, int y) const;
  // Half the picture's extent in shape units along x and y (1 along the shorter side).
  glm::vec2 extent() const { return extent_; }

 private:
  RgbaImage& image_;
  float pixel_;
  glm::vec2 extent_;
};

}  // namespace engine::gl::sdf
