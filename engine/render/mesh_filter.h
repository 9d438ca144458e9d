#pragma once
// The mesh an object draws (with the mesh renderer on the same object).
#include <functional>
#include <memory>

#include "engine/core/scene_object.h"
#include "engine/render/mesh.h"

namespace engine {

// Makes a mesh when it is first read. It must give the same mesh whenever it runs, so reading it late or
// never changes nothing but memory.
using MeshRecipe = std::function<std::shared_ptr<Mesh>()>;
// One mesh for every filter given the returned recipe, made by the first of them that is read.
MeshRecipe madeOnce(MeshRecipe recipe);

class MeshFilter : public ComponentOf<MeshFilter> {
 public:
  MeshFilter() = default;
  explicit MeshFilter(std::shared_ptr<Mesh> mesh) : mesh_(std::move(mesh)) {}
  // For objects that may never be drawn (a catalogue boat that is not sailed, any object of a headless
  // run): the mesh is made by the first reader.
  explicit MeshFilter(MeshRecipe recipe)
      : recipe_(recipe ? std::make_shared<MeshRecipe>(std::move(recipe)) : nullptr) {}
  // A copy shares the mesh, and a recipe nobody has read yet: whichever of them is read first makes it for
  // all. It makes its own only when it edits it.
  MeshFilter(const MeshFilter& o)
      : ComponentOf<MeshFilter>(o),
        mesh_(o.mesh_),
        recipe_(o.sharedRecipe()),
        recipeShared_(recipe_ != nullptr) {}

  const std::shared_ptr<Mesh>& sharedMesh() const {
    if (recipe_) makeMesh();
    return mesh_;
  }
  void setSharedMesh(std::shared_ptr<Mesh> mesh);
  // True while the mesh is a recipe nobody has read yet.
  bool meshPending() const { return recipe_ != nullptr; }

  // This filter's own copy of the mesh, made on first use, for components that move vertices (the water
  // surface) without changing every other object that shares the mesh. Null when there is no mesh.
  Mesh* editableMesh();

 private:
  void makeMesh() const;
  // The pending recipe, if any, made once-only, so that copies share what it makes.
  const std::shared_ptr<MeshRecipe>& sharedRecipe() const;

  // Mutable: making the mesh on a read is not a change anyone can see.
  mutable std::shared_ptr<Mesh> mesh_;
  // Boxed: most filters never have one, a recipe is twice the size of the box, and the copies of a filter
  // nobody has read share one box (a thousand copied sharks would otherwise hold a thousand recipes).
  mutable std::shared_ptr<MeshRecipe> recipe_;
  mutable bool recipeShared_ = false;
  bool ownsMesh_ = false;
};

}  // namespace engine
