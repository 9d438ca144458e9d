/*
 * Keeps scenes in registration order; entries are never removed or moved to another position, so
 * an index stays valid as a build index.
 */
#include "engine/core/scene.h"

namespace engine {

int SceneRegistry::add(std::string name, SceneBuilder builder) {
  if (int i = indexOf(name); i >= 0) {
    scenes_[i].builder = std::move(builder);
    return i;
  }
  scenes_.push_back({std::move(name), std::move(builder)});
  return static_cast<int>(scenes_.size()) - 1;
}

int SceneRegistry::alias(std::string name, std::string_view existing) {
  int i = indexOf(existing);
  if (i < 0) return -1;
  // Copied because add may reallocate the vector. The alias keeps this builder even if the
  // existing name later gets another.
  SceneBuilder b = scenes_[i].builder;
  return add(std::move(name), std::move(b));
}

int SceneRegistry::indexOf(std::string_view name) const {
  for (std::size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) return static_cast<int>(i);
  return -1;
}

const std::string& SceneRegistry::nameOf(int index) const {
  static const std::string none;
  if (index < 0 || index >= static_cast<int>(scenes_.size())) return none;
  return scenes_[index].name;
}

// The pointer holds only until the next add that introduces a new name, since the vector may then
// reallocate.
const SceneBuilder* SceneRegistry::builder(int index) const {
  if (index < 0 || index >= static_cast<int>(scenes_.size())) return nullptr;
  return &scenes_[index].builder;
}

}  // namespace engine
