#pragma once
// Mesh data shared between mesh filters: vertex attributes, triangle lists per sub-mesh and local bounds.
//
// Winding: a triangle (a, b, c) faces where cross(b - a, c - a) points. Seen from its front in a camera that
// looks along +z with x right and y up, that is clockwise, so the OpenGL backend culls with
// glFrontFace(GL_CW). UVs have their origin at the bottom left of a texture.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/physics/bounds.h"

namespace engine {

class Mesh;

// One part of a combination: a sub-mesh of a mesh, placed by a matrix.
struct CombineEntry {
  const Mesh* mesh = nullptr;
  int subMesh = 0;
  glm::mat4 transform{1.0f};
  // Sub-mesh of the result this part lands in when combining per material (ignored when merging into one).
  int targetSubMesh = 0;
};

enum class CombineMode {
  OneSubMesh,        // every part in sub-mesh 0
  SubMeshPerTarget,  // parts grouped by CombineEntry::targetSubMesh (one sub-mesh per material)
};

class Mesh {
 public:
  // Bounded so a combined mesh stays within what a draw call and 32-bit indices handle comfortably.
  static constexpr std::size_t kMaxVertices = std::size_t{1} << 24;

  explicit Mesh(std::string name = "Mesh");
  // A copy is a new mesh (new id) with the same data, for meshes a component edits on its own.
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // Unique per mesh object for the life of the process; the GPU cache keys on it.
  std::uint64_t id() const { return id_; }
  // Bumps on every change, so a backend knows when to upload again.
  std::uint64_t revision() const { return revision_; }

  std::size_t vertexCount() const { return positions_.size(); }
  const std::vector<glm::vec3>& positions() const { return positions_; }
  const std::vector<glm::vec3>& normals() const { return normals_; }
  const std::vector<glm::vec2>& uvs() const { return uvs_; }
  // Empty when the mesh has no vertex colours (then white is meant).
  const std::vector<glm::vec4>& colors() const { return colors_; }
  bool hasColors() const { return !colors_.empty(); }

  // Write access counts as a change. Normals, UVs and colours are either empty or one per vertex.
  std::vector<glm::vec3>& editPositions();
  std::vector<glm::vec3>& editNormals();
  std::vector<glm::vec2>& editUvs();
  std::vector<glm::vec4>& editColors();

  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  // Grows or shrinks the list of sub-meshes; new ones are empty.
  void setSubMeshCount(int count);
  // Throws std::out_of_range for a sub-mesh that does not exist.
  const std::vector<std::uint32_t>& indices(int subMesh) const;
  // Triangle list; throws std::invalid_argument when the count is not a multiple of 3 or an index is not a
  // vertex of this mesh. Set the vertices first.
  void setIndices(int subMesh, std::vector<std::uint32_t> indices);
  std::size_t indexCount() const;
  std::size_t triangleCount() const { return indexCount() / 3; }

  const Bounds& bounds() const { return bounds_; }
  void setBounds(const Bounds& b);

  // Smooth normals: every vertex gets the area-weighted sum of the faces it belongs to. Vertices that belong
  // to no face get +y.
  void recalculateNormals();
  // The box around every vertex (zero at the origin for an empty mesh).
  void recalculateBounds();
  // Throws std::invalid_argument naming the first inconsistency: attribute counts, index ranges, triangle
  // lists, non-finite positions, the vertex limit.
  void validate() const;
  void clear();

  // One mesh from sub-meshes of others, each placed by its matrix (positions by the matrix, normals by its
  // inverse transpose; a mirroring matrix reverses the winding so faces keep facing out). Only the vertices
  // the chosen sub-mesh uses are copied, in their original order. Colours are kept when any part has them
  // (white elsewhere); a part without normals gets normals from its faces. Throws std::invalid_argument for a
  // missing mesh or sub-mesh and std::length_error beyond kMaxVertices.
  static std::shared_ptr<Mesh> combine(std::span<const CombineEntry> entries,
                                       CombineMode mode = CombineMode::OneSubMesh,
                                       std::string name = "Combined mesh");
  // combine's checks alone, throwing what combine would: a combine that passes them cannot fail, so a caller
  // may check now and combine later.
  static void checkCombine(std::span<const CombineEntry> entries, CombineMode mode = CombineMode::OneSubMesh);

 private:
  void touch() { ++revision_; }

  std::string name_;
  std::uint64_t id_;
  std::uint64_t revision_ = 1;
  std::vector<glm::vec3> positions_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec2> uvs_;
  std::vector<glm::vec4> colors_;
  std::vector<std::vector<std::uint32_t>> subMeshes_;
  Bounds bounds_;
};

// The axis-aligned box around a box transformed by a matrix.
Bounds transformBounds(const Bounds& local, const glm::mat4& m);
// The smallest box holding both.
Bounds encapsulate(const Bounds& a, const Bounds& b);

}  // namespace engine
