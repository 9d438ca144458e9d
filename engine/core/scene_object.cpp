/*
 * Handles the parts of a scene object that reach beyond its own fields: shared tag strings,
 * activity through the parent chain, attaching components and messages by name. An object is
 * active only if its own flag and those of all its ancestors are set. When that result changes,
 * the subtree is walked and the world runs the hooks of its components.
 */
#include "engine/core/scene_object.h"

#include <unordered_set>

#include "engine/core/world.h"

namespace engine {
namespace {
// With is_transparent, find accepts a string_view without building a std::string first.
struct TagHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};

// Never destroyed: objects that outlive static destruction still read their tags.
const std::string* keptTag(std::string_view tag) {
  // Elements of an unordered_set keep their address when it rehashes, so the returned pointer
  // stays good for the run.
  static auto* tags = new std::unordered_set<std::string, TagHash, std::equal_to<>>();
  auto it = tags->find(tag);
  if (it == tags->end()) it = tags->emplace(tag).first;
  return &*it;
}
const std::string* untagged() {
  static const std::string* const tag = keptTag("Untagged");
  return tag;
}
}  // namespace

SceneObject::SceneObject(World& world, std::string name)
    : world_(&world), id_(0), name_(std::move(name)), tag_(untagged()), transform_(*this) {}

void SceneObject::setTag(std::string_view tag) {
  if (*tag_ != tag) tag_ = keptTag(tag);
}

SceneObject::~SceneObject() {
  // Components go before the transform they point at.
  components_.clear();
  if (hasLife_) detail::endLife(this);
}

bool SceneObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->object().active_) return false;
  return true;
}

SceneObject* SceneObject::parent() const {
  return transform_.parent() ? &transform_.parent()->object() : nullptr;
}

void SceneObject::setActive(bool active) {
  if (active == active_) return;
  // Read before the flag changes. Under an inactive parent the result is false before and after,
  // so no hooks run.
  bool was = activeInHierarchy();
  active_ = active;
  hierarchyActivityChanged(was);
}

void SceneObject::hierarchyActivityChanged(bool wasActive) {
  bool now = activeInHierarchy();
  if (now == wasActive) return;
  // Walk the subtree: objects whose own flag is off keep their state either way.
  std::vector<SceneObject*> subtree;
  // Children are pushed in reverse so that they pop in order, each parent before its children. The
  // list is complete before the first hook runs, so a hook that changes the hierarchy cannot upset
  // the walk.
  std::vector<SceneObject*> stack{this};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (o != this && !o->active_) continue;
    subtree.push_back(o);
    for (auto it = o->transform_.children().rbegin(); it != o->transform_.children().rend(); ++it)
      stack.push_back(&(*it)->object());
  }
  for (SceneObject* o : subtree) {
    // Index and size are read afresh each time, so a hook that attaches a component does not break
    // the loop.
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (now)
        world_->bringToLife(c);
      else
        world_->disableHooks(c, true);
    }
  }
}

Component& SceneObject::attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  // Set before registering, so the world receives a component that knows its object and is already
  // in its list.
  c.object_ = this;
  components_.push_back(std::move(component));
  world_->registerComponent(&c);
  return c;
}

bool SceneObject::sendMessage(std::string_view operation, const Value& argument) {
  bool any = false;
  // Receivers may add components; index the live vector and stop at the count seen on entry.
  for (std::size_t i = 0, n = components_.size(); i < n && i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.destroyQueued_) continue;
    if (c.receive(operation, argument)) any = true;
  }
  return any;
}

}  // namespace engine
