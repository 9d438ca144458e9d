// The basic solids and the water grid.
#include "engine/render/mesh_builders.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/mesh_assembly.h"

namespace engine::meshes {
namespace {

using mesh_assembly::Assembler;
using mesh_assembly::ProfilePoint;
using mesh_assembly::require;

constexpr float kPi = std::numbers::pi_v<float>;
// More would only waste memory; it also keeps a typo from asking for billions of vertices.
constexpr int kMaxSegments = 4096;

// Both ends are inclusive; `least` is the smallest count that still gives the calling shape a
// volume.
bool segmentsOk(int n, int least) {
  return n >= least && n <= kMaxSegments;
}

}  // namespace

std::shared_ptr<Mesh> box(const glm::vec3& size) {
  // Written as "greater than zero" so that a NaN side fails the check too.
  require(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f, "box", "every side of size must be positive");
  const glm::vec3 h = size * 0.5f;
  struct Face {
    glm::vec3 normal, right, up;
  };
  // `right` and `up` are the face's texture axes as seen from outside, so textures are not mirrored.
  const Face faces[] = {
      {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {-1, 0, 0}, {0, 0, 1}},
  };
  Assembler out;
  for (const Face& f : faces) {
    // The products are per component, so each axis picks its own half side. For size (2, 4, 6) the
    // +z face has c = (0, 0, 3), r = (-1, 0, 0) and u = (0, 2, 0), which puts its first corner at
    // (1, -2, 3).
    const glm::vec3 c = f.normal * h, r = f.right * h, u = f.up * h;
    const std::uint32_t a = out.vertex(c - r - u, f.normal, {0, 0});
    const std::uint32_t b = out.vertex(c + r - u, f.normal, {1, 0});
    const std::uint32_t d = out.vertex(c + r + u, f.normal, {1, 1});
    const std::uint32_t e = out.vertex(c - r + u, f.normal, {0, 1});
    out.quad(a, b, d, e);
  }
  return out.build("Box");
}

std::shared_ptr<Mesh> plane(const glm::vec2& size, const glm::ivec2& cells) {
  require(size.x > 0.0f && size.y > 0.0f, "plane", "size must be positive");
  require(cells.x >= 1 && cells.y >= 1, "plane", "cells must be at least 1 each way");
  // The limit counts vertices, not cells: 4095 by 4095 cells make exactly 2^24 vertices and pass,
  // while 4096 by 4096 fail.
  require(static_cast<double>(cells.x + 1) * (cells.y + 1) <= static_cast<double>(Mesh::kMaxVertices),
          "plane", "cells must stay within the mesh vertex limit");
  Assembler out;
  for (int j = 0; j <= cells.y; ++j) {
    for (int i = 0; i <= cells.x; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(cells.x);
      const float v = static_cast<float>(j) / static_cast<float>(cells.y);
      out.vertex({(u - 0.5f) * size.x, 0.0f, (v - 0.5f) * size.y}, {0, 1, 0}, {u, v});
    }
  }
  const auto row = static_cast<std::uint32_t>(cells.x + 1);
  for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(cells.y); ++j)
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(cells.x); ++i) {
      // Vertices lie row by row along x, so adding `row` steps one cell along z. With 10 cells in
      // x a row has 11 vertices, and cell i = 2, j = 1 uses 13, 14, 25 and 24.
      const std::uint32_t a = j * row + i;
      out.quad(a, a + 1, a + row + 1, a + row);
    }
  return out.build("Plane");
}

std::shared_ptr<Mesh> cylinder(float radius, float height, int segments) {
  require(radius > 0.0f, "cylinder", "radius must be positive");
  require(height > 0.0f, "cylinder", "height must be positive");
  require(segmentsOk(segments, 3), "cylinder", "segments must be 3 to 4096");
  const float y = height * 0.5f;
  // Each rim is listed twice, with the cap's normal and with the side's, which makes lathe start a
  // fresh ring there. For radius 0.5 and height 2 the profile is 3 long, so the side covers v from
  // 1/6 to 5/6 and the caps take the rest.
  const ProfilePoint profile[] = {
      {0, -y, {0, -1}},    {radius, -y, {0, -1}}, {radius, -y, {1, 0}},
      {radius, y, {1, 0}}, {radius, y, {0, 1}},   {0, y, {0, 1}},
  };
  Assembler out;
  mesh_assembly::lathe(out, profile, segments);
  return out.build("Cylinder");
}

