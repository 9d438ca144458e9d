/*
 * Keeps a renderer's material slots and answers what it draws and where. Slots sit in a list that
 * copies share, so setMaterials swaps in a new list and addMaterial goes through ownSlots(), which
 * clones a shared one before writing. Lookups take a slot's held pointer first and its name
 * second, while mesh() and worldBounds() ask the filter on the same object, which may make its
 * mesh at that moment.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"

namespace engine {

// Lets materials() return a reference even when slots_ is null.
const std::vector<MaterialSlot> MeshRenderer::kNoSlots;

std::vector<MaterialSlot>& MeshRenderer::ownSlots() {
  if (!slots_)
    slots_ = std::make_shared<std::vector<MaterialSlot>>();
  else if (slots_.use_count() > 1)
    slots_ = std::make_shared<std::vector<MaterialSlot>>(*slots_);
  return *slots_;
}

void MeshRenderer::setMaterials(std::vector<MaterialSlot> slots) {
  slots_ = std::make_shared<std::vector<MaterialSlot>>(std::move(slots));
}

void MeshRenderer::setMaterial(std::shared_ptr<Material> material) {
  setMaterials({MaterialSlot{std::move(material), {}}});
}

void MeshRenderer::setMaterial(std::string name) {
  setMaterials({MaterialSlot{nullptr, std::move(name)}});
}

void MeshRenderer::addMaterial(std::shared_ptr<Material> material) {
  ownSlots().push_back({std::move(material), {}});
}

void MeshRenderer::addMaterial(std::string name) {
  ownSlots().push_back({nullptr, std::move(name)});
}

const Material* MeshRenderer::resolveMaterial(std::size_t i, const MaterialLibrary* library) const {
  const std::vector<MaterialSlot>& slots = materials();
  if (i >= slots.size()) return nullptr;
  const MaterialSlot& s = slots[i];
  if (s.material) return s.material.get();
  if (library && !s.name.empty()) return library->lookup(s.name);
  return nullptr;
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
  if (materials().empty()) return nullptr;
  const MaterialSlot& s = materials().front();
  if (s.material) return s.material;
  if (s.name.empty()) return nullptr;
  if (Renderer* r = world().services().renderer) return r->materials().find(s.name);
  return nullptr;
}

std::string_view MeshRenderer::materialName(std::size_t i) const {
  const std::vector<MaterialSlot>& slots = materials();
  if (i >= slots.size()) return {};
  const MaterialSlot& s = slots[i];
  // The view borrows the name held by the material or the slot, so it must not outlive a change to
  // either.
  return s.material ? std::string_view(s.material->name) : std::string_view(s.name);
}

const Mesh* MeshRenderer::mesh() const {
  const MeshFilter* f = object().getComponent<MeshFilter>();
  return f ? f->sharedMesh().get() : nullptr;
}

Bounds MeshRenderer::worldBounds() const {
  const glm::mat4 m = transform().localToWorld();
  if (const Mesh* mesh = this->mesh()) return transformBounds(mesh->bounds(), m);
  // Column 3 of the matrix holds the translation, used here as both corners.
  const glm::vec3 p(m[3]);
  return Bounds{p, p};
}

}  // namespace engine
