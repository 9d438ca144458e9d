#pragma once
// A scene object: name, tag, active flag, transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class World;

class SceneObject {
 public:
  SceneObject(World& world, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  // From the block pool, as components are: the heap's header and rounding would add a tenth.
  ENGINE_POOLED_OBJECT

  World& world() const { return *world_; }
  std::uint64_t id() const { return id_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return *tag_; }
  void setTag(std::string_view tag);
  bool compareTag(std::string_view tag) const { return *tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  SceneObject* parent() const;

  // Adds a component. Its creation and enable hooks run now when the object is active (after the
  // current scene build, when one is in progress), or when the object is first activated.
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  Component& attach(std::unique_ptr<Component> component);

  // First live component of the type on this object, or null.
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (!c->destroyQueued_)
        if (auto* t = componentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyQueued_)
        if (auto* t = componentCast<T>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth first.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (Transform* c : transform_.children())
      if (T* t = c->object().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent())
      if (T* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  const pool::PooledVector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the operation on every component of this object that has it. Returns whether any had it.
  bool sendMessage(std::string_view operation, const Value& argument = {});

  bool destroyQueued() const { return destroyQueued_; }
  bool survivesLoads() const { return survivesLoads_; }
  LifeToken lifeToken() const {
    LifeToken token = detail::lifeTokenOf(this, hasLife_);
    hasLife_ = true;
    return token;
  }

 private:
  friend class World;
  friend class Transform;
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (T* t : getComponents<T>()) out.push_back(t);
    for (Transform* c : transform_.children()) c->object().collectInChildren<T>(out, includeInactive);
  }
  // Runs the enable or disable hooks of the subtree after its activity in the hierarchy changed.
  void hierarchyActivityChanged(bool wasActive);

  World* world_;
  std::uint64_t id_;
  std::string name_;
  // Tags are a small vocabulary that many objects share: each distinct one is kept once for the run.
  const std::string* tag_;
  int layer_ = 0;
  // Bits, so that the flags and the layer share one word: a crowd holds thousands of objects.
  bool active_ : 1 = true;
  bool destroyQueued_ : 1 = false;
  bool survivesLoads_ : 1 = false;
  bool reap_ : 1 = false;
  mutable bool hasLife_ : 1 = false;  // a life token was asked for (detail::lifeTokenOf)
  Transform transform_;
  pool::PooledVector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
