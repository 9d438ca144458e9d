/*
 * Makes shared materials and keeps them in a map by name. The map holds shared pointers, so a
 * removed or replaced material lives on while someone else holds it.
 */
#include "engine/render/material.h"

#include <stdexcept>

namespace engine {

std::shared_ptr<Material> Material::make(std::string name, const glm::vec4& color, Shading shading) {
  auto m = std::make_shared<Material>();
  m->name = std::move(name);
  m->baseColor = color;
  m->shading = shading;
  return m;
}

void MaterialLibrary::add(std::shared_ptr<Material> material) {
  if (!material) throw std::invalid_argument("MaterialLibrary: cannot add a null material");
  if (material->name.empty())
    throw std::invalid_argument("MaterialLibrary: a material needs a name to be added");
  // The key is a copy taken now: changing the material's name later does not move its entry.
  std::string key = material->name;
  materials_.insert_or_assign(std::move(key), std::move(material));
}

std::shared_ptr<Material> MaterialLibrary::find(std::string_view name) const {
  // The map's std::less<> compares the string_view directly, without building a std::string.
  auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : it->second;
}

const Material* MaterialLibrary::lookup(std::string_view name) const {
  auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : it->second.get();
}

bool MaterialLibrary::remove(std::string_view name) {
  auto it = materials_.find(name);
  if (it == materials_.end()) return false;
  materials_.erase(it);
  return true;
}

}  // namespace engine
