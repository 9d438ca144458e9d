// Drag. The physics world applies drag itself, the same way for every body, once per step and before the
// step is simulated (after the step hooks have added their forces):
//     v <- v * max(0, 1 - linearDrag * dt)      w <- w * max(0, 1 - angularDrag * dt)
// Bullet's own damping stays 0: it must lie in [0, 1], while the game drives linear drag up to 10.
// With dt = 0.02 s, a drag of 10 keeps 80% of the velocity per step, and a drag of 50 or more stops the
// body within one step. Negative or non-finite drag is reported and treated as 0.
#include "engine/physics/rigid_body.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

using physics_detail::toBt;
using physics_detail::toGlm;

RigidBody::~RigidBody() {
  if (reg_.world) reg_.world->impl_->removeBody(*this);
}

void RigidBody::onEnable() {
  if (PhysicsWorld* physics = world().services().physics) physics->impl_->addBody(*this);
}

void RigidBody::onDisable() {
  if (reg_.world) reg_.world->impl_->removeBody(*this);
}

bool RigidBody::simulatedDynamic() const {
  return reg_.proxy && !reg_.proxy->kinematic && !isKinematic;
}

glm::vec3 RigidBody::velocity() const {
  return reg_.proxy ? toGlm(reg_.proxy->object().getLinearVelocity()) : velocity_;
}

void RigidBody::setVelocity(const glm::vec3& v) {
  velocity_ = v;
  if (!simulatedDynamic()) return;
  reg_.proxy->object().setLinearVelocity(toBt(v));
  reg_.proxy->object().activate(true);
}

glm::vec3 RigidBody::angularVelocity() const {
  return reg_.proxy ? toGlm(reg_.proxy->object().getAngularVelocity()) : angularVelocity_;
}

void RigidBody::setAngularVelocity(const glm::vec3& w) {
  angularVelocity_ = w;
  if (!simulatedDynamic()) return;
  reg_.proxy->object().setAngularVelocity(toBt(w));
  reg_.proxy->object().activate(true);
}

glm::vec3 RigidBody::worldCenterOfMass() const {
  return transform().transformPoint(centerOfMass);
}

void RigidBody::addForce(const glm::vec3& f) {
  if (!simulatedDynamic() || f == glm::vec3(0.0f)) return;
  btRigidBody& o = reg_.proxy->object();
  o.applyCentralForce(toBt(f));
  o.activate(true);
}

void RigidBody::addForceAtPosition(const glm::vec3& f, const glm::vec3& point) {
  if (!simulatedDynamic() || f == glm::vec3(0.0f)) return;
  // The lever arm from the transform, so a body placed in this same step gets the right torque.
  btRigidBody& o = reg_.proxy->object();
  o.applyForce(toBt(f), toBt(point - worldCenterOfMass()));
  o.activate(true);
}

void RigidBody::addTorque(const glm::vec3& t) {
  if (!simulatedDynamic() || t == glm::vec3(0.0f)) return;
  btRigidBody& o = reg_.proxy->object();
  o.applyTorque(toBt(t));
  o.activate(true);
}

void RigidBody::addRelativeForce(const glm::vec3& f) {
  addForce(transform().rotation() * f);
}
void RigidBody::addRelativeTorque(const glm::vec3& t) {
  addTorque(transform().rotation() * t);
}

bool RigidBody::sleeping() const {
  return simulatedDynamic() && reg_.proxy->object().getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::wakeUp() {
  if (simulatedDynamic()) reg_.proxy->object().activate(true);
}

RigidBody::Pose RigidBody::drawPose() const {
  const Transform& t = transform();
  Pose now{t.position(), t.rotation()};
  const physics_detail::BodyProxy* b = reg_.proxy;
  // Teleported since the last step, or nothing to blend: draw what the transform says.
  if (!interpolate || !simulatedDynamic() || t.changeCount() != b->written) return now;
  const Clock& clock = world().clock();
  float alpha = static_cast<float>((clock.preciseTime() - b->stepTime) / clock.fixedDeltaTime());
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  return Pose{glm::mix(b->previous.position, b->current.position, alpha),
              glm::slerp(b->previous.rotation, b->current.rotation, alpha)};
}

}  // namespace engine
