#include "engine/core/ref.h"

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace engine::detail {

std::vector<TrackedRef>*& cloneTracking() {
  thread_local std::vector<TrackedRef>* list = nullptr;
  return list;
}

LifeWatch watchOf(const SceneObject* o) { return o->lifeToken(); }
LifeWatch watchOf(const Component* c) { return c->lifeToken(); }
LifeWatch watchOf(const Transform* t) { return t->object().lifeToken(); }

SceneObject* remapObject(const SceneObject* o, const CloneMap& map) {
  auto it = map.objects.find(o);
  return it == map.objects.end() ? nullptr : it->second;
}

Component* remapComponent(const Component* c, const CloneMap& map) {
  auto it = map.components.find(c);
  return it == map.components.end() ? nullptr : it->second;
}

Transform* remapTransform(const Transform* t, const CloneMap& map) {
  SceneObject* o = remapObject(&t->object(), map);
  return o ? &o->transform() : nullptr;
}

}  // namespace engine::detail
