/*
 * Keeps a mesh's vertex lists and sub-mesh indices, checks them, derives normals and bounds, and
 * merges parts of several meshes into one. Methods that change the data call touch(). The edit
 * methods hand out the raw lists, so the lists can disagree until validate() is run;
 * recalculateNormals() and combine() run it before they index anything. combine() first has
 * combineNeeds() check and count all parts, then bakes each part's transform into the vertices it
 * copies.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// Ids start at 1 and are unique across threads. Relaxed order is enough, since the number guards
// no other data.
std::uint64_t nextMeshId() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

std::string describe(const Mesh& m) {
  return "mesh '" + m.name() + "'";
}

// Area-weighted smooth normals over every triangle of every sub-mesh. Indices must be in range.
std::vector<glm::vec3> faceWeightedNormals(const std::vector<glm::vec3>& positions,
                                           const std::vector<std::vector<std::uint32_t>>& subMeshes) {
  std::vector<glm::vec3> sum(positions.size(), glm::vec3(0.0f));
  for (const auto& list : subMeshes) {
    for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
      const std::uint32_t a = list[i], b = list[i + 1], c = list[i + 2];
      // The cross product's length is twice the area, which weights large faces more.
      const glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
      // Added without normalising: a face of area 2 adds a vector of length 4, one of area 0.5 a
      // vector of length 1.
      sum[a] += n;
      sum[b] += n;
      sum[c] += n;
    }
  }
  for (glm::vec3& n : sum) {
    const float len = glm::length(n);
    // A vertex that no face uses, or whose faces cancel out, gets straight up instead of a
    // division by zero.
    n = len > 0.0f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
  }
  return sum;
}

// Transpose of the inverse, scaled by the determinant: it is defined for singular matrices too.
glm::mat3 cofactor(const glm::mat3& m) {
  // Each column is the cross product of the other two. A scale of (2, 1, 1) gives (1, 2, 2), which
  // keeps normals perpendicular to the stretched surface once normalised.
  return glm::mat3(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1]));
}

}  // namespace

Mesh::Mesh(std::string name) : name_(std::move(name)), id_(nextMeshId()) {
  // One empty sub-mesh from the start, so setIndices(0, ...) works on a new mesh.
  subMeshes_.resize(1);
}

// A copy takes a fresh id, so it cannot be confused with its source.
Mesh::Mesh(const Mesh& o)
    : name_(o.name_),
      id_(nextMeshId()),
      positions_(o.positions_),
      normals_(o.normals_),
      uvs_(o.uvs_),
      colors_(o.colors_),
      subMeshes_(o.subMeshes_),
      bounds_(o.bounds_) {}

// Unlike the copy constructor, this keeps the mesh's own id and calls touch() for the new
// contents.
Mesh& Mesh::operator=(const Mesh& o) {
  if (this == &o) return *this;
  name_ = o.name_;
  positions_ = o.positions_;
  normals_ = o.normals_;
  uvs_ = o.uvs_;
  colors_ = o.colors_;
  subMeshes_ = o.subMeshes_;
  bounds_ = o.bounds_;
  touch();
  return *this;
}

// touch() runs when the reference is handed out, not when it is written to. Ask again for each
// round of edits instead of keeping the reference.
std::vector<glm::vec3>& Mesh::editPositions() {
  touch();
  return positions_;
}
std::vector<glm::vec3>& Mesh::editNormals() {
  touch();
  return normals_;
}
std::vector<glm::vec2>& Mesh::editUvs() {
  touch();
  return uvs_;
}
std::vector<glm::vec4>& Mesh::editColors() {
  touch();
  return colors_;
}

void Mesh::setSubMeshCount(int count) {
  if (count < 0)
    throw std::invalid_argument(describe(*this) + ": sub-mesh count " + std::to_string(count) +
                                " is negative");
  // Shrinking drops the last sub-meshes with their indices; growing adds empty ones. Zero is
  // allowed.
  subMeshes_.resize(static_cast<std::size_t>(count));
  touch();
}

const std::vector<std::uint32_t>& Mesh::indices(int subMesh) const {
  if (subMesh < 0 || subMesh >= subMeshCount())
    throw std::out_of_range(describe(*this) + " has no sub-mesh " + std::to_string(subMesh) + " (it has " +
                            std::to_string(subMeshCount()) + ")");
  return subMeshes_[static_cast<std::size_t>(subMesh)];
}

void Mesh::setIndices(int subMesh, std::vector<std::uint32_t> list) {
  if (subMesh < 0 || subMesh >= subMeshCount())
    throw std::out_of_range(describe(*this) + " has no sub-mesh " + std::to_string(subMesh) + " (it has " +
                            std::to_string(subMeshCount()) + ")");
  if (list.size() % 3 != 0)
    throw std::invalid_argument(describe(*this) + ": sub-mesh " + std::to_string(subMesh) + " has " +
                                std::to_string(list.size()) + " indices, not a multiple of 3");
  // Checked against the present positions, so set those first. The whole list is checked before it
  // is moved in, so a throw leaves the old indices.
  for (std::uint32_t i : list)
    if (i >= positions_.size())
      throw std::invalid_argument(describe(*this) + ": index " + std::to_string(i) + " in sub-mesh " +
                                  std::to_string(subMesh) + " is not one of its " +
                                  std::to_string(positions_.size()) + " vertices");
  subMeshes_[static_cast<std::size_t>(subMesh)] = std::move(list);
  touch();
}

std::size_t Mesh::indexCount() const {
  std::size_t n = 0;
  for (const auto& s : subMeshes_) n += s.size();
  return n;
}

void Mesh::setBounds(const Bounds& b) {
  bounds_ = b;
  touch();
}

void Mesh::recalculateNormals() {
  // faceWeightedNormals() indexes without checks. The old normals are validated too: after a
  // change in vertex count, clear them first or this throws.
  validate();
  normals_ = faceWeightedNormals(positions_, subMeshes_);
  touch();
}

void Mesh::recalculateBounds() {
  Bounds b;
  if (!positions_.empty()) {
    // Starts from a real vertex, not zero: x values from 5 to 8 give a minimum of 5. An empty mesh
    // gets a default Bounds.
    b.min = b.max = positions_.front();
    for (const glm::vec3& p : positions_) {
      b.min = glm::min(b.min, p);
      b.max = glm::max(b.max, p);
    }
  }
  bounds_ = b;
  touch();
}

void Mesh::validate() const {
  const std::size_t n = positions_.size();
  if (n > kMaxVertices)
    throw std::invalid_argument(describe(*this) + " has " + std::to_string(n) +
                                " vertices, more than the limit " + std::to_string(kMaxVertices));
  auto checkCount = [&](std::size_t count, const char* what) {
    // An empty list means the mesh lacks that attribute; otherwise there must be one entry per
    // vertex.
    if (count != 0 && count != n)
      throw std::invalid_argument(describe(*this) + " has " + std::to_string(count) + " " + what + " for " +
                                  std::to_string(n) + " vertices");
  };
  checkCount(normals_.size(), "normals");
  checkCount(uvs_.size(), "UVs");
  checkCount(colors_.size(), "colours");
  // One NaN or infinite coordinate would spread into the normals and bounds.
  for (std::size_t i = 0; i < n; ++i)
    if (!std::isfinite(positions_[i].x) || !std::isfinite(positions_[i].y) || !std::isfinite(positions_[i].z))
      throw std::invalid_argument(describe(*this) + ": vertex " + std::to_string(i) +
                                  " is not a finite position");
  // Repeats the checks of setIndices(), because editPositions() may have shortened the vertex list
  // since.
  for (std::size_t s = 0; s < subMeshes_.size(); ++s) {
    const auto& list = subMeshes_[s];
    if (list.size() % 3 != 0)
      throw std::invalid_argument(describe(*this) + ": sub-mesh " + std::to_string(s) + " has " +
                                  std::to_string(list.size()) + " indices, not a multiple of 3");
    for (std::uint32_t i : list)
      if (i >= n)
        throw std::invalid_argument(describe(*this) + ": index " + std::to_string(i) + " in sub-mesh " +
                                    std::to_string(s) + " is not one of its " + std::to_string(n) +
                                    " vertices");
  }
}

void Mesh::clear() {
  positions_.clear();
  normals_.clear();
  uvs_.clear();
  colors_.clear();
  // Back to the single empty sub-mesh of a new mesh; the name and id stay.
  subMeshes_.assign(1, {});
  bounds_ = Bounds{};
  touch();
}

namespace {
// The target count starts at 1, so combining no parts still gives a mesh with one empty sub-mesh.
struct CombineNeeds {
  bool anyUvs = false, anyColors = false;
  int targetCount = 1;
  std::size_t totalVertices = 0;
};

// Checks every part and counts what the result needs before anything is copied.
CombineNeeds combineNeeds(std::span<const CombineEntry> entries, CombineMode mode) {
  CombineNeeds need;
  std::vector<std::uint8_t> used;
  for (std::size_t e = 0; e < entries.size(); ++e) {
    const CombineEntry& entry = entries[e];
    if (!entry.mesh) throw std::invalid_argument("combine: part " + std::to_string(e) + " has no mesh");
    const Mesh& m = *entry.mesh;
    // Comes before the counting below, which uses the mesh's indices unchecked.
    m.validate();
    if (entry.subMesh < 0 || entry.subMesh >= m.subMeshCount())
      throw std::invalid_argument("combine: part " + std::to_string(e) + " asks for sub-mesh " +
                                  std::to_string(entry.subMesh) + " of " + describe(m) + ", which has " +
                                  std::to_string(m.subMeshCount()));
    if (mode == CombineMode::SubMeshPerTarget) {
      if (entry.targetSubMesh < 0)
        throw std::invalid_argument("combine: part " + std::to_string(e) + " has a negative target sub-mesh");
      // Targets 0 and 3 give four sub-meshes, with 1 and 2 left empty.
      need.targetCount = std::max(need.targetCount, entry.targetSubMesh + 1);
    }
    // One part with UVs or colours is enough for the result to have them; combine() fills in the
    // rest.
    need.anyUvs = need.anyUvs || !m.uvs().empty();
    need.anyColors = need.anyColors || m.hasColors();
    used.assign(m.vertexCount(), 0);
    // Counts only vertices the chosen sub-mesh uses, each once: the quad 0 1 2, 0 2 3 needs 4, not
    // 6.
    for (std::uint32_t i : m.indices(entry.subMesh)) used[i] = 1;
    need.totalVertices += static_cast<std::size_t>(std::count(used.begin(), used.end(), std::uint8_t{1}));
    if (need.totalVertices > Mesh::kMaxVertices)
      throw std::length_error("combine: the parts need more than " + std::to_string(Mesh::kMaxVertices) +
                              " vertices");
  }
  return need;
}

}  // namespace

// A dry run: throws where combine()'s own check would, but builds no mesh.
void Mesh::checkCombine(std::span<const CombineEntry> entries, CombineMode mode) {
  combineNeeds(entries, mode);
}

std::shared_ptr<Mesh> Mesh::combine(std::span<const CombineEntry> entries, CombineMode mode,
                                    std::string name) {
  const CombineNeeds need = combineNeeds(entries, mode);
  const bool anyUvs = need.anyUvs, anyColors = need.anyColors;
  const int targetCount = need.targetCount;
  const std::size_t totalVertices = need.totalVertices;

  auto out = std::make_shared<Mesh>(std::move(name));
  out->subMeshes_.assign(static_cast<std::size_t>(targetCount), {});
  out->positions_.reserve(totalVertices);
  out->normals_.reserve(totalVertices);
  if (anyUvs) out->uvs_.reserve(totalVertices);
  if (anyColors) out->colors_.reserve(totalVertices);

  std::vector<std::uint32_t> remap;
  std::vector<glm::vec3> computedNormals;
  for (const CombineEntry& entry : entries) {
    const Mesh& m = *entry.mesh;
    const auto& list = m.indices(entry.subMesh);
    const glm::mat4& t = entry.transform;
    const glm::mat3 linear(t);
    const float det = glm::determinant(linear);
    // A mirroring transform has a negative determinant, which turns the cofactor normals around;
    // the sign turns them back. Mirrored in x, a normal along +z stays +z.
    const glm::mat3 normalMatrix = cofactor(linear) * (det < 0.0f ? -1.0f : 1.0f);
    const std::vector<glm::vec3>* normals = &m.normals_;
    if (normals->empty()) {
      // Uses all the mesh's sub-meshes, not just the chosen one, so shading stays smooth where
      // they meet.
      computedNormals = faceWeightedNormals(m.positions_, m.subMeshes_);
      normals = &computedNormals;
    }

    constexpr std::uint32_t kUnused = 0xffffffffu;
    remap.assign(m.vertexCount(), kUnused);
    // Zero only marks a vertex as used; the next loop replaces it with the vertex's place in the
    // result. With 10 vertices already out, used vertices 2, 3 and 5 become 10, 11 and 12.
    for (std::uint32_t i : list) remap[i] = 0;
    for (std::size_t i = 0; i < m.vertexCount(); ++i) {
      if (remap[i] == kUnused) continue;
      remap[i] = static_cast<std::uint32_t>(out->positions_.size());
      out->positions_.push_back(glm::vec3(t * glm::vec4(m.positions_[i], 1.0f)));
      glm::vec3 n = normalMatrix * (*normals)[i];
      const float len = glm::length(n);
      out->normals_.push_back(len > 0.0f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f));
      // Parts without UVs get (0, 0), and parts without colours get white.
      if (anyUvs) out->uvs_.push_back(m.uvs_.empty() ? glm::vec2(0.0f) : m.uvs_[i]);
      if (anyColors) out->colors_.push_back(m.colors_.empty() ? glm::vec4(1.0f) : m.colors_[i]);
    }

    auto& target =
        out->subMeshes_[mode == CombineMode::OneSubMesh ? 0 : static_cast<std::size_t>(entry.targetSubMesh)];
    // Mirroring reverses the winding, so the last two indices are swapped, 0 1 2 becoming 0 2 1,
    // to keep the front faces in front.
    const bool mirrored = det < 0.0f;
    for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
      target.push_back(remap[list[i]]);
      target.push_back(remap[list[mirrored ? i + 2 : i + 1]]);
      target.push_back(remap[list[mirrored ? i + 1 : i + 2]]);
    }
  }
  // Runs last, as the box is taken from the transformed positions.
  out->recalculateBounds();
  return out;
}

// Moves the centre, then sums each axis's absolute reach, which gives the same box as transforming
// all eight corners. Extents (2, 1, 0) turned 90 degrees about z become (1, 2, 0). The matrix must
// be affine, since w is dropped.
Bounds transformBounds(const Bounds& local, const glm::mat4& m) {
  const glm::vec3 c = glm::vec3(m * glm::vec4(local.center(), 1.0f));
  const glm::vec3 e = local.extents();
  glm::vec3 half(0.0f);
  for (int col = 0; col < 3; ++col) half += glm::abs(glm::vec3(m[col])) * e[col];
  return Bounds{c - half, c + half};
}

// The smallest box around both, taken axis by axis; neither is treated as empty.
Bounds encapsulate(const Bounds& a, const Bounds& b) {
  return Bounds{glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

}  // namespace engine
