#pragma once
// Colliders: the shapes of the physics world. A collider joins the nearest rigid body in its object or
// its parents; without one it is static, and kinematic once its transform moves it.
#include <glm/glm.hpp>
#include <string>

// scene_object.h rather than component.h alone: the core's Value needs SceneObject complete.
#include "engine/core/scene_object.h"
#include "engine/physics/bounds.h"
#include "engine/physics/shape_geometry.h"

namespace engine {

class PhysicsWorld;
class RigidBody;

namespace physics_detail {
struct ColliderProxy;
struct WorldImpl;
}  // namespace physics_detail

class Collider : public Component {
 public:
  Collider() = default;
  Collider(const Collider&) = default;
  ~Collider() override;

  // Read before every physics step; changes take effect at the next one.
  bool isTrigger = false;
  glm::vec3 center{0.0f};  // local to the object, scaled with it

  // The world axis-aligned box around the shape as its transform places it now.
  Bounds bounds() const;
  // The rigid body this collider belongs to, or null (static or kinematic, or not in a physics world).
  RigidBody* attachedBody() const;
  const std::string& tag() const;

  // The shape with the given lossy scale applied; dimensions are made positive and non-degenerate.
  virtual ShapeGeometry scaledShape(const glm::vec3& lossyScale) const = 0;
  // Every field scaledShape reads, so that equal fields and scale give the same shape.
  virtual ShapeFields shapeFields() const = 0;
  ShapeGeometry worldShape() const;
  // False when a configured dimension is negative or not finite (the physics world reports it).
  virtual bool dimensionsValid() const = 0;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend struct physics_detail::WorldImpl;
  // Copies of a collider start unregistered.
  struct Registration {
    PhysicsWorld* world = nullptr;
    physics_detail::ColliderProxy* proxy = nullptr;
    Registration() = default;
    Registration(const Registration&) {}
    Registration& operator=(const Registration&) = delete;
    void reset() { world = nullptr, proxy = nullptr; }
  };
  Registration reg_;
};

}  // namespace engine
