/*
 * Fills a square image by calling a small shading function once per pixel. makeSurfaceTexture
 * normalises the name, looks up its function in a table built on first use, and passes it u and v.
 * The patterns draw their irregularity from hash, noise and fbm, which depend only on their
 * arguments, so a name gives the same image each time. The list of names is read from that same
 * table, so the two cannot disagree.
 */
#include "engine/render/gl/surface_textures.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <map>

#include "engine/ui/sprite_names.h"

namespace engine::gl {
namespace {

constexpr int kSize = 256;

// Mixes lattice coordinates and a seed into a repeatable value from 0 to 1 inclusive. The unsigned
// casts make overflow wrap, where signed overflow would be undefined.
float hash(int x, int y, int seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

// Value noise on a grid of `cells` per side that wraps, so the texture tiles.
float noise(float u, float v, int cells, int seed) {
  float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  // The double modulo also brings negative indices into range: with 8 cells, column 8 reads column
  // 0 and -1 reads 7, so opposite edges share values.
  auto at = [&](int i, int j) {
    return hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed);
  };
  // Smoothstep weights have zero slope at cell edges, so the lattice does not show as creases.
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  float a = glm::mix(at(x0, y0), at(x0 + 1, y0), sx);
  float b = glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), sx);
  return glm::mix(a, b, sy);
}

// Each octave doubles the cells, halves the weight and takes the next seed. Dividing by the sum of
// weights (0.9375 for four octaves) keeps the result in 0 to 1.
float fbm(float u, float v, int cells, int seed, int octaves = 4) {
  float sum = 0.0f, amp = 0.5f, norm = 0.0f;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * noise(u, v, cells << o, seed + o);
    norm += amp;
    amp *= 0.5f;
  }
  return sum / norm;
}

using Shader = std::function<glm::vec3(float u, float v)>;

glm::vec3 g(float l) {
  return glm::vec3(l);
}

const std::map<std::string, Shader, std::less<>>& shaders() {
  static const std::map<std::string, Shader, std::less<>> t = {
      {"checker", [](float u, float v) { return g(((int(u * 8) + int(v * 8)) % 2) ? 1.0f : 0.72f); }},
      {"grid",
       [](float u, float v) {
         float fu = std::fmod(u * 8, 1.0f), fv = std::fmod(v * 8, 1.0f);
         return g((fu < 0.06f || fv < 0.06f) ? 0.6f : 1.0f);
       }},
      {"stripes", [](float, float v) { return g(std::fmod(v * 8, 1.0f) < 0.5f ? 1.0f : 0.75f); }},
      {"noise", [](float u, float v) { return g(0.75f + 0.25f * fbm(u, v, 8, 1)); }},
      {"wood",
       [](float u, float v) {
         // 40 half turns over v make 20 whole sine cycles, so the grain meets itself at the edge.
         float grain = std::sin((v * 40.0f + fbm(u, v, 4, 2) * 6.0f) * 3.14159f);
         return glm::vec3(1.0f, 0.93f, 0.86f) * (0.82f + 0.1f * grain + 0.08f * fbm(u, v, 16, 3));
       }},
      {"planks",
       [](float u, float v) {
         int plank = int(v * 8);
         float seam = std::fmod(v * 8, 1.0f) < 0.05f ? 0.55f : 1.0f;
         // One hash per plank both staggers its joints and varies its brightness. Joints recur
         // every half texture along u, so any offset still wraps.
         float offset = hash(plank, 0, 4);
         float butt = std::fmod(u + offset, 0.5f) < 0.008f ? 0.6f : 1.0f;
         float grain = 0.86f + 0.08f * std::sin((u * 30.0f + fbm(u, v, 4, 5) * 5.0f) * 3.14159f);
         return g(seam * butt * grain * (0.9f + 0.1f * offset));
       }},
      {"rock",
       [](float u, float v) {
         float n = fbm(u, v, 6, 7, 5);
         // Darkens where the noise crosses its middle value, which traces thin winding lines, not
         // patches.
         float crack = std::abs(noise(u, v, 10, 8) - 0.5f) < 0.03f ? 0.7f : 1.0f;
         return g((0.62f + 0.45f * n) * crack);
       }},
      {"sand",
       [](float u, float v) {
         return glm::vec3(1.0f, 0.96f, 0.88f) * (0.86f + 0.1f * fbm(u, v, 32, 9, 2) +
                                                 0.04f * std::sin((u + 0.3f * fbm(u, v, 4, 10)) * 50.0f));
       }},
      {"metal",
       [](float u, float v) {
         return g(0.82f + 0.1f * noise(u * 0.1f, v, 64, 11) + 0.08f * fbm(u, v, 8, 12));
       }},
      {"rope",
       [](float u, float v) {
         float twist = std::fmod(u * 12 + v * 12, 1.0f);
         return glm::vec3(1.0f, 0.95f, 0.85f) * (0.7f + 0.3f * std::sin(twist * 3.14159f));
       }},
      {"foam",
       [](float u, float v) {
         float n = fbm(u, v, 8, 13);
         return g(n > 0.55f ? 1.0f : 0.82f + 0.2f * n);
       }},
      // The sky's cloud cover: five octaves, so the billows have soft, ragged edges.
      {"clouds", [](float u, float v) { return g(fbm(u, v, 4, 21, 5)); }},
      {"hull_stripe",
       [](float, float v) { return g(v > 0.62f && v < 0.7f ? 0.35f : (v < 0.3f ? 0.8f : 1.0f)); }},
  };
  return t;
}

}  // namespace

std::optional<RgbaImage> makeSurfaceTexture(std::string_view name) {
  const std::string n = normaliseSpriteName(name);
  auto it = shaders().find(n);
  if (it == shaders().end()) return std::nullopt;
  RgbaImage img(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Sampling at pixel centres keeps u and v strictly between 0 and 1, so int(u * 8) stays
      // within 0 to 7.
      float u = (static_cast<float>(x) + 0.5f) / kSize;
      float v = 1.0f - (static_cast<float>(y) + 0.5f) / kSize;  // rows run from the top, v from the bottom
      // Some patterns can pass 1, as rock does at up to 0.62 + 0.45 = 1.07, hence the clamp.
      img.set(x, y, glm::vec4(glm::clamp(it->second(u, v), 0.0f, 1.0f), 1.0f));
    }
  return img;
}

const std::vector<std::string>& surfaceTextureNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const auto& [n, s] : shaders()) v.push_back(n);
    return v;
  }();
  return names;
}

}  // namespace engine::gl