std::shared_ptr<Mesh> cone(float radius, float height, int segments) {
  require(radius > 0.0f, "cone", "radius must be positive");
  require(height > 0.0f, "cone", "height must be positive");
  require(segmentsOk(segments, 3), "cone", "segments must be 3 to 4096");
  const float y = height * 0.5f;
  // The side runs along (-radius, height) in the (r, y) plane, and (height, radius) is
  // perpendicular to it, pointing outward and up. Radius 0.5 and height 1 give about (0.894,
  // 0.447).
  const glm::vec2 side = glm::normalize(glm::vec2(height, radius));
  // The apex keeps the side's normal rather than +y. lathe turns it with each column, so the
  // coinciding apex vertices differ in normal and the side shades evenly up to the tip.
  const ProfilePoint profile[] = {
      {0, -y, {0, -1}},
      {radius, -y, {0, -1}},
      {radius, -y, side},
      {0, y, side},
  };
  Assembler out;
  mesh_assembly::lathe(out, profile, segments);
  return out.build("Cone");
}

namespace {
// A quarter or half circle of the profile, from angle a0 to a1 (radians, 0 = outward, +pi/2 = up).
void arc(std::vector<ProfilePoint>& profile, float radius, float centreY, float a0, float a1, int steps) {
  for (int i = 0; i <= steps; ++i) {
    const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
    const glm::vec2 n(std::cos(a), std::sin(a));
    // The poles sit exactly on the axis so the surface closes there.
    const bool pole = std::abs(std::abs(a) - kPi * 0.5f) < 1e-6f;
    // In float the cosine of a quarter turn is not exactly 0, while lathe tests for a radius of
    // exactly 0; the leftover would leave a tiny hole at the pole. The tolerance lies far below
    // the smallest angle step the builders allow, so no neighbouring point is caught by it.
    profile.push_back({pole ? 0.0f : radius * n.x, centreY + radius * n.y,
                       pole ? glm::vec2(0.0f, n.y > 0 ? 1.0f : -1.0f) : n});
  }
}
}  // namespace

std::shared_ptr<Mesh> sphere(float radius, int segments, int rings) {
  require(radius > 0.0f, "sphere", "radius must be positive");
  require(segmentsOk(segments, 3), "sphere", "segments must be 3 to 4096");
  // With a single ring the profile would run from pole to pole along the axis, and every triangle
  // would be dropped for lack of area.
  require(segmentsOk(rings, 2), "sphere", "rings must be 2 to 4096");
  std::vector<ProfilePoint> profile;
  arc(profile, radius, 0.0f, -kPi * 0.5f, kPi * 0.5f, rings);
  Assembler out;
  mesh_assembly::lathe(out, profile, segments);
  return out.build("Sphere");
}

std::shared_ptr<Mesh> capsule(float radius, float height, int segments, int rings) {
  require(radius > 0.0f, "capsule", "radius must be positive");
  require(height >= 2.0f * radius, "capsule", "height must be at least twice the radius");
  require(segmentsOk(segments, 3), "capsule", "segments must be 3 to 4096");
  require(segmentsOk(rings, 1), "capsule", "rings must be 1 to 4096");
  // Half the length of the straight part, and so the height of each cap's centre. Radius 0.5 and
  // height 2 give 0.5: the lower arc runs from y = -1 to -0.5, the upper from 0.5 to 1.
  const float c = height * 0.5f - radius;
  std::vector<ProfilePoint> profile;
  arc(profile, radius, -c, -kPi * 0.5f, 0.0f, rings);
  // The straight side needs no points of its own: lathe joins the end of the lower arc to the
  // start of this one, and both have horizontal normals there.
  arc(profile, radius, c, 0.0f, kPi * 0.5f, rings);
  Assembler out;
  mesh_assembly::lathe(out, profile, segments);
  return out.build("Capsule");
}

std::shared_ptr<Mesh> torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
  require(minorRadius > 0.0f, "torus", "minorRadius must be positive");
  // Keeps every profile radius above zero, so the tube never touches or crosses the axis.
  require(majorRadius > minorRadius, "torus", "majorRadius must be larger than minorRadius");
  require(segmentsOk(majorSegments, 3), "torus", "majorSegments must be 3 to 4096");
  require(segmentsOk(minorSegments, 3), "torus", "minorSegments must be 3 to 4096");
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= minorSegments; ++i) {
    // The repeated point still gets a ring of its own, because v has to reach 1 there while the
    // first ring has v = 0.
    const int k = i == minorSegments ? 0 : i;  // the tube closes on the very first point
    const float a = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(minorSegments);
    const glm::vec2 n(std::cos(a), std::sin(a));
    profile.push_back({majorRadius + minorRadius * n.x, minorRadius * n.y, n});
  }
  Assembler out;
  mesh_assembly::lathe(out, profile, majorSegments);
  return out.build("Torus");
}

}  // namespace engine::meshes
