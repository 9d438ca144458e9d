#pragma once
// Draws the mesh of the mesh filter on the same object: sub-mesh i with material i. A sub-mesh without a
// material is not drawn; materials beyond the sub-mesh count are ignored. Switching it off (setEnabled) hides
// the object without touching anything else.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/physics/bounds.h"
#include "engine/render/material.h"

namespace engine {

class Mesh;

// A material held by pointer, or named for the renderer's material library to resolve when drawing.
struct MaterialSlot {
  std::shared_ptr<Material> material;
  std::string name;
};

class MeshRenderer : public ComponentOf<MeshRenderer> {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(std::shared_ptr<Material> material) { setMaterial(std::move(material)); }
  explicit MeshRenderer(std::string materialName) { setMaterial(std::move(materialName)); }

  // One material for the whole mesh.
  void setMaterial(std::shared_ptr<Material> material);
  void setMaterial(std::string name);
  void setMaterials(std::vector<MaterialSlot> slots);
  void addMaterial(std::shared_ptr<Material> material);
  void addMaterial(std::string name);
  const std::vector<MaterialSlot>& materials() const { return slots_ ? *slots_ : kNoSlots; }
  std::size_t materialCount() const { return materials().size(); }

  // The material of slot i: the one held, else the library's of the slot's name; null when neither is found.
  const Material* resolveMaterial(std::size_t i, const MaterialLibrary* library) const;
  // The first slot's material, resolved in the library of the world's renderer when it is held by name.
  std::shared_ptr<Material> sharedMaterial() const;
  // The name of slot i's material (held or named); empty past the last slot.
  std::string_view materialName(std::size_t i) const;

  bool castShadows() const { return castShadows_; }
  void setCastShadows(bool on) { castShadows_ = on; }
  bool receiveShadows() const { return receiveShadows_; }
  void setReceiveShadows(bool on) { receiveShadows_ = on; }
  // Higher draws later among transparent surfaces, before the distance sort.
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }

  // The mesh it draws: the shared mesh of the mesh filter on the same object, or null.
  const Mesh* mesh() const;
  // The mesh's bounds in world space; an empty box at the object's position without a mesh.
  Bounds worldBounds() const;

 private:
  static const std::vector<MaterialSlot> kNoSlots;
  // The slot list for writing: this renderer's own, copied first if it is still shared.
  std::vector<MaterialSlot>& ownSlots();

  // Shared by copies (the crowds copied from one template) until one of them changes its materials.
  std::shared_ptr<std::vector<MaterialSlot>> slots_;
  bool castShadows_ = true;
  bool receiveShadows_ = true;
  int sortingOrder_ = 0;
};

}  // namespace engine
