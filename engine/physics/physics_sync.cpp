// Keeping Bullet in step with the scene: before a step, what components and transforms changed is applied
// (rebuilt shapes, moved bodies and colliders, new settings); after it, the dynamic bodies' poses go back
// to their transforms.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world_impl.h"

namespace engine::physics_detail {

namespace {

bool sameValue(float a, float b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

// Drag as the step uses it: negative or non-finite values are reported once and count as 0.
float checkedDrag(float value, float& reported, const char* field, const RigidBody& rb) {
  if (std::isfinite(value) && value >= 0.0f) return value;
  if (!sameValue(value, reported))
    log("RigidBody on '" + rb.object().name() + "': " + field + " " + std::to_string(value) +
        " is not a finite value >= 0; using 0");
  reported = value;
  return 0.0f;
}

// Diagonal inertia about the centre of mass from the solid colliders, the mass shared out by volume.
// Products of inertia are dropped (exact for colliders on the body's axes).
btVector3 inertiaOf(const BodyProxy& b) {
  float volume = 0.0f;
  for (const ColliderProxy* c : b.children) volume += c->geometry.volume();
  if (b.children.empty() || !(volume > 0.0f)) return btVector3(1, 1, 1) * (b.mass / 6.0f);  // a unit cube
  glm::mat3 tensor(0.0f);
  for (const ColliderProxy* c : b.children) {
    float m = b.mass * c->geometry.volume() / volume;
    btVector3 local;
    c->shape->calculateLocalInertia(m, local);
    glm::mat3 r = glm::mat3_cast(toGlm(c->attachment->offset.getRotation()));
    glm::mat3 diag(0.0f);
    diag[0][0] = local.x();
    diag[1][1] = local.y();
    diag[2][2] = local.z();
    glm::vec3 d = toGlm(c->attachment->offset.getOrigin());
    tensor += r * diag * glm::transpose(r) + m * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
  }
  float floor = b.mass * 1e-6f;
  return btVector3(std::max(tensor[0][0], floor), std::max(tensor[1][1], floor),
                   std::max(tensor[2][2], floor));
}

// Nothing pollCollider reads changed since the last step but, perhaps, the transform: the common case is
// answered without the call.
bool fieldsUntouched(const ColliderProxy& c) {
  const Collider& col = *c.component;
  return col.isTrigger == c.trigger && col.center == c.center && col.shapeFields() == c.fields;
}

}  // namespace

// --- poses -----------------------------------------------------------------------------------------------

btTransform WorldImpl::bodyPose(const BodyProxy& b) const {
  // The Bullet body sits at the centre of mass; its compound is shifted to match.
  const Transform& t = b.component->transform();
  return toBt(t.rotation(), t.transformPoint(b.com));
}

btTransform WorldImpl::lonePose(const ColliderProxy& c) const {
  return toBt(c.poseRotation, c.posePosition);
}

void WorldImpl::placeLone(ColliderProxy& c) {
  const Transform& t = *c.transform;
  c.poseRotation = t.rotation();
  c.posePosition = t.transformPoint(c.center);
}

btTransform WorldImpl::relativePose(const ColliderProxy& c, const BodyProxy& b) const {
  const Transform& bt = b.component->transform();
  const Transform& ct = c.component->transform();
  glm::quat inverse = glm::inverse(bt.rotation());
  glm::vec3 offset = inverse * (ct.transformPoint(c.center) - bt.transformPoint(b.com));
  return toBt(glm::normalize(inverse * ct.rotation()), offset);
}

// --- shapes and settings ---------------------------------------------------------------------------------

void WorldImpl::refreshShape(ColliderProxy& c) {
  // Callers have taken the old shape out of Bullet.
  Collider& col = *c.component;
  ShapeGeometry geometry = col.scaledShape(c.scale);
  c.fields = col.shapeFields();
  c.trigger = col.isTrigger;
  c.center = col.center;
  if (c.shape && geometry == c.geometry) return;
  if (!col.dimensionsValid())
    log(std::string(col.typeName()) + " on '" + col.object().name() +
        "' has a negative or non-finite size; using its nearest valid size");
  c.geometry = geometry;
  c.shape = shapes.get(geometry);
}

float WorldImpl::checkedMass(BodyProxy& b) {
  const RigidBody& rb = *b.component;
  if (std::isfinite(rb.mass) && rb.mass > 0.0f) return rb.mass;
  if (!sameValue(rb.mass, b.reportedMass))
    log("RigidBody on '" + rb.object().name() + "': mass " + std::to_string(rb.mass) +
        " is not a positive finite value; keeping " + std::to_string(b.mass));
  b.reportedMass = rb.mass;
  return b.mass;
}

void WorldImpl::updateMass(BodyProxy& b) {
  btRigidBody& o = b.object();
  if (b.kinematic) {
    o.setMassProps(0.0f, btVector3(0, 0, 0));
    o.setCollisionFlags((o.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                        btCollisionObject::CF_KINEMATIC_OBJECT);
    o.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    o.setMassProps(b.mass, inertiaOf(b));
    o.setCollisionFlags(o.getCollisionFlags() &
                        ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT));
    if (o.getActivationState() == DISABLE_DEACTIVATION) o.forceActivationState(ACTIVE_TAG);
  }
  o.updateInertiaTensor();
}

void WorldImpl::applyGravity(BodyProxy& b) {
  btRigidBody& o = b.object();
  if (b.useGravity && !b.kinematic) {
    o.setFlags(o.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    o.setGravity(toBt(gravity));
  } else {
    o.setFlags(o.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    o.setGravity(btVector3(0, 0, 0));
  }
}

// --- rebuilds --------------------------------------------------------------------------------------------

void WorldImpl::rebuildBody(BodyProxy& b) {
  RigidBody& rb = *b.component;
  const Transform& t = rb.transform();
  btRigidBody& o = b.object();
  leaveWorld(b.actor);
  for (ColliderProxy* c : b.colliders) dropObject(c->actor);
  while (b.compound->getNumChildShapes() > 0)
    b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
  b.children.clear();

  b.mass = checkedMass(b);
  b.com = rb.centerOfMass;
  b.kinematic = rb.isKinematic;
  b.useGravity = rb.useGravity;
  b.scale = t.lossyScale();
  b.actor.mobility = b.kinematic ? Mobility::Kinematic : Mobility::Dynamic;
  btTransform pose = bodyPose(b);
  o.setWorldTransform(pose);
  o.setInterpolationWorldTransform(pose);

  // Colliders in registration order, so a rebuilt compound is laid out the same way every run.
  std::sort(b.colliders.begin(), b.colliders.end(),
            [](const ColliderProxy* x, const ColliderProxy* y) { return x->id < y->id; });
  const unsigned bodyChange = t.changeCount();
  for (ColliderProxy* c : b.colliders) {
    const Transform& ct = c->component->transform();
    c->absChange = ct.changeCount();
    c->relChange = c->absChange - bodyChange;
    c->parentSeen = ct.parent();
    c->scale = ct.lossyScale();
    refreshShape(*c);
    c->attachment->offset = relativePose(*c, b);
    c->attachment->childIndex = -1;
    if (!c->trigger) addChild(b, *c);
  }
  b.compound->recalculateLocalAabb();
  updateMass(b);
  for (ColliderProxy* c : b.colliders) createCarried(*c, b);
  if (b.kinematic) {
    o.setLinearVelocity(btVector3(0, 0, 0));
    o.setAngularVelocity(btVector3(0, 0, 0));
  }
  addObject(b.actor);
  applyGravity(b);
  if (!b.kinematic) o.activate(true);
  b.written = bodyChange;
  b.previous = b.current = RigidBody::Pose{t.position(), t.rotation()};
  b.dirty = false;
}

void WorldImpl::rebuildLone(ColliderProxy& c) {
  dropObject(c.actor);
  refreshShape(c);
  createLone(c);
}

void WorldImpl::relink(ColliderProxy& c, BodyProxy* body) {
  if (c.body)
    detachFromBody(c);
  else
    dropObject(c.actor);
  refreshShape(c);
  attach(c, body);
}

void WorldImpl::makeKinematic(ColliderProxy& c) {
  // Taken out and put back so the broadphase asks PairFilter again about its pairs.
  leaveWorld(c.actor);
  c.actor.mobility = Mobility::Kinematic;
  if (btCollisionObject* o = c.actor.object.get()) {
    o->setCollisionFlags((o->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                         btCollisionObject::CF_KINEMATIC_OBJECT);
    o->forceActivationState(DISABLE_DEACTIVATION);
  }
  addObject(c.actor);
}

// --- per-step polling ------------------------------------------------------------------------------------

void WorldImpl::pollBody(BodyProxy& b) {
  RigidBody& rb = *b.component;
  if (checkedMass(b) != b.mass || rb.centerOfMass != b.com || rb.isKinematic != b.kinematic) b.dirty = true;
  if (rb.useGravity != b.useGravity) {
    b.useGravity = rb.useGravity;
    applyGravity(b);
    if (!b.kinematic) b.object().activate(true);
  }
  const Transform& t = rb.transform();
  if (!b.dirty && t.changeCount() != b.written && t.lossyScale() != b.scale) b.dirty = true;
}

void WorldImpl::pollCollider(ColliderProxy& c, unsigned change) {
  Collider& col = *c.component;
  const Transform& t = *c.transform;
  const bool moved = change != c.absChange;
  bool rescaled = false;
  if (moved) {
    c.absChange = change;
    const glm::vec3 scale = t.lossyScale();
    rescaled = std::memcmp(&scale, &c.scale, sizeof scale) != 0;
    c.scale = scale;
    // Reparenting can hand the collider to another body, or free it from one.
    const void* parent = t.parent();
    if (parent || c.parentSeen) {
      c.parentSeen = parent;
      if (BodyProxy* nearest = nearestBody(col); nearest != c.body) {
        relink(c, nearest);
        return;
      }
    }
  }
  // Most colliders keep their fields and scale from step to step: their shape is worked out again only
  // when either changed.
  bool reshape = col.isTrigger != c.trigger;
  if (!reshape) {
    const ShapeFields fields = col.shapeFields();
    if (rescaled || !(fields == c.fields)) {
      reshape = !(col.scaledShape(c.scale) == c.geometry);
      if (!reshape) c.fields = fields;
    }
  }

  if (c.body) {
    BodyProxy& b = *c.body;
    if (b.dirty) return;  // the rebuild reads everything afresh
    if (reshape) {
      b.dirty = true;
      return;
    }
    const unsigned relative = change - b.component->transform().changeCount();
    if (relative == c.relChange && col.center == c.center) return;
    c.relChange = relative;
    c.center = col.center;
    Attachment& part = *c.attachment;
    part.offset = relativePose(c, b);
    if (part.childIndex >= 0) {
      b.compound->updateChildTransform(part.childIndex, part.offset);
      updateMass(b);
    }
    if (c.actor.object) c.actor.object->setWorldTransform(b.object().getWorldTransform() * part.offset);
    if (!b.kinematic) b.object().activate(true);
    return;
  }

  if (reshape) {
    rebuildLone(c);
  } else if (moved || col.center != c.center) {
    c.center = col.center;
    moveLone(c);
  }
}

void WorldImpl::moveLone(ColliderProxy& c) {
  // Moves before its first step only place it; later ones make it kinematic for good, so pairs do not
  // flicker when it pauses.
  if (c.settled && c.actor.mobility == Mobility::Static) makeKinematic(c);
  placeLone(c);
  const bool still = c.actor.mobility == Mobility::Static;
  if (btCollisionObject* o = c.actor.object.get()) {
    btTransform pose = lonePose(c);
    o->setWorldTransform(pose);
    if (still) o->setInterpolationWorldTransform(pose);
  }
  if (!c.actor.quiet) {
    if (still) world->updateSingleAabb(c.actor.object.get());
  } else if (still) {
    updateQuietBox(c);
  } else if (!c.boxPending) {
    // Bullet would work its box out in the next step's update of the moving objects' boxes.
    c.boxPending = true;
    pendingBoxes.push_back(&c);
  }
}

void WorldImpl::updateQuietBox(ColliderProxy& c) {
  // What Bullet's updateSingleAabb does for an object of this shape at this pose: the shape's box widened
  // by the contact breaking distance; a moving one whose box is absurdly large keeps its last box.
  btVector3 aabbMin, aabbMax;
  if (c.geometry.kind == ShapeGeometry::Kind::Sphere) {
    // The sphere shape's own box, without its calls: the origin less and plus its margin, which is its
    // radius (our spheres are never scaled). The turn does not enter.
    const btScalar r = c.geometry.radius;
    assert(c.shape->getMargin() == r);
    const btVector3 origin = toBt(c.posePosition);
    aabbMin = origin - btVector3(r, r, r);
    aabbMax = origin + btVector3(r, r, r);
  } else {
    c.shape->getAabb(lonePose(c), aabbMin, aabbMax);
  }
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  aabbMin -= threshold;
  aabbMax += threshold;
  if (c.actor.mobility == Mobility::Static || (aabbMax - aabbMin).length2() < btScalar(1e12))
    broadphase->setQuietAabb(c.actor.quiet, aabbMin, aabbMax);
}

void WorldImpl::updateQuietBoxes() {
  for (ColliderProxy* c : pendingBoxes) {
    c->boxPending = false;
    updateQuietBox(*c);
  }
  pendingBoxes.clear();
}

void WorldImpl::syncBodyPose(BodyProxy& b) {
  const Transform& t = b.component->transform();
  const unsigned change = t.changeCount();
  if (change == b.written) return;
  b.written = change;
  btRigidBody& o = b.object();
  btTransform pose = bodyPose(b);
  o.setWorldTransform(pose);
  if (!b.kinematic) {
    // A teleport: keeps its velocity, wakes, and is drawn where it landed.
    o.setInterpolationWorldTransform(pose);
    o.activate(true);
    b.previous = b.current = RigidBody::Pose{t.position(), t.rotation()};
  }
  placeCarried(b);
}

void WorldImpl::placeCarried(BodyProxy& b) {
  const btTransform& pose = b.object().getWorldTransform();
  for (ColliderProxy* c : b.colliders)
    if (c->actor.object) c->actor.object->setWorldTransform(pose * c->attachment->offset);
}

void WorldImpl::refreshListeners() {
  // Components come and go rarely; only then can a collider's trigger pairs start to matter.
  if (colliders.empty()) return;
  const std::uint64_t version = colliders.front()->component->world().componentSetVersion();
  if (version == componentSetSeen) return;
  componentSetSeen = version;
  for (auto& c : colliders) updateHeard(*c);
}

void WorldImpl::updateHeard(ColliderProxy& c) {
  const bool heard = hearsTriggers(c);
  if (heard == c.heard) return;
  c.heard = heard;
  if (!heard) return;  // its pairs end as they part; none of them is heard from now on
  // Bullet filters a pair when it begins: the collider's objects go out and back in, so that the pairs
  // left out so far begin now.
  auto reinsert = [this](Actor& a) {
    if (!a.inWorld) return;
    leaveWorld(a);
    addObject(a);
  };
  reinsert(c.actor);
}

void WorldImpl::sync() {
  refreshListeners();
  for (auto& b : bodies) pollBody(*b);
  // Each poll waits on its collider's component and transform, scattered over the heap: the next ones are
  // fetched while this one is checked.
  constexpr std::size_t kAhead = 2;
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    if (i + kAhead < colliders.size()) {
      const ColliderProxy& next = *colliders[i + kAhead];
      __builtin_prefetch(next.component);
      __builtin_prefetch(next.transform);
    }
    ColliderProxy& c = *colliders[i];
    if (c.parked) continue;
    const unsigned change = c.transform->changeCount();
    if (change == c.absChange && fieldsUntouched(c)) continue;
    pollCollider(c, change);
  }
  for (auto& b : bodies) {
    if (b->dirty)
      rebuildBody(*b);
    else
      syncBodyPose(*b);
  }
}

// --- the step --------------------------------------------------------------------------------------------

void WorldImpl::writeBack(BodyProxy& b) {
  const btTransform& w = b.object().getWorldTransform();
  Transform& t = b.component->transform();
  glm::quat rotation = toGlm(w.getRotation());
  t.setRotation(rotation);
  glm::vec3 pivot = toGlm(w.getOrigin());
  if (b.com != glm::vec3(0.0f)) pivot -= t.transformVector(b.com);
  t.setPosition(pivot);
  b.written = t.changeCount();
  b.previous = b.current;
  b.current = RigidBody::Pose{pivot, t.rotation()};
}

void WorldImpl::step(float dt) {
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;
  for (auto& bp : bodies) {
    BodyProxy& b = *bp;
    btRigidBody& o = b.object();
    b.activeBeforeStep = o.isActive();
    if (!b.kinematic && b.activeBeforeStep) {
      const RigidBody& rb = *b.component;
      float linear =
          std::max(0.0f, 1.0f - checkedDrag(rb.linearDrag, b.reportedLinearDrag, "linearDrag", rb) * dt);
      float angular =
          std::max(0.0f, 1.0f - checkedDrag(rb.angularDrag, b.reportedAngularDrag, "angularDrag", rb) * dt);
      o.setLinearVelocity(o.getLinearVelocity() * linear);
      o.setAngularVelocity(o.getAngularVelocity() * angular);
    }
    b.preStepVelocity = toGlm(o.getLinearVelocity());
  }

  updateQuietBoxes();
  world->stepSimulation(dt, 0, dt);

  for (auto& bp : bodies) {
    BodyProxy& b = *bp;
    if (b.kinematic) continue;
    b.stepTime = b.component->world().clock().preciseTime();
    if (b.activeBeforeStep || b.object().isActive()) {
      writeBack(b);
      placeCarried(b);
    } else {
      b.previous = b.current;
    }
  }
  for (auto& c : colliders) c->settled = true;
  contacts.gather(*dispatcher);
  broadphase->releaseUnpaired();
}

}  // namespace engine::physics_detail
