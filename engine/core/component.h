#pragma once
// Behaviour components: the engine calls their hooks in the frame order written in world.cpp.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/value.h"

namespace engine {

class SceneObject;
class Transform;
class World;
class Collider;
struct Collision;

class Component {
 public:
  Component() = default;
  // Copies carry the field values only; the copy belongs to no object until it is attached.
  Component(const Component& o) : enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component();
  // Components come from the block pool: a crowd copied from one template is thousands of small blocks of a
  // few sizes, which the pool packs without the heap's header and rounding. The destructor is virtual, so
  // the size given back is the whole component's.
  ENGINE_POOLED_OBJECT

  virtual std::unique_ptr<Component> clone() const = 0;
  // The class name without namespaces ("GameManager"); used to name singleton objects.
  virtual std::string_view typeName() const = 0;

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  World& world() const;
  const std::string& name() const;
  bool compareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled, on an object active in the hierarchy, and its creation hook has run.
  bool isActiveAndEnabled() const { return live_; }

  // Messages by name: the operations a component exposes to buttons, delayed calls, the host and path movers.
  // Returns false when this component has no such operation.
  virtual bool receive(std::string_view operation, const Value& argument);

  // Delayed call by name, in game-time seconds. Every call queues one more independent call.
  void callLater(std::string operation, float delaySeconds);
  bool hasPendingCall(std::string_view operation) const;

  // Routines belong to this component: they end when it is destroyed or its object is deactivated.
  void startRoutine(Routine routine, std::string name = {});
  void stopRoutine(std::string_view name);
  void stopAllRoutines();

  LifeToken lifeToken() const {
    LifeToken token = detail::lifeTokenOf(this, hasLife_);
    hasLife_ = true;
    return token;
  }
  bool destroyQueued() const { return destroyQueued_; }

  // The hooks this component's class overrides, so that the frame loop and the physics world can leave out
  // calls that would do nothing. ComponentOf works them out from the class it is given (so a component class
  // derives through ComponentOf itself, as clone() needs too); any other class counts as overriding them all.
  enum Hooks : unsigned {
    StepHook = 1u << 0,
    FrameHook = 1u << 1,
    LateFrameHook = 1u << 2,
    TriggerHooks = 1u << 3,    // any of the trigger callbacks
    CollisionHooks = 1u << 4,  // any of the collision callbacks
    AllHooks = (1u << 5) - 1,
  };
  virtual unsigned hooks() const { return AllHooks; }
  // A small number for the component's class, for caches by class (componentCast); 0 when it has none.
  virtual std::uint32_t typeIndex() const { return 0; }

 protected:
  // Hooks, in the order the engine calls them.
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void onStep() {}
  virtual void onFrame() {}
  virtual void onLateFrame() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

 public:
  // Contact callbacks, delivered after each physics step.
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onCollisionStay(const Collision&) {}
  virtual void onCollisionExit(const Collision&) {}

 private:
  friend class SceneObject;
  friend class World;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyQueued_ = false;
  bool reap_ = false;
  mutable bool hasLife_ = false;  // a life token was asked for (detail::lifeTokenOf)
};

namespace detail {
std::string shortTypeName(const char* mangled);
std::uint32_t newComponentTypeIndex();
}  // namespace detail

// dynamic_cast<T*>(component), with the answer for each component class remembered: lookups by type walk
// many components a frame, and a failed dynamic_cast compares type names.
template <class T>
T* componentCast(Component* c) {
  const std::uint32_t type = c->typeIndex();
  if (type == 0) return dynamic_cast<T*>(c);
  constexpr std::ptrdiff_t kUnknown = std::numeric_limits<std::ptrdiff_t>::min();
  constexpr std::ptrdiff_t kNotA = kUnknown + 1;
  // By class: not yet asked, not a T, or where the T sits from the Component part (fixed for a class).
  thread_local std::vector<std::ptrdiff_t> offsets;
  if (type >= offsets.size()) offsets.resize(type + 1, kUnknown);
  std::ptrdiff_t& offset = offsets[type];
  if (offset == kUnknown) {
    T* t = dynamic_cast<T*>(c);
    offset = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : kNotA;
    return t;
  }
  if (offset == kNotA) return nullptr;
  return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
}

// Gives a component class its copy and its name: class Boat : public ComponentOf<Boat> { ... };
template <class Derived, class Base = Component>
class ComponentOf : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  std::string_view typeName() const override { return staticTypeName(); }
  static std::string_view staticTypeName() {
    static const std::string name = detail::shortTypeName(typeid(Derived).name());
    return name;
  }
  // Both describe Derived; an object of a class derived from it without ComponentOf gets the safe defaults.
  unsigned hooks() const override { return exactly() ? overriddenHooks() : Component::AllHooks; }
  std::uint32_t typeIndex() const override { return exactly() ? staticTypeIndex() : 0; }
  static std::uint32_t staticTypeIndex() {
    static const std::uint32_t index = detail::newComponentTypeIndex();
    return index;
  }

 private:
  bool exactly() const { return typeid(*this) == typeid(Derived); }

  // A hook counts as overridden unless `&Derived::hook` names Component's own member: an override anywhere
  // below Component, or one this class cannot see (protected or private in Derived), changes that.
  static constexpr unsigned overriddenHooks() {
    static_assert(sizeof(Derived) > 0, "the component class must be complete");
    using C = Component;
    unsigned h = 0;
    if constexpr (!requires {
                    { &Derived::onStep } -> std::same_as<void (C::*)()>;
                  })
      h |= C::StepHook;
    if constexpr (!requires {
                    { &Derived::onFrame } -> std::same_as<void (C::*)()>;
                  })
      h |= C::FrameHook;
    if constexpr (!requires {
                    { &Derived::onLateFrame } -> std::same_as<void (C::*)()>;
                  })
      h |= C::LateFrameHook;
    if constexpr (
        !requires {
          { &Derived::onTriggerEnter } -> std::same_as<void (C::*)(Collider&)>;
        } ||
        !requires {
          { &Derived::onTriggerStay } -> std::same_as<void (C::*)(Collider&)>;
        } ||
        !requires {
          { &Derived::onTriggerExit } -> std::same_as<void (C::*)(Collider&)>;
        })
      h |= C::TriggerHooks;
    if constexpr (
        !requires {
          { &Derived::onCollisionEnter } -> std::same_as<void (C::*)(const Collision&)>;
        } ||
        !requires {
          { &Derived::onCollisionStay } -> std::same_as<void (C::*)(const Collision&)>;
        } ||
        !requires {
          { &Derived::onCollisionExit } -> std::same_as<void (C::*)(const Collision&)>;
        })
      h |= C::CollisionHooks;
    return h;
  }
};

}  // namespace engine
