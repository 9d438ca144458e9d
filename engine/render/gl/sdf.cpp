/*
 * Paints antialiased shapes into an image from signed distances: negative inside, zero on the
 * outline, positive outside. The shape functions only measure; `Painter` calls them at each pixel
 * centre and turns the distance into coverage. Its coordinates have the origin in the middle and y
 * upward, with the shorter side running from -1 to 1. Each fill blends over what is already there,
 * so the order of calls decides what lies on top, and a cut affects only what was painted before
 * it.
 */
#include "engine/render/gl/sdf.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::gl::sdf {
namespace {

constexpr float kPi = 3.14159265358979f;

float cross2(glm::vec2 a, glm::vec2 b) {
  return a.x * b.y - a.y * b.x;
}

}  // namespace

float circle(glm::vec2 p, glm::vec2 c, float r) {
  return glm::length(p - c) - r;
}

float roundedBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float radius) {
  // A radius above the shorter half side would turn the box inside out; half sides of 1 and 0.5
  // limit it to 0.5.
  radius = std::min(radius, std::min(half.x, half.y));
  glm::vec2 q = glm::abs(p - c) - half + glm::vec2(radius);
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius) {
  glm::vec2 pa = p - a, ba = b - a;
  float len2 = glm::dot(ba, ba);
  // `h` is the nearest point's place along the segment, from 0 at `a` to 1 at `b`. Equal ends
  // leave 0, which makes a circle around `a`.
  float h = len2 > 0.0f ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(pa - ba * h) - radius;
}

float polygon(glm::vec2 p, std::span<const glm::vec2> v) {
  const std::size_t n = v.size();
  // Fewer than three points enclose nothing, so every position counts as far outside.
  if (n < 3) return 1e9f;
  // Squared distances are compared in the loop, and one root is taken at the end.
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
    glm::vec2 e = v[j] - v[i];
    glm::vec2 w = p - v[i];
    float h = std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    glm::vec2 b = w - e * h;
    d = std::min(d, glm::dot(b, b));
    // Winding test, so concave shapes work.
    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = cross2(e, w)> 0.0f;
    // Each edge crossed at the height of `p` on one side flips the sign, so an odd count means
    // inside. For the unit square listed counter-clockwise from the origin and `p` at its middle,
    // only the right edge flips it, giving -0.5.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

float triangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  const glm::vec2 pts[3] = {a, b, c};
  return polygon(p, pts);
}

float ring(glm::vec2 p, glm::vec2 c, float radius, float halfWidth) {
  return std::abs(glm::length(p - c) - radius) - halfWidth;
}

float arc(glm::vec2 p, glm::vec2 c, float radius, float halfWidth, float fromDeg, float toDeg) {
  glm::vec2 d = p - c;
  float a = std::atan2(d.y, d.x) * 180.0f / kPi;
  auto norm = [](float x) { return std::fmod(std::fmod(x, 360.0f) + 360.0f, 360.0f); };
  // Running from 350 to 20 degrees gives a span of 30; a point at 10 degrees lies 20 past the
  // start and is inside. Equal angles, or 0 to 360, come out as 0 and mean the full ring.
  float span = norm(toDeg - fromDeg);
  if (span == 0.0f) span = 360.0f;
  if (norm(a - fromDeg) <= span) return ring(p, c, radius, halfWidth);
  // Outside the angular range: distance to the nearer round end.
  auto endPoint = [&](float deg) {
    float r = deg * kPi / 180.0f;
    return c + radius * glm::vec2(std::cos(r), std::sin(r));
  };
  return std::min(glm::length(p - endPoint(fromDeg)), glm::length(p - endPoint(toDeg))) - halfWidth;
}

float ellipse(glm::vec2 p, glm::vec2 c, glm::vec2 r) {
  // The usual first-order estimate: exact on the axes, close elsewhere, plenty for antialiasing.
  glm::vec2 q = p - c;
  float k0 = glm::length(q / r);
  float k1 = glm::length(q / (r * r));
  // Only the centre gives zero here; the nearest outline point is then at the end of the shorter
  // axis.
  if (k1 == 0.0f) return -std::min(r.x, r.y);
  return k0 * (k0 - 1.0f) / k1;
}

float star(glm::vec2 p, glm::vec2 c, int points, float outer, float inner) {
  std::vector<glm::vec2> v;
  v.reserve(static_cast<std::size_t>(points) * 2);
  for (int i = 0; i < points * 2; ++i) {
    // Starts at the top and goes counter-clockwise, alternating outer and inner corners. Five
    // points give ten corners, 36 degrees apart.
    float a = kPi / 2.0f + static_cast<float>(i) * kPi / static_cast<float>(points);
    float r = (i % 2 == 0) ? outer : inner;
    v.push_back(c + r * glm::vec2(std::cos(a), std::sin(a)));
  }
  return polygon(p, v);
}

Painter::Painter(RgbaImage& image) : image_(image) {
  float half = 0.5f * static_cast<float>(std::min(image.width, image.height));
  // For 200 x 100 pixels one pixel is 0.02 wide and the extent is (2, 1), so the first pixel's
  // centre is (-1.99, 0.99).
  pixel_ = 1.0f / half;
  extent_ = glm::vec2(image.width, image.height) * 0.5f * pixel_;
}

glm::vec2 Painter::point(int x, int y) const {
  return {(static_cast<float>(x) + 0.5f) * pixel_ - extent_.x,
          extent_.y - (static_cast<float>(y) + 0.5f) * pixel_};
}

void Painter::fill(const std::function<float(glm::vec2)>& shape, const glm::vec4& colour, float softness) {
  fillShaded(
      shape, [&](glm::vec2) { return colour; }, softness);
}

void Painter::fillShaded(const std::function<float(glm::vec2)>& shape,
                         const std::function<glm::vec4(glm::vec2)>& colour, float softness) {
  const float edge = pixel_ + softness;
  for (int y = 0; y < image_.height; ++y)
    for (int x = 0; x < image_.width; ++x) {
      glm::vec2 p = point(x, y);
      float d = shape(p);
      // Coverage is one half on the outline and reaches 1 and 0 half an `edge` to either side.
      float cover = std::clamp(0.5f - d / edge, 0.0f, 1.0f);
      if (softness > 0.0f) cover = cover * cover * (3.0f - 2.0f * cover);
      if (cover <= 0.0f) continue;
      glm::vec4 src = colour(p);
      src.w *= cover;
      glm::vec4 dst = image_.colour(x, y);
      // Source-over blending with colours not multiplied by alpha, hence the division: 0.5 over
      // 0.5 gives alpha 0.75. Zero alpha would divide by zero, so it yields black.
      float a = src.w + dst.w * (1.0f - src.w);
      glm::vec3 rgb =
          a > 0.0f ? (glm::vec3(src) * src.w + glm::vec3(dst) * dst.w * (1.0f - src.w)) / a : glm::vec3(0);
      image_.set(x, y, glm::vec4(rgb, a));
    }
}

void Painter::cut(const std::function<float(glm::vec2)>& shape) {
  for (int y = 0; y < image_.height; ++y)
    for (int x = 0; x < image_.width; ++x) {
      float d = shape(point(x, y));
      // The reverse of the coverage in a fill: alpha falls to 0 inside the shape, while the colour
      // channels stay.
      float keep = std::clamp(0.5f + d / pixel_, 0.0f, 1.0f);
      if (keep >= 1.0f) continue;
      glm::vec4 c = image_.colour(x, y);
      c.w *= keep;
      image_.set(x, y, c);
    }
}

}  // namespace engine::gl::sdf
