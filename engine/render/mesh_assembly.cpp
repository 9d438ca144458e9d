/*
 * Collects vertices and triangles in flat arrays that become a mesh, and sweeps profiles into
 * those arrays. Vertices must come first, because a triangle refers to them by index and reads
 * their normals to choose its winding. Smoothing comes after the triangles it draws on, and build
 * then copies the arrays into a new mesh, leaving the assembler as it was. The lathe lays down
 * rings of vertices and joins them with quads, relying on the area test to drop what collapses on
 * the axis. Merging works on finished meshes instead.
 */
#include "engine/render/mesh_assembly.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace engine::mesh_assembly {

std::uint32_t Assembler::vertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) {
  positions_.push_back(position);
  const float len = glm::length(normal);
  // A zero or NaN length fails the comparison, so such a normal becomes +y instead of spreading
  // NaNs through a division.
  normals_.push_back(len > 0.0f ? normal / len : glm::vec3(0.0f, 1.0f, 0.0f));
  uvs_.push_back(uv);
  return static_cast<std::uint32_t>(positions_.size() - 1);
}

void Assembler::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const glm::vec3 face = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
  const float scale = glm::length(positions_[b] - positions_[a]) * glm::length(positions_[c] - positions_[a]);
  // Relative test: a sliver whose sides are parallel within float noise has no area either.
  if (!(glm::length(face) > 1e-6f * scale)) return;
  const glm::vec3 wanted = normals_[a] + normals_[b] + normals_[c];
  // The sum of the corner normals picks the side, so they may differ as on a curved surface; at
  // exactly zero the given order stays.
  if (glm::dot(face, wanted) < 0.0f) std::swap(b, c);
  indices_.push_back(a);
  indices_.push_back(b);
  indices_.push_back(c);
}

void Assembler::quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  triangle(a, b, c);
  triangle(a, c, d);
}

// `first` must not exceed the vertex count, since the unsigned subtraction below would wrap.
void Assembler::smoothNormalsFrom(std::uint32_t first) {
  std::vector<glm::vec3> sum(positions_.size() - first, glm::vec3(0.0f));
  for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
    const std::uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
    if (a < first || b < first || c < first) continue;
    // Not normalized on purpose: its length is twice the triangle's area, so larger faces weigh
    // more in the sum.
    const glm::vec3 n = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
    sum[a - first] += n;
    sum[b - first] += n;
    sum[c - first] += n;
  }
  for (std::size_t i = 0; i < sum.size(); ++i) {
    const float len = glm::length(sum[i]);
    // A vertex in no counted triangle, or whose faces cancel out, keeps the normal it was given.
    if (len > 0.0f) normals_[first + i] = sum[i] / len;
  }
}

std::shared_ptr<Mesh> Assembler::build(std::string name) const {
  if (positions_.size() > Mesh::kMaxVertices)
    throw std::length_error(name + ": " + std::to_string(positions_.size()) +
                            " vertices, more than the limit " + std::to_string(Mesh::kMaxVertices));
  auto mesh = std::make_shared<Mesh>(std::move(name));
  mesh->editPositions() = positions_;
  mesh->editNormals() = normals_;
  mesh->editUvs() = uvs_;
  mesh->setIndices(0, indices_);
  mesh->recalculateBounds();
  return mesh;
}

void lathe(Assembler& out, std::span<const ProfilePoint> profile, int segments) {
  std::vector<float> along(profile.size(), 0.0f);
  for (std::size_t i = 1; i < profile.size(); ++i)
    along[i] =
        along[i - 1] + std::hypot(profile[i].radius - profile[i - 1].radius, profile[i].y - profile[i - 1].y);
  // The fallback of 1 keeps the v division defined when the profile has no length.
  const float total = along.empty() || along.back() <= 0.0f ? 1.0f : along.back();

  // The seam reuses the first column's angle exactly, so the ring closes on identical positions.
  std::vector<glm::vec2> dir(static_cast<std::size_t>(segments) + 1);
  for (int j = 0; j < segments; ++j) {
    const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(segments);
    dir[static_cast<std::size_t>(j)] = {std::sin(a), std::cos(a)};
  }
  dir.back() = dir.front();

  auto ring = [&](std::size_t i) {
    const ProfilePoint& p = profile[i];
    const std::uint32_t first = out.vertexCount();
    // One column more than `segments`: the last repeats the first position with u = 1, so the
    // texture does not run backwards across the seam.
    for (int j = 0; j <= segments; ++j) {
      const glm::vec2 d = dir[static_cast<std::size_t>(j)];
      // Exactly on the axis stays exactly on the axis.
      const glm::vec3 pos =
          p.radius == 0.0f ? glm::vec3(0.0f, p.y, 0.0f) : glm::vec3(p.radius * d.x, p.y, p.radius * d.y);
      const glm::vec3 n(p.normal.x * d.x, p.normal.y, p.normal.x * d.y);
      out.vertex(pos, n, {static_cast<float>(j) / static_cast<float>(segments), along[i] / total});
    }
    return first;
  };

  // A smooth run shares each ring between the bands on either side of it.
  std::size_t lastRing = profile.size();
  std::uint32_t lastRingFirst = 0;
  for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
    const ProfilePoint& a = profile[i];
    const ProfilePoint& b = profile[i + 1];
    if (a.radius == b.radius && a.y == b.y) continue;  // a sharp edge: only the normal changes
    // In a smooth run 0, 1, 2 ring 1 serves both bands. If the step from 1 to 2 is skipped as a
    // sharp edge, lastRing is still 1 at i = 2, so a new ring is made with the new normals.
    const std::uint32_t lower = lastRing == i ? lastRingFirst : ring(i);
    const std::uint32_t upper = ring(i + 1);
    lastRing = i + 1;
    lastRingFirst = upper;
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j)
      out.quad(lower + j, lower + j + 1, upper + j + 1, upper + j);
  }
}

void smoothProfileNormals(std::vector<ProfilePoint>& profile) {
  const std::size_t n = profile.size();
  for (std::size_t i = 0; i < n; ++i) {
    const ProfilePoint& prev = profile[i == 0 ? 0 : i - 1];
    const ProfilePoint& next = profile[i + 1 == n ? n - 1 : i + 1];
    const glm::vec2 tangent(next.radius - prev.radius, next.y - prev.y);
    // Rotating the direction of travel a quarter turn clockwise points away from the axis on the way up.
    glm::vec2 normal(tangent.y, -tangent.x);
    const float len = glm::length(normal);
    profile[i].normal = len > 0.0f ? normal / len : glm::vec2(1.0f, 0.0f);
  }
}

std::shared_ptr<Mesh> merge(std::span<const Part> parts, std::string name) {
  std::vector<CombineEntry> entries;
  entries.reserve(parts.size());
  for (const Part& p : parts) entries.push_back({p.mesh.get(), 0, p.transform, 0});
  return Mesh::combine(entries, CombineMode::OneSubMesh, std::move(name));
}

void require(bool ok, const char* builder, const char* what) {
  if (!ok) throw std::invalid_argument(std::string(builder) + ": " + what);
}

}  // namespace engine::mesh_assembly
