#pragma once
// Behaviour components: the engine calls their hooks in the frame order written in world.cpp.
#include <memory>
#include <string>
#include <string_view>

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

  LifeToken lifeToken() const { return life_; }
  bool destroyQueued() const { return destroyQueued_; }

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
  LifeToken life_ = std::make_shared<const bool>(true);
};

namespace detail {
std::string shortTypeName(const char* mangled);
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
};

}  // namespace engine
