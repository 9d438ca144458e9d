// Harbour props: buoy, pier and net, assembled from the basic solids.
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>
#include <vector>

#include "engine/render/mesh_assembly.h"
#include "engine/render/mesh_builders.h"

namespace engine::meshes {
namespace {

using mesh_assembly::Assembler;
using mesh_assembly::Part;
using mesh_assembly::ProfilePoint;
using mesh_assembly::require;

// Builds three meshes the same way: check the arguments, work out sizes, list Parts, each a mesh
// with a matrix, and merge the list into one mesh. The buoy lathes its float from a profile whose
// slanted normals come from slope(), while the pier and net reuse one plank, post or strand box
// under many matrices. The buoy stands on y = 0 and the net hangs down from it; the pier starts at
// z = 0 and its posts reach postDepth below y = 0.
glm::mat4 at(const glm::vec3& p) {
  return glm::translate(glm::mat4(1.0f), p);
}

// Outward normal of the profile segment from a to b when travelling upward.
glm::vec2 slope(glm::vec2 a, glm::vec2 b) {
  // Turns the step from a to b a quarter clockwise, so straight up gives (1, 0). The points must
  // differ, or normalize divides by zero.
  return glm::normalize(glm::vec2(b.y - a.y, a.x - b.x));
}

}  // namespace

std::shared_ptr<Mesh> buoy(float radius, float height, int segments) {
  require(radius > 0.0f && height > 0.0f, "buoy", "radius and height must be positive");
  require(segments >= 3 && segments <= 1024, "buoy", "segments must be 3 to 1024");
  const float r = radius, h = height;
  // The float: a flared skirt, an upright band and a sloping top, with sharp edges between them.
  const glm::vec2 p0(0.75f * r, 0.0f), p1(r, 0.12f * h), p2(r, 0.3f * h), p3(0.3f * r, 0.36f * h);
  const glm::vec2 skirt = slope(p0, p1), top = slope(p2, p3);
  // A point listed twice with two normals is what makes an edge sharp. The profile starts and ends
  // at radius 0, so the float is closed below and above.
  const ProfilePoint floatProfile[] = {
      {0, 0, {0, -1}},      {p0.x, p0.y, {0, -1}}, {p0.x, p0.y, skirt}, {p1.x, p1.y, skirt},
      {p1.x, p1.y, {1, 0}}, {p2.x, p2.y, {1, 0}},  {p2.x, p2.y, top},   {p3.x, p3.y, top},
      {p3.x, p3.y, {0, 1}}, {0, p3.y, {0, 1}},
  };
  Assembler body;
  mesh_assembly::lathe(body, floatProfile, segments);

  // The mast starts at 0.34 h, under the float's top at 0.36 h, so the two overlap and no gap
  // shows.
  const float mastBottom = 0.34f * h, mastTop = 0.86f * h;
  const float markHeight = h - mastTop;
  const Part parts[] = {
      {body.build("BuoyFloat"), glm::mat4(1.0f)},
      {cylinder(0.08f * r, mastTop - mastBottom, segments / 2 < 3 ? 3 : segments / 2),
       at({0, 0.5f * (mastBottom + mastTop), 0})},
      {cone(0.3f * r, markHeight, segments), at({0, mastTop + 0.5f * markHeight, 0})},
  };
  return mesh_assembly::merge(parts, "Buoy");
}

std::shared_ptr<Mesh> pier(const PierShape& s) {
  require(s.length > 0.0f && s.width > 0.0f, "pier", "length and width must be positive");
  require(s.plankWidth > 0.0f && s.plankThickness > 0.0f, "pier",
          "plankWidth and plankThickness must be positive");
  // When the length equals plankWidth there is one plank of depth plankWidth - plankGap, which
  // this limit keeps above zero.
  require(s.plankGap >= 0.0f && s.plankGap < s.plankWidth, "pier", "plankGap must be within 0..plankWidth");
  // 3.5 is one plank thickness plus the stringer's 2.5 below; change them together, or the post
  // tops can sink to y = 0.
  require(s.deckHeight > s.plankThickness * 3.5f, "pier",
          "deckHeight must leave room for planks and stringers");
  require(s.postRadius > 0.0f && 4.0f * s.postRadius < s.width, "pier",
          "postRadius must be positive and under a quarter of the width");
  require(s.postSpacing > 0.0f && s.postDepth >= 0.0f, "pier",
          "postSpacing must be positive and postDepth not negative");
  // n planks need only n - 1 gaps, hence the gap added to the length: 10 long with 0.3 planks and
  // 0.02 gaps gives 31. The counts stay floating point until checked, since converting a value too
  // large for int is undefined.
  const double plankCount = std::floor((s.length + s.plankGap) / (s.plankWidth + s.plankGap));
  const double postCount = std::floor(s.length / s.postSpacing) + 1.0;
  require(plankCount >= 1.0 && plankCount <= 10000.0, "pier", "length must hold 1 to 10000 planks");
  require(postCount <= 10000.0, "pier", "length over postSpacing must stay under 10000 posts");

  std::vector<Part> parts;
  // Planks spread evenly over the whole length, the gaps between them kept.
  const int planks = static_cast<int>(plankCount);
  // Planks widen to take up the remainder: 10 / 31 is a step of 0.3226, so each is 0.3026 deep
  // with a gap of 0.02.
  const float step = s.length / static_cast<float>(planks);
  const auto plank = box({s.width, s.plankThickness, step - s.plankGap});
  const float plankY = s.deckHeight - 0.5f * s.plankThickness;
  for (int i = 0; i < planks; ++i)
    parts.push_back({plank, at({0, plankY, (static_cast<float>(i) + 0.5f) * step})});

  // Two stringers under the planks, over the posts.
  const float postX = 0.5f * s.width - 1.5f * s.postRadius;
  const float stringerHeight = 2.5f * s.plankThickness;
  const float stringerTop = s.deckHeight - s.plankThickness;
  const auto stringer = box({1.6f * s.postRadius, stringerHeight, s.length});
  for (float side : {-1.0f, 1.0f})
    parts.push_back({stringer, at({side * postX, stringerTop - 0.5f * stringerHeight, 0.5f * s.length})});

  // Posts in pairs from under the stringers down into the water, the first and last inside the ends.
  const int posts = static_cast<int>(postCount);
  const float postTop = stringerTop - stringerHeight;
  const float postHeight = postTop + s.postDepth;
  if (postHeight > 0.0f) {
    const auto post = cylinder(s.postRadius, postHeight, 12);
    const float first = s.postRadius, last = s.length - s.postRadius;
    for (int i = 0; i < posts; ++i) {
      // A single pair stands in the middle, which also avoids dividing by zero.
      const float t = posts == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(posts - 1);
      const float z = first + (last - first) * t;
      for (float side : {-1.0f, 1.0f})
        parts.push_back({post, at({side * postX, postTop - 0.5f * postHeight, z})});
    }
  }
  return mesh_assembly::merge(parts, "Pier");
}

std::shared_ptr<Mesh> net(const NetShape& s) {
  require(s.width > 0.0f && s.height > 0.0f, "net", "width and height must be positive");
  require(s.cellsX >= 1 && s.cellsX <= 256 && s.cellsY >= 1 && s.cellsY <= 256, "net",
          "cells must be 1 to 256 each way");
  const float cell =
      std::min(s.width / static_cast<float>(s.cellsX), s.height / static_cast<float>(s.cellsY));
  require(s.strand > 0.0f && s.strand < 0.5f * cell, "net", "strand must be positive and under half a cell");
  require(s.belly >= 0.0f, "net", "belly must not be negative");

  const float pi = std::numbers::pi_v<float>;
  // i runs across and j down from the top edge. The sines push the middle out by belly and fade to
  // nothing on all four borders.
  auto knot = [&](int i, int j) {
    const float u = static_cast<float>(i) / static_cast<float>(s.cellsX);
    const float v = static_cast<float>(j) / static_cast<float>(s.cellsY);
    return glm::vec3((u - 0.5f) * s.width, -v * s.height, s.belly * std::sin(pi * u) * std::sin(pi * v));
  };
  const auto unit = box(glm::vec3(1.0f));
  std::vector<Part> parts;
  auto strand = [&](const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 along = b - a;
    const float len = glm::length(along);
    const glm::vec3 z = along / len;
    // A strand near vertical would be almost parallel to the up hint and their cross product would
    // shrink towards zero, so it takes the z axis instead.
    const glm::vec3 hint = std::abs(z.y) > 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::vec3 x = glm::normalize(glm::cross(hint, z));
    const glm::vec3 y = glm::cross(z, x);
    // Each strand runs a strand's width past both knots so neighbours overlap instead of leaving gaps.
    glm::mat4 m(glm::vec4(x * s.strand, 0), glm::vec4(y * s.strand, 0), glm::vec4(z * (len + s.strand), 0),
                glm::vec4(0.5f * (a + b), 1));
    parts.push_back({unit, m});
  };
  // Strands across first, then those going down: 2 by 3 cells give 8 and 9.
  for (int j = 0; j <= s.cellsY; ++j)
    for (int i = 0; i < s.cellsX; ++i) strand(knot(i, j), knot(i + 1, j));
  for (int j = 0; j < s.cellsY; ++j)
    for (int i = 0; i <= s.cellsX; ++i) strand(knot(i, j), knot(i, j + 1));
  return mesh_assembly::merge(parts, "Net");
}

}  // namespace engine::meshes
