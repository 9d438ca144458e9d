#pragma once
// Static helpers on scene objects: find-or-create of a persistent singleton component, depth-first child
// lookup by name, the UI's selected object, and smooth turning.
#include <glm/vec3.hpp>
#include <string>
#include <string_view>

#include "engine/core/world.h"

namespace trawler {

struct MyHelper {
  MyHelper() = delete;

  // The first live T among the loaded objects, unchanged; otherwise a new object carrying a T, marked to
  // survive scene loads, named `T::kHostName`: the host application finds it by that name to call it back.
  template <class T>
  static T* Create(engine::World& w) {
    if (T* found = w.findComponent<T>()) return found;
    engine::SceneObject& o = w.createObject(std::string(T::kHostName));
    T& t = o.addComponent<T>();
    w.keepAcrossLoads(o);
    return &t;
  }

  // Depth first: each level checks all its direct children by name before going deeper; `trans` itself is
  // never matched.
  static engine::Transform* FindChild(engine::Transform* trans, std::string_view goName);

  template <class T>
  static T* FindChild(engine::Transform* trans, std::string_view childName) {
    engine::Transform* t = FindChild(trans, childName);
    return t ? t->object().getComponent<T>() : nullptr;
  }

  // Name of the UI object that has the selection, or "".
  static std::string EventSystemCurrentObj(engine::World& w);

  // Turns `trans` toward the direction `target` (world up) by Δt × rotationSpeed; a zero vector changes
  // nothing.
  static void LookAtTarget(const glm::vec3& target, engine::Transform* trans, float rotationSpeed);
};

}  // namespace trawler
