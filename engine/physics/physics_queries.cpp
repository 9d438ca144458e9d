// Ray and overlap queries. They first bring Bullet up to date with the scene, so an object moved by its
// transform this frame is found where it now is.
#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

namespace {

using physics_detail::Actor;
using physics_detail::actorOf;
using physics_detail::ColliderProxy;
using physics_detail::toBt;
using physics_detail::toGlm;

// Rays longer than this are cut to it: single-precision positions lose meaning beyond.
constexpr float kMaxRayLength = 1e5f;

// Broadphase filter shared by both queries: an object without an actor is refused, and a trigger
// passes unless the caller chose QueryTriggers::Ignore.
bool wanted(const btBroadphaseProxy* proxy, QueryTriggers triggers) {
  // Sensors double a body's solid colliders, which the queries find in its compound.
  const Actor* a = actorOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  return a && a->role != Actor::Role::Sensor && !(triggers == QueryTriggers::Ignore && a->trigger);
}

// Keeps the nearest usable collider of a ray test; `hit` stays null while nothing has been
// accepted, which is how raycast() tells a miss.
class ClosestHit : public btCollisionWorld::RayResultCallback {
 public:
  explicit ClosestHit(QueryTriggers triggers) : triggers_(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return RayResultCallback::needsCollision(proxy) && wanted(proxy, triggers_);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // A compound reports the child it hit as the "triangle index" of its local shape info.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderProxy* c = actorOf(r.m_collisionObject)->colliderAt(child);
    // Returning the fraction unchanged leaves the ray unclipped, so a collider about to be
    // destroyed or switched off does not hide one behind it.
    if (!c || !c->usable()) return m_closestHitFraction;
    // Shortens the ray to this hit, so later candidates must be nearer to count.
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    hit = c;
    // A normal given in the object's own frame needs only the rotation, not the position.
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }

  ColliderProxy* hit = nullptr;
  btVector3 normal{0, 0, 0};

 private:
  QueryTriggers triggers_;
};

// Gathers each usable collider touching the probe once, in whatever order Bullet reports the
// contacts.
class Overlaps : public btCollisionWorld::ContactResultCallback {
 public:
  Overlaps(const btCollisionObject* probe, QueryTriggers triggers, std::vector<ColliderProxy*>& out)
      : probe_(probe), triggers_(triggers), out_(out) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ContactResultCallback::needsCollision(proxy) && wanted(proxy, triggers_);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also reports points that are close but still apart: a distance of 0.01 is skipped,
    // while 0 or -0.01 counts as touching.
    if (cp.getDistance() > 0.0f) return 0;
    // The probe can be on either side of the pair, and the child index must come from the same
    // side as the other object.
    bool firstIsProbe = w0->getCollisionObject() == probe_;
    const btCollisionObject* other = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
    ColliderProxy* c = actorOf(other)->colliderAt(firstIsProbe ? index1 : index0);
    // One collider can yield several contact points, hence the search before adding.
    if (c && c->usable() && std::find(out_.begin(), out_.end(), c) == out_.end()) out_.push_back(c);
    return 0;
  }

 private:
  const btCollisionObject* probe_;
  QueryTriggers triggers_;
  std::vector<ColliderProxy*>& out_;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, QueryTriggers triggers) {
  float length = glm::length(direction);
  // The negated comparisons also turn away NaN; an infinite maxDistance passes and is cut to
  // kMaxRayLength below.
  if (!(length > 0.0f) || !std::isfinite(length) || !(maxDistance > 0.0f)) return std::nullopt;
  // The order matters: sync() moves objects and may queue quiet triggers' boxes, which
  // updateQuietBoxes() then applies; updateAabbs() refreshes the objects in Bullet's world. The
  // broadphase would otherwise search old boxes.
  impl_->sync();
  impl_->updateQuietBoxes();
  impl_->world->updateAabbs();
  float reach = std::min(maxDistance, kMaxRayLength);
  glm::vec3 dir = direction / length;
  btVector3 from = toBt(origin), to = toBt(origin + dir * reach);
  ClosestHit result(triggers);
  impl_->world->rayTest(from, to, result);
  if (!result.hit) return std::nullopt;
  float t = result.m_closestHitFraction;
  // The fraction is of `reach`, not of the direction's length: direction (0, 0, 2), maxDistance 50
  // and fraction 0.25 give distance 12.5 and a point 12.5 along z.
  return RaycastHit{origin + dir * (reach * t), glm::normalize(toGlm(result.normal)), reach * t,
                    result.hit->component};
}

std::size_t PhysicsWorld::overlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                                        QueryTriggers triggers) {
  // Cleared before the radius check, so an invalid radius leaves an empty list, not the caller's
  // old entries.
  out.clear();
  if (!(radius >= 0.0f) || !std::isfinite(radius)) return 0;
  impl_->sync();
  impl_->updateQuietBoxes();
  impl_->world->updateAabbs();
  // A radius of 0 is accepted and tested as a sphere of kMinShapeExtent.
  btSphereShape sphere(std::max(radius, kMinShapeExtent));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
  std::vector<ColliderProxy*>& found = impl_->queryScratch;
  found.clear();
  Overlaps result(&probe, triggers, found);
  impl_->world->contactTest(&probe, result);
  // Registration order makes the result independent of the order in which contacts were found.
  std::sort(found.begin(), found.end(),
            [](const ColliderProxy* a, const ColliderProxy* b) { return a->id < b->id; });
  for (ColliderProxy* c : found) out.push_back(c->component);
  return out.size();
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const glm::vec3& center, float radius,
                                                   QueryTriggers triggers) {
  std::vector<Collider*> out;
  overlapSphere(center, radius, out, triggers);
  return out;
}

}  // namespace engine
