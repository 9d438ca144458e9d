#include "engine/core/ref.h"

#include <unordered_map>

#include "engine/core/block_pool.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace engine::detail {

namespace {
// Its entries come from the block pool, a third smaller than heap blocks at this size.
using LifeTable = std::unordered_map<const void*, LifeToken, std::hash<const void*>, std::equal_to<>,
                                     pool::Allocator<std::pair<const void* const, LifeToken>>>;

// Never destroyed: objects that outlive static destruction still end their lives here.
LifeTable& lifeTokens() {
  static auto* tokens = new LifeTable();
  return *tokens;
}
}  // namespace

LifeToken lifeTokenOf(const void* owner, bool made) {
  LifeToken& token = lifeTokens()[owner];
  if (!made) token = std::make_shared<const bool>(true);
  return token;
}

void endLife(const void* owner) {
  lifeTokens().erase(owner);
}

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
