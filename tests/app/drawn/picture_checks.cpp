/*
 * Turns a drawn frame into numbers that a test can compare. Picture reads pixels by screen
 * position and gathers those of a box into a list, which the free functions reduce to a median or
 * a share. The whole-picture measures tell a real drawing from a blank one.
 */
#include "tests/app/drawn/picture_checks.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace trawler::drawn {

Box Box::shrunk(float f) const {
  // Shrinking 0..10 by 0.2 keeps the centre 5 and gives 1..9.
  glm::vec2 c = (min + max) * 0.5f, half = (max - min) * 0.5f * (1.0f - f);
  return {c - half, c + half};
}

glm::vec3 Picture::at(int x, int y) const {
  // Screen y 0 is the picture's last row, hence the flip. x and y must lie inside the picture.
  return glm::vec3(image_.colour(x, image_.height - 1 - y));
}

std::vector<glm::vec3> Picture::pixels(const Box& box, const std::vector<Box>& exclude) const {
  std::vector<glm::vec3> out;
  // Rounding inwards keeps only whole pixels: 2.3..6.7 yields 3, 4 and 5. A box outside the
  // picture yields none.
  const int x0 = std::max(0, static_cast<int>(std::ceil(box.min.x)));
  const int y0 = std::max(0, static_cast<int>(std::ceil(box.min.y)));
  const int x1 = std::min(width(), static_cast<int>(std::floor(box.max.x)));
  const int y1 = std::min(height(), static_cast<int>(std::floor(box.max.y)));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      bool skip = false;
      for (const Box& e : exclude)
        if (x >= e.min.x && x < e.max.x && y >= e.min.y && y < e.max.y) skip = true;
      if (!skip) out.push_back(at(x, y));
    }
  return out;
}

float luminance(glm::vec3 c) {
  return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z;
}

float Picture::luminanceSpread() const {
  double sum = 0, sq = 0;
  const std::size_t n = static_cast<std::size_t>(width()) * height();
  for (int y = 0; y < height(); ++y)
    for (int x = 0; x < width(); ++x) {
      glm::vec3 c = at(x, y);
      double l = luminance(c);
      sum += l, sq += l * l;
    }
  double mean = sum / static_cast<double>(n);
  // Standard deviation; the clamp stops rounding from putting a negative number under the root.
  return static_cast<float>(std::sqrt(std::max(0.0, sq / static_cast<double>(n) - mean * mean)));
}

std::size_t Picture::distinctColours() const {
  std::unordered_set<std::uint32_t> seen;
  for (int y = 0; y < height(); ++y)
    for (int x = 0; x < width(); ++x) {
      glm::ivec3 c = glm::ivec3(at(x, y) * 255.0f + 0.5f);
      seen.insert(static_cast<std::uint32_t>(c.x << 16 | c.y << 8 | c.z));
    }
  return seen.size();
}

glm::vec3 median(std::vector<glm::vec3> colours) {
  // No real colour is negative, so this marks an empty list.
  if (colours.empty()) return glm::vec3(-1.0f);
  glm::vec3 m;
  for (int ch = 0; ch < 3; ++ch) {
    // Each channel is chosen separately, so the result may be a colour that no pixel has.
    auto mid = colours.begin() + static_cast<std::ptrdiff_t>(colours.size() / 2);
    std::nth_element(colours.begin(), mid, colours.end(),
                     [ch](const glm::vec3& a, const glm::vec3& b) { return a[ch] < b[ch]; });
    m[ch] = (*mid)[ch];
  }
  return m;
}

float shareNear(const std::vector<glm::vec3>& colours, glm::vec3 target, float tolerance) {
  if (colours.empty()) return 0.0f;
  std::size_t n = 0;
  for (const glm::vec3& c : colours) {
    glm::vec3 d = glm::abs(c - target);
    if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) ++n;
  }
  return static_cast<float>(n) / static_cast<float>(colours.size());
}

float shareFar(const std::vector<glm::vec3>& colours, glm::vec3 reference, float distance) {
  if (colours.empty()) return 0.0f;
  std::size_t n = 0;
  for (const glm::vec3& c : colours)
    if (glm::length(c - reference) > distance) ++n;
  return static_cast<float>(n) / static_cast<float>(colours.size());
}

bool looksLikeWater(glm::vec3 c) {
  // The harbour's water colour (0.05, 0.30, 0.42) passes; grey fails the first test.
  return c.z > c.x + 0.12f && c.z > 0.25f && c.y > c.x;
}

}  // namespace trawler::drawn
