#pragma once
// Geometric checks on meshes shared by the render tests.
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <tuple>

#include "engine/render/mesh.h"

namespace render_checks {

using Key = std::tuple<std::int64_t, std::int64_t, std::int64_t>;

inline Key key(const glm::vec3& p) {
  // Vertices that should coincide are computed the same way, so a fine grid is enough to match them.
  return {std::llround(p.x * 1e4), std::llround(p.y * 1e4), std::llround(p.z * 1e4)};
}

template <class F>
void forEachTriangle(const engine::Mesh& m, F&& f) {
  for (int s = 0; s < m.subMeshCount(); ++s) {
    const auto& list = m.indices(s);
    for (std::size_t i = 0; i + 2 < list.size(); i += 3) f(list[i], list[i + 1], list[i + 2]);
  }
}

// Watertight with consistent winding: every edge, matched by position, is walked once each way as often.
// Returns a description of the first open edge, or an empty string.
inline std::string openEdge(const engine::Mesh& m) {
  std::map<std::pair<Key, Key>, int> directed;
  const auto& p = m.positions();
  forEachTriangle(m, [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    ++directed[{key(p[a]), key(p[b])}];
    ++directed[{key(p[b]), key(p[c])}];
    ++directed[{key(p[c]), key(p[a])}];
  });
  for (const auto& [edge, count] : directed) {
    auto back = directed.find({edge.second, edge.first});
    const int reverse = back == directed.end() ? 0 : back->second;
    if (reverse != count) {
      const auto& [x, y, z] = edge.first;
      return "edge from (" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) +
             ") walked " + std::to_string(count) + " times forward, " + std::to_string(reverse) + " back";
    }
  }
  return {};
}

// Triangles whose winding disagrees with a corner's normal, and triangles without area.
inline int badTriangles(const engine::Mesh& m) {
  int bad = 0;
  const auto& p = m.positions();
  const auto& n = m.normals();
  forEachTriangle(m, [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const glm::vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
    if (!(glm::length(face) > 0.0f) || glm::dot(face, n[a]) <= 0.0f || glm::dot(face, n[b]) <= 0.0f ||
        glm::dot(face, n[c]) <= 0.0f)
      ++bad;
  });
  return bad;
}

// Vertices whose normal does not point away from the centre.
inline int inwardNormals(const engine::Mesh& m, const glm::vec3& centre) {
  int bad = 0;
  for (std::size_t i = 0; i < m.vertexCount(); ++i)
    if (!(glm::dot(m.normals()[i], m.positions()[i] - centre) > 0.0f)) ++bad;
  return bad;
}

}  // namespace render_checks
