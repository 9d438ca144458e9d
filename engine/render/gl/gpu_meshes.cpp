/*
 * Keeps a vertex array and five buffers for each mesh id. bind() compares revisions, calls
 * upload() when they differ, sets constants for attributes the mesh lacks and stamps the frame.
 * collect() reads that stamp and has release() free old entries, so a reference from bind() must
 * not be kept across it. The destructor deletes GL objects too and needs the context current.
 */
#include "engine/render/gl/gpu_meshes.h"

#include "engine/render/mesh.h"

namespace engine::gl {
namespace {

template <class T>
void fill(GLuint buffer, const std::vector<T>& data, GLenum usage) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(), usage);
}

}  // namespace

GpuMeshes::~GpuMeshes() {
  for (auto& [id, g] : meshes_) release(g);
}

void GpuMeshes::release(GpuMesh& g) {
  glDeleteBuffers(5, g.buffers);
  glDeleteVertexArrays(1, &g.vao);
  // With names and revision back at zero, a later upload() would generate new objects instead of
  // using deleted ones.
  g = GpuMesh{};
}

void GpuMeshes::upload(GpuMesh& g, const Mesh& mesh) {
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(5, g.buffers);
  }
  // A mesh edited again after its first upload is a moving one: tell the driver.
  const GLenum usage = g.revision != 0 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
  // The enable flags, pointers and index buffer set below are recorded in the bound vertex array,
  // so it comes first.
  glBindVertexArray(g.vao);
  fill(g.buffers[0], mesh.positions(), usage);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  // Missing attributes read a constant instead: up for normals, zero UVs, white.
  if (mesh.normals().size() == mesh.vertexCount() && mesh.vertexCount() > 0) {
    fill(g.buffers[1], mesh.normals(), usage);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  } else {
    // An earlier upload may have enabled this array; left on, it would keep reading the old
    // normals.
    glDisableVertexAttribArray(1);
  }
  if (mesh.uvs().size() == mesh.vertexCount() && mesh.vertexCount() > 0) {
    fill(g.buffers[2], mesh.uvs(), usage);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  } else {
    glDisableVertexAttribArray(2);
  }
  if (mesh.colors().size() == mesh.vertexCount() && mesh.vertexCount() > 0) {
    fill(g.buffers[3], mesh.colors(), usage);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
  } else {
    glDisableVertexAttribArray(3);
  }
  std::vector<std::uint32_t> all;
  all.reserve(mesh.indexCount());
  g.firstIndex.clear();
  g.indexCount.clear();
  for (int s = 0; s < mesh.subMeshCount(); ++s) {
    const auto& idx = mesh.indices(s);
    // Counted in indices, not bytes: sub-meshes of 36 and 6 indices give firstIndex 0, 36 and
    // indexCount 36, 6.
    g.firstIndex.push_back(all.size());
    g.indexCount.push_back(idx.size());
    all.insert(all.end(), idx.begin(), idx.end());
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.buffers[4]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(std::uint32_t)),
               all.data(), usage);
  g.revision = mesh.revision();
}

const GpuMesh& GpuMeshes::bind(const Mesh& mesh, std::uint64_t frame) {
  GpuMesh& g = meshes_[mesh.id()];
  // A new entry has revision 0, so the first upload relies on the mesh's own revision not being 0.
  if (g.revision != mesh.revision()) upload(g, mesh);
  glBindVertexArray(g.vao);
  // These values belong to the context, not the vertex array, so they are set at every bind.
  glVertexAttrib3f(1, 0.0f, 1.0f, 0.0f);
  glVertexAttrib2f(2, 0.0f, 0.0f);
  glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
  g.lastUsedFrame = frame;
  return g;
}

void GpuMeshes::collect(std::uint64_t frame, std::uint64_t frames) {
  // With frames at 120, a mesh last drawn in frame 10 stays through frame 130 and goes in 131.
  for (auto it = meshes_.begin(); it != meshes_.end();)
    if (it->second.lastUsedFrame + frames < frame) {
      release(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
}

}  // namespace engine::gl
