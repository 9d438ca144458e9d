// The boat hull: sections lofted along the length, decked over and closed by a transom and a stem face.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/mesh_assembly.h"
#include "engine/render/mesh_builders.h"

namespace engine::meshes {
namespace {

using mesh_assembly::Assembler;
using mesh_assembly::require;

constexpr float kPi = std::numbers::pi_v<float>;

float mix(float a, float b, float t) {
  return a + (b - a) * t;
}

// The hull's lines as functions of t, 0 at the stern and 1 at the bow. Each stays concave along the length
// so the hull has no hollows.
struct Lines {
  HullShape s;

  float halfWidth(float t) const {
    const float transom = 0.82f;
    const float stern = transom + (1.0f - transom) * std::sin(std::min(t / 0.4f, 1.0f) * kPi * 0.5f);
    float bow = 1.0f;
    if (t > 0.55f) {
      const float u = (t - 0.55f) / 0.45f;
      const float power = mix(4.0f, 1.25f, s.bowSharpness);  // a blunt bow stays wide nearly to the end
      const float tip = mix(0.5f, 0.04f, s.bowSharpness);    // what is left of the beam at the stem
      bow = 1.0f - (1.0f - tip) * std::pow(u, power);
    }
    return 0.5f * s.beam * stern * bow;
  }
  float keelY(float t) const {
    const float forefoot = mix(0.2f, 0.55f, s.bowSharpness);  // how far the keel sweeps up into the bow
    const float bowRise = std::pow(std::max(0.0f, (t - 0.6f) / 0.4f), 2.0f) * forefoot;
    const float sternRise = 0.12f * std::pow(std::max(0.0f, 1.0f - t / 0.25f), 2.0f);
    return -0.5f * s.depth + s.depth * (bowRise + sternRise);
  }
  float deckY(float t) const { return 0.5f * s.depth + s.sheer * s.depth * t * t; }
  // Exponent of the section's super-ellipse: 2 is a round bilge, larger is boxier, toward 1 a V.
  float sectionExponent(float t) const {
    const float midship = mix(6.0f, 2.0f, s.roundness);
    const float atBow = mix(midship, 1.3f, s.bowSharpness);
    const float blend = std::pow(std::max(0.0f, (t - 0.5f) / 0.5f), 1.5f);
    return mix(midship, atBow, blend);
  }
};

// One section, port deck edge to starboard deck edge under the keel, mirrored so both sides match exactly.
std::vector<glm::vec3> section(const Lines& lines, float t, float z, int points) {
  const float w = lines.halfWidth(t);
  const float top = lines.deckY(t);
  const float d = top - lines.keelY(t);
  const float e = 2.0f / lines.sectionExponent(t);
  std::vector<glm::vec3> out(static_cast<std::size_t>(points));
  const int last = points - 1;
  for (int k = 0; k <= last / 2; ++k) {
    float c, sn;
    if (k == 0) {
      c = 1.0f;
      sn = 0.0f;
    } else {
      const float a = kPi * static_cast<float>(k) / static_cast<float>(last);
      c = std::cos(a);
      sn = std::sin(a);
    }
    const bool middle = 2 * k == last;
    const float x = middle ? 0.0f : w * std::pow(std::abs(c), e);
    const float y = top - d * (middle ? 1.0f : std::pow(sn, e));
    out[static_cast<std::size_t>(k)] = {x, y, z};          // starboard half, deck edge first
    out[static_cast<std::size_t>(last - k)] = {-x, y, z};  // its mirror image to port
  }
  return out;
}

// A flat face over a convex polygon, fanned from its centroid.
void cap(Assembler& out, const std::vector<glm::vec3>& polygon, const glm::vec3& normal, const HullShape& s,
         float keel) {
  glm::vec3 centre(0.0f);
  for (const glm::vec3& p : polygon) centre += p;
  centre /= static_cast<float>(polygon.size());
  auto uv = [&](const glm::vec3& p) {
    return glm::vec2(p.x / s.beam + 0.5f, (p.y - keel) / (s.depth * 1.5f));
  };
  const std::uint32_t c = out.vertex(centre, normal, uv(centre));
  const std::uint32_t first = out.vertexCount();
  for (const glm::vec3& p : polygon) out.vertex(p, normal, uv(p));
  const auto n = static_cast<std::uint32_t>(polygon.size());
  for (std::uint32_t k = 0; k < n; ++k) out.triangle(c, first + k, first + (k + 1) % n);
}

}  // namespace

std::shared_ptr<Mesh> hull(const HullShape& s) {
  require(s.length > 0.0f && s.beam > 0.0f && s.depth > 0.0f, "hull",
          "length, beam and depth must be positive");
  require(s.bowSharpness >= 0.0f && s.bowSharpness <= 1.0f, "hull", "bowSharpness must be within 0..1");
  require(s.sheer >= 0.0f && s.sheer <= 1.0f, "hull", "sheer must be within 0..1");
  require(s.roundness >= 0.0f && s.roundness <= 1.0f, "hull", "roundness must be within 0..1");
  require(s.stations >= 4 && s.stations <= 1024, "hull", "stations must be 4 to 1024");
  require(s.sectionPoints >= 4 && s.sectionPoints <= 1024, "hull", "sectionPoints must be 4 to 1024");

  const Lines lines{s};
  const int n = s.stations;
  const int m = s.sectionPoints;
  std::vector<std::vector<glm::vec3>> sections;
  std::vector<float> ts;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n - 1);
    ts.push_back(t);
    sections.push_back(section(lines, t, (t - 0.5f) * s.length, m));
  }

  Assembler out;
  // The sides: one smooth surface over every section.
  const std::uint32_t sides = out.vertexCount();
  for (int i = 0; i < n; ++i) {
    const float t = ts[static_cast<std::size_t>(i)];
    const float middle = 0.5f * (lines.deckY(t) + lines.keelY(t));
    for (int k = 0; k < m; ++k) {
      const glm::vec3& p = sections[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)];
      // A rough outward direction only picks the winding; the smoothing below sets the real normals.
      out.vertex(p, {p.x, p.y - middle, 0.0f}, {static_cast<float>(k) / static_cast<float>(m - 1), t});
    }
  }
  const auto row = static_cast<std::uint32_t>(m);
  for (std::uint32_t i = 0; i + 1 < static_cast<std::uint32_t>(n); ++i)
    for (std::uint32_t k = 0; k + 1 < row; ++k) {
      const std::uint32_t a = sides + i * row + k;
      out.quad(a, a + 1, a + row + 1, a + row);
    }
  out.smoothNormalsFrom(sides);

  // The deck, rising with the sheer toward the bow.
  const std::uint32_t deck = out.vertexCount();
  for (int i = 0; i < n; ++i) {
    const auto& sec = sections[static_cast<std::size_t>(i)];
    const float t = ts[static_cast<std::size_t>(i)];
    out.vertex(sec.front(), {0, 1, 0}, {1.0f, t});
    out.vertex(sec.back(), {0, 1, 0}, {0.0f, t});
  }
  for (std::uint32_t i = 0; i + 1 < static_cast<std::uint32_t>(n); ++i) {
    const std::uint32_t a = deck + 2 * i;
    out.quad(a, a + 1, a + 3, a + 2);
  }
  out.smoothNormalsFrom(deck);

  cap(out, sections.front(), {0, 0, -1}, s, lines.keelY(0.0f));
  cap(out, sections.back(), {0, 0, 1}, s, lines.keelY(1.0f));
  return out.build(kHullMeshName);
}

}  // namespace engine::meshes
