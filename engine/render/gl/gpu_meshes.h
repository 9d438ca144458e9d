#pragma once
// Meshes on the GPU, uploaded on first draw and again whenever the mesh's revision changes (the water
// surface edits its vertices), and dropped when a mesh has not been drawn for a while (its scene is gone).
#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {
class Mesh;
}

namespace engine::gl {

struct GpuMesh {
  GLuint vao = 0;
  GLuint buffers[5] = {0, 0, 0, 0, 0};  // positions, normals, uvs, colours, indices
  std::uint64_t revision = 0;
  std::vector<std::size_t> firstIndex;  // per sub-mesh
  std::vector<std::size_t> indexCount;
  std::uint64_t lastUsedFrame = 0;
};

class GpuMeshes {
 public:
  GpuMeshes() = default;
  ~GpuMeshes();
  GpuMeshes(const GpuMeshes&) = delete;
  GpuMeshes& operator=(const GpuMeshes&) = delete;

  // Bound and ready: the mesh's vertex array is current when this returns.
  const GpuMesh& bind(const Mesh& mesh, std::uint64_t frame);
  // Frees meshes unused for `frames` frames.
  void collect(std::uint64_t frame, std::uint64_t frames = 120);
  std::size_t size() const { return meshes_.size(); }

 private:
  void upload(GpuMesh& g, const Mesh& mesh);
  static void release(GpuMesh& g);
  std::unordered_map<std::uint64_t, GpuMesh> meshes_;
};

}  // namespace engine::gl
