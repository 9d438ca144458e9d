#include "engine/core/ref.h"

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace engine::detail {

std::vector<TrackedRef>*& cloneTracking() {
  thread_local std::vector<TrackedRef>* list = nullptr;
  return list;
}

Target targetOf(const SceneObject* o) {
  return {o->lifeToken(), o};
}
Target targetOf(const Component* c) {
  return {c->lifeToken(), c};
}
Target targetOf(const Transform* t) {
  return {t->object().lifeToken(), &t->object()};
}

}  // namespace engine::detail
