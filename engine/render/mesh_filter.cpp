/*
 * Turns a pending recipe into a mesh on the first read, and clones a shared mesh on the first
 * edit.
 */
#include "engine/render/mesh_filter.h"

namespace engine {

MeshRecipe madeOnce(MeshRecipe recipe) {
  // Copying a std::function copies its captures, so the result sits behind a pointer that all
  // copies share.
  auto made = std::make_shared<std::shared_ptr<Mesh>>();
  return [made, recipe = std::move(recipe)] {
    if (!*made) *made = recipe();
    return *made;
  };
}

void MeshFilter::makeMesh() const {
  // Moving the pointer out clears recipe_, so later reads go straight to mesh_.
  std::shared_ptr<MeshRecipe> recipe = std::move(recipe_);
  recipeShared_ = false;
  mesh_ = (*recipe)();
}

const std::shared_ptr<MeshRecipe>& MeshFilter::sharedRecipe() const {
  if (recipe_ && !recipeShared_) {
    *recipe_ = madeOnce(std::move(*recipe_));
    recipeShared_ = true;
  }
  return recipe_;
}

void MeshFilter::setSharedMesh(std::shared_ptr<Mesh> mesh) {
  recipe_.reset();
  recipeShared_ = false;
  mesh_ = std::move(mesh);
  ownsMesh_ = false;
}

Mesh* MeshFilter::editableMesh() {
  if (!sharedMesh()) return nullptr;
  if (!ownsMesh_) {
    mesh_ = std::make_shared<Mesh>(*mesh_);
    ownsMesh_ = true;
  }
  return mesh_.get();
}

}  // namespace engine
