/*
 * Places a collider's shape in the world and signs it in and out of the physics world as the
 * component is enabled and disabled. reg_ links the two: leaving goes through it and not through
 * the current service, so an unregistered collider does nothing.
 */
#include "engine/physics/collider.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

Collider::~Collider() {
  // Destroyed without its disable hook (a world torn down by hand): leave the physics world clean.
  if (reg_.world) reg_.world->impl_->removeCollider(*this);
}

Bounds Collider::bounds() const {
  const Transform& t = transform();
  glm::vec3 c = t.transformPoint(center);
  glm::vec3 e = worldShape().worldExtents(t.rotation());
  return Bounds{c - e, c + e};
}

ShapeGeometry Collider::worldShape() const {
  return scaledShape(transform().lossyScale());
}

// Null when the collider is not registered, or is registered without a body.
RigidBody* Collider::attachedBody() const {
  return reg_.proxy && reg_.proxy->body ? reg_.proxy->body->component : nullptr;
}

const std::string& Collider::tag() const {
  return object().tag();
}

void Collider::onEnable() {
  if (PhysicsWorld* physics = world().services().physics) physics->impl_->addCollider(*this);
}

void Collider::onDisable() {
  if (reg_.world) reg_.world->impl_->removeCollider(*this);
}

}  // namespace engine
