#include "engine/render/mesh_filter.h"

namespace engine {

void MeshFilter::setSharedMesh(std::shared_ptr<Mesh> mesh) {
  mesh_ = std::move(mesh);
  ownsMesh_ = false;
}

Mesh* MeshFilter::editableMesh() {
  if (!mesh_) return nullptr;
  if (!ownsMesh_) {
    mesh_ = std::make_shared<Mesh>(*mesh_);
    ownsMesh_ = true;
  }
  return mesh_.get();
}

}  // namespace engine
