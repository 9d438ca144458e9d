#pragma once
// Lookups the feature overlay's code shares: direct children along a path of names and the button on an
// object.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string_view>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"

namespace trawler::feature {

// Follows direct children by exact name ("主页", "体力", "体力激励"); null as soon as one is missing.
inline engine::SceneObject* childPath(engine::SceneObject* from,
                                      std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    if (!from) return nullptr;
    engine::Transform* t = from->transform().find(name);
    from = t ? &t->object() : nullptr;
  }
  return from;
}

// The `index`-th direct child, or null.
inline engine::SceneObject* childAt(engine::SceneObject* from, std::size_t index) {
  if (!from || index >= from->transform().childCount()) return nullptr;
  return &from->transform().child(index).object();
}

inline engine::Button* buttonOf(engine::SceneObject* o) {
  return o ? o->getComponent<engine::Button>() : nullptr;
}

}  // namespace trawler::feature
