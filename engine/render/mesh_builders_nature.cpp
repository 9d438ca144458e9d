// Rocks and sharks.
#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

#include "engine/render/mesh_assembly.h"
#include "engine/render/mesh_builders.h"

namespace engine::meshes {
namespace {

using mesh_assembly::Assembler;
using mesh_assembly::Part;
using mesh_assembly::ProfilePoint;
using mesh_assembly::require;

// Makes meshes for a rock, a fin and a whole shark. rock() takes the unit sphere from icosphere(),
// moves each point along its own direction by seeded noise and emits separate facets. sharkBody()
// lathes a core along y, calls sharkFin() for its fins and merges everything, with place() setting
// where each fin sits. The three public builders check their arguments through require before
// making geometry.
constexpr float kPi = std::numbers::pi_v<float>;

// --- rock ----------------------------------------------------------------------------------------------

// Integer hash to 0..1; the rock's own, so the engine's random stream is left alone.
float hash01(int x, int y, int z, std::uint32_t seed) {
  // Unsigned arithmetic wraps, so negative coordinates and large products are well defined and the
  // same inputs give the same value.
  std::uint32_t h = seed * 0x9E3779B9u;
  h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
  h = (h ^ (h >> 13)) * 0xC2B2AE35u;
  h ^= static_cast<std::uint32_t>(y) * 0x27D4EB2Fu;
  h = (h ^ (h >> 15)) * 0x165667B1u;
  h ^= static_cast<std::uint32_t>(z) * 0x9E3779B1u;
  h = (h ^ (h >> 16)) * 0x85EBCA77u;
  h ^= h >> 13;
  return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFFu);
}

float valueNoise(const glm::vec3& p, std::uint32_t seed) {
  // Floor, not truncation, so t stays in 0..1 for negative coordinates too: -0.25 gives cell -1
  // and t 0.75.
  const glm::vec3 f = glm::floor(p);
  const glm::ivec3 i(f);
  glm::vec3 t = p - f;
  // Smoothstep has zero slope at 0 and 1, so the noise shows no creases where cells meet; 0.25
  // becomes 0.156.
  t = t * t * (3.0f - 2.0f * t);
  float corners[8];
  // Bits 0, 1 and 2 of c choose the x, y and z side, so corner 5 is (1, 0, 1). The lerps below
  // rely on this order.
  for (int c = 0; c < 8; ++c)
    corners[c] = hash01(i.x + (c & 1), i.y + ((c >> 1) & 1), i.z + ((c >> 2) & 1), seed);
  auto lerp = [](float a, float b, float k) { return a + (b - a) * k; };
  const float x00 = lerp(corners[0], corners[1], t.x), x10 = lerp(corners[2], corners[3], t.x);
  const float x01 = lerp(corners[4], corners[5], t.x), x11 = lerp(corners[6], corners[7], t.x);
  return lerp(lerp(x00, x10, t.y), lerp(x01, x11, t.y), t.z);
}

// Three octaves, in -1..1.
float rockNoise(const glm::vec3& direction, std::uint32_t seed) {
  // The amplitudes 0.5714, 0.2857 and 0.1429 add up to just under 1, which is what bounds the sum;
  // another octave count or falloff needs a new start value.
  float sum = 0.0f, amplitude = 0.5714f, frequency = 1.6f;
  for (int octave = 0; octave < 3; ++octave) {
    // The shift of 17.3 per octave is there because all octaves use one seed and would otherwise
    // read the same lattice values around the origin.
    sum += amplitude *
           (valueNoise(direction * frequency + glm::vec3(17.3f * static_cast<float>(octave)), seed) * 2.0f -
            1.0f);
    amplitude *= 0.5f;
    frequency *= 2.1f;
  }
  return sum;
}

// The points are unit directions from the centre. Faces share them by index, so moving a point
// moves every face around it and opens no cracks.
struct Icosphere {
  std::vector<glm::vec3> points;
  std::vector<std::array<std::uint32_t, 3>> faces;
};

// Each level splits every face into four: detail 0 gives 12 points and 20 faces, detail 2 gives
// 162 and 320.
Icosphere icosphere(int detail) {
  const float g = (1.0f + std::sqrt(5.0f)) * 0.5f;
  Icosphere s;
  for (glm::vec3 p : {glm::vec3(-1, g, 0), glm::vec3(1, g, 0), glm::vec3(-1, -g, 0), glm::vec3(1, -g, 0),
                      glm::vec3(0, -1, g), glm::vec3(0, 1, g), glm::vec3(0, -1, -g), glm::vec3(0, 1, -g),
                      glm::vec3(g, 0, -1), glm::vec3(g, 0, 1), glm::vec3(-g, 0, -1), glm::vec3(-g, 0, 1)})
    s.points.push_back(glm::normalize(p));
  s.faces = {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
             {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
             {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  for (int level = 0; level < detail; ++level) {
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> midpoints;
    auto mid = [&](std::uint32_t a, std::uint32_t b) {
      // The smaller index goes first, so the two faces on an edge find one midpoint whichever way
      // they walk it. Without that the points would double up.
      const auto key = std::minmax(a, b);
      auto [it, added] = midpoints.try_emplace({key.first, key.second}, 0u);
      if (added) {
        it->second = static_cast<std::uint32_t>(s.points.size());
        s.points.push_back(glm::normalize(s.points[a] + s.points[b]));
      }
      return it->second;
    };
    std::vector<std::array<std::uint32_t, 3>> next;
    next.reserve(s.faces.size() * 4);
    for (const auto& f : s.faces) {
      const std::uint32_t ab = mid(f[0], f[1]), bc = mid(f[1], f[2]), ca = mid(f[2], f[0]);
      next.push_back({f[0], ab, ca});
      next.push_back({f[1], bc, ab});
      next.push_back({f[2], ca, bc});
      next.push_back({ab, bc, ca});
    }
    s.faces = std::move(next);
  }
  return s;
}

// --- shark ---------------------------------------------------------------------------------------------

glm::mat4 place(const glm::vec3& at, float degrees, const glm::vec3& axis,
                const glm::vec3& scale = glm::vec3(1)) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
  m = glm::rotate(m, glm::radians(degrees), axis);
  return glm::scale(m, scale);
}

}  // namespace

std::shared_ptr<Mesh> rock(const RockShape& s) {
  require(s.radius > 0.0f, "rock", "radius must be positive");
  // With noise in -1..1 the upper limit leaves the distance factor at 0.4 or more, so no point
  // reaches or crosses the centre.
  require(s.roughness >= 0.0f && s.roughness <= 0.6f, "rock", "roughness must be within 0..0.6");
  require(s.flatten > 0.0f && s.flatten <= 4.0f, "rock", "flatten must be within (0, 4]");
  require(s.detail >= 0 && s.detail <= 5, "rock", "detail must be 0 to 5");

  Icosphere base = icosphere(s.detail);
  std::vector<glm::vec3> displaced(base.points.size());
  for (std::size_t i = 0; i < base.points.size(); ++i) {
    const glm::vec3 d = base.points[i];
    // Pushing along the direction from the centre keeps every face facing out: the surface stays star-shaped.
    glm::vec3 p = d * (s.radius * (1.0f + s.roughness * rockNoise(d, s.seed)));
    p.y *= s.flatten;
    displaced[i] = p;
  }

  Assembler out;
  for (const auto& f : base.faces) {
    glm::vec3 a = displaced[f[0]], b = displaced[f[1]], c = displaced[f[2]];
    glm::vec3 da = base.points[f[0]], db = base.points[f[1]], dc = base.points[f[2]];
    glm::vec3 n = glm::cross(b - a, c - a);
    // a + b + c is three times the face's centroid, so a negative dot means the normal points
    // towards the centre. The directions swap along with the corners, or the texture coordinates
    // would land on the wrong ones.
    if (glm::dot(n, a + b + c) < 0.0f) {
      std::swap(b, c);
      std::swap(db, dc);
      n = -n;
    }
    auto uv = [](const glm::vec3& d) {
      return glm::vec2(std::atan2(d.x, d.z) / (2.0f * kPi) + 0.5f, d.y * 0.5f + 0.5f);
    };
    glm::vec2 ua = uv(da), ub = uv(db), uc = uv(dc);
    // Faces across the seam take the near side of the wrap instead of spanning the whole texture.
    const float top = std::max({ua.x, ub.x, uc.x});
    // For u of 0.95, 0.98 and 0.02, the last becomes 1.02; coordinates past 1 count on the texture
    // repeating.
    for (glm::vec2* u : {&ua, &ub, &uc})
      if (top - u->x > 0.5f) u->x += 1.0f;
    out.triangle(out.vertex(a, n, ua), out.vertex(b, n, ub), out.vertex(c, n, uc));
  }
  return out.build("Rock");
}

std::shared_ptr<Mesh> sharkFin(float height, float length, float thickness) {
  require(height > 0.0f && length > 0.0f, "sharkFin", "height and length must be positive");
  require(thickness > 0.0f && thickness < length, "sharkFin",
          "thickness must be positive and less than the length");
  constexpr int kRows = 8, kColumns = 10;
  // i climbs from base to tip and j runs from the leading edge at +z to the trailing edge. The
  // chord shrinks to 8 % at the tip, so there z spans -0.41 to -0.49 of the length.
  auto at = [&](int i, int j, float side) {
    const float v = static_cast<float>(i) / kRows;
    const float u = static_cast<float>(j) / kColumns;
    const float chord = length * (1.0f - 0.92f * v);
    const float sweep = -0.45f * length * std::pow(v, 1.6f);  // the tip trails behind the base
    // Thickest a third back from the leading edge, thinning to nothing at the edges and the tip.
    const float profile = std::sqrt(std::max(0.0f, 4.0f * u * (1.0f - u)));
    const float half = 0.5f * thickness * std::pow(1.0f - v, 0.6f) * profile;
    return glm::vec3(side * half, height * v, sweep + chord * (0.5f - u));
  };

  Assembler out;
  for (float side : {1.0f, -1.0f}) {
    const std::uint32_t first = out.vertexCount();
    for (int i = 0; i <= kRows; ++i)
      for (int j = 0; j <= kColumns; ++j)
        out.vertex(at(i, j, side), {side, 0.0f, 0.0f},
                   {static_cast<float>(j) / kColumns, static_cast<float>(i) / kRows});
    const std::uint32_t row = kColumns + 1;
    for (std::uint32_t i = 0; i < kRows; ++i)
      for (std::uint32_t j = 0; j < kColumns; ++j) {
        const std::uint32_t a = first + i * row + j;
        out.quad(a, a + 1, a + row + 1, a + row);
      }
    out.smoothNormalsFrom(first);
  }
  // The base, a lens where the fin meets the water or the body.
  std::vector<glm::vec3> rim;
  for (int j = 0; j <= kColumns; ++j) rim.push_back(at(0, j, 1.0f));
  // Both ends are left out because the two sides coincide there: 11 points plus 9 make a rim of
  // 20.
  for (int j = kColumns - 1; j >= 1; --j) rim.push_back(at(0, j, -1.0f));
  const glm::vec3 centre(0.0f, 0.0f, 0.0f);
  const std::uint32_t c = out.vertex(centre, {0, -1, 0}, {0.5f, 0.5f});
  const std::uint32_t first = out.vertexCount();
  for (const glm::vec3& p : rim) out.vertex(p, {0, -1, 0}, {0.5f + p.z / length, 0.5f + p.x / length});
  const auto n = static_cast<std::uint32_t>(rim.size());
  for (std::uint32_t k = 0; k < n; ++k) out.triangle(c, first + k, first + (k + 1) % n);
  return out.build("SharkFin");
}

std::shared_ptr<Mesh> sharkBody(const SharkShape& s) {
  require(s.length > 0.0f && s.girth > 0.0f, "sharkBody", "length and girth must be positive");
  require(s.girth < s.length, "sharkBody", "girth must be less than the length");
  require(s.width > 0.0f && s.width <= 2.0f, "sharkBody", "width must be within (0, 2]");
  require(s.segments >= 3 && s.segments <= 1024, "sharkBody", "segments must be 3 to 1024");
  require(s.rings >= 4 && s.rings <= 1024, "sharkBody", "rings must be 4 to 1024");

  // Body of revolution along y, tail at the bottom, thickest about 60 % of the way to the nose.
  const float r = 0.5f * s.girth;
  // The exponent that sends t = 0.6 to 0.5, where the sine peaks: 0.693 / 0.511 is about 1.357.
  const float peak = std::log(0.5f) / std::log(0.6f);
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= s.rings; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(s.rings);
    // The ends are set to zero outright: sin(kPi) in float is slightly negative, and pow of a
    // negative base with exponent 0.6 is NaN.
    const bool end = i == 0 || i == s.rings;
    const float radius = end ? 0.0f : r * std::pow(std::sin(kPi * std::pow(t, peak)), 0.6f);
    profile.push_back({radius, (t - 0.5f) * s.length, {1, 0}});
  }
  mesh_assembly::smoothProfileNormals(profile);
  Assembler body;
  mesh_assembly::lathe(body, profile, s.segments);

  const float l = s.length;
  const float w = s.width;
  // Fin heights follow the girth, chords and thicknesses the length. Since the latter two both
  // scale with l, sharkFin's check of thickness against length holds for any size.
  const auto dorsal = sharkFin(0.9f * s.girth, 0.18f * l, 0.04f * l);
  const auto pectoral = sharkFin(0.75f * s.girth, 0.14f * l, 0.025f * l);
  const auto upperLobe = sharkFin(1.0f * s.girth, 0.1f * l, 0.02f * l);
  const auto lowerLobe = sharkFin(0.6f * s.girth, 0.08f * l, 0.02f * l);
  // Turning +90 degrees about x sends +y to +z. The width scales only the core, so the pectorals
  // multiply their x by w to stay on its flanks. The tail lobes turn about x to point backward,
  // one up and one down.
  const Part parts[] = {
      // Nose toward +z, then widened across.
      {body.build("SharkBodyCore"),
       glm::scale(glm::mat4(1.0f), {w, 1.0f, 1.0f}) * glm::rotate(glm::mat4(1.0f), kPi * 0.5f, {1, 0, 0})},
      {dorsal, place({0.0f, 0.8f * r, 0.05f * l}, 0.0f, {0, 0, 1})},
      {pectoral, place({0.55f * r * w, -0.35f * r, 0.18f * l}, -110.0f, {0, 0, 1})},
      {pectoral, place({-0.55f * r * w, -0.35f * r, 0.18f * l}, 110.0f, {0, 0, 1})},
      {upperLobe, place({0.0f, 0.0f, -0.46f * l}, -53.0f, {1, 0, 0})},
      {lowerLobe, place({0.0f, 0.0f, -0.46f * l}, -135.0f, {1, 0, 0})},
  };
  return mesh_assembly::merge(parts, "SharkBody");
}

}  // namespace engine::meshes
