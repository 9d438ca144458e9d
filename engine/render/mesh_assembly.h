#pragma once
// Helpers the procedural mesh builders share: an assembler that collects vertices and triangles, and a lathe
// that sweeps a profile around the y axis. Not meant for game code; it uses the mesh builders instead.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/mesh.h"

namespace engine::mesh_assembly {

class Assembler {
 public:
  std::uint32_t vertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv);
  // Winds the triangle to face the way its vertex normals point, so builders need not track orientation;
  // triangles without area are dropped.
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  // a, b, c, d around the quad.
  void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
  // Replaces the normals of the vertices from `first` on by the smooth normals of the triangles among them
  // (the given normals then only chose the winding).
  void smoothNormalsFrom(std::uint32_t first);
  std::uint32_t vertexCount() const { return static_cast<std::uint32_t>(positions_.size()); }

  // The mesh, with its bounds. Throws std::length_error beyond Mesh::kMaxVertices.
  std::shared_ptr<Mesh> build(std::string name) const;

 private:
  std::vector<glm::vec3> positions_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec2> uvs_;
  std::vector<std::uint32_t> indices_;
};

// A point of a lathe profile: distance from the axis, height, and the outward normal in that (r, y) plane.
// A sharp edge is two points at the same place with different normals.
struct ProfilePoint {
  float radius;
  float y;
  glm::vec2 normal;
};

// Sweeps the profile around +y in `segments` steps. Points on the axis close the surface there, so a profile
// that starts and ends on the axis gives a closed mesh. v runs along the profile by length, u around.
void lathe(Assembler& out, std::span<const ProfilePoint> profile, int segments);

// Normals of a smooth profile from its neighbouring points (pointing away from the axis side of travel when
// the profile runs upward).
void smoothProfileNormals(std::vector<ProfilePoint>& profile);

// Parts placed by matrices, merged into one mesh (Mesh::combine with one sub-mesh).
struct Part {
  std::shared_ptr<Mesh> mesh;
  glm::mat4 transform{1.0f};
};
std::shared_ptr<Mesh> merge(std::span<const Part> parts, std::string name);

// Throws std::invalid_argument "<builder>: <what> must be ..." when the check fails.
void require(bool ok, const char* builder, const char* what);

}  // namespace engine::mesh_assembly
