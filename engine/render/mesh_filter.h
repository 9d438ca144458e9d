#pragma once
// The mesh an object draws (with the mesh renderer on the same object).
#include <memory>

#include "engine/core/scene_object.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshFilter : public ComponentOf<MeshFilter> {
 public:
  MeshFilter() = default;
  explicit MeshFilter(std::shared_ptr<Mesh> mesh) : mesh_(std::move(mesh)) {}
  // A copy shares the mesh; it makes its own only when it edits it.
  MeshFilter(const MeshFilter& o) : ComponentOf<MeshFilter>(o), mesh_(o.mesh_) {}

  const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
  void setSharedMesh(std::shared_ptr<Mesh> mesh);

  // This filter's own copy of the mesh, made on first use, for components that move vertices (the water
  // surface) without changing every other object that shares the mesh. Null when there is no mesh.
  Mesh* editableMesh();

 private:
  std::shared_ptr<Mesh> mesh_;
  bool ownsMesh_ = false;
};

}  // namespace engine
