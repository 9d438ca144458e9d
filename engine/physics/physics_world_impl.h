#pragma once
// The physics world's Bullet side: the dynamics world, the records of every registered body and collider,
// and the sync that keeps Bullet in step with the scene. Internal to engine/physics.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics_records.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/split_broadphase.h"

namespace engine::physics_detail {

// Which pairs Bullet looks at: bodies meet everything; kinematic colliders meet anything through a
// trigger; static colliders never meet each other; a body never meets its own colliders. A body's
// compound meets solid colliders only and its sensors meet triggers only: trigger pairs come and go
// all the time (sharks, spots), and a pair with a compound costs Bullet a heap allocation each time.
// A trigger pair does nothing but call back, so one that no component on either side would hear is left
// out (a crowd of sharks would otherwise cost a pair for every two that swim close).
bool actorsInteract(const Actor& a, const Actor& b);

// An actor's broadphase group: Bullet's default bit (queries test it) and these two, set as the actor goes
// into the world, so that PairFilter turns most pairs of a crowd of triggers away on the proxies alone.
inline constexpr int kTriggerGroup = 1 << 20;  // the actor is a trigger
inline constexpr int kHeardGroup = 1 << 21;    // its collider is heard (ColliderProxy::heard)

// Entries of Bullet's manifold and collision-algorithm pools. Every entry is written when the pool is made,
// so all of it is resident; the bench scenes and the levels' autopilot runs keep at most 21 manifolds at once
// (BenchWater1000), and a full pool falls back to the heap.
inline constexpr int kPoolEntries = 64;

class PairFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

inline Actor* actorOf(const btCollisionObject* o) {
  return o ? static_cast<Actor*>(o->getUserPointer()) : nullptr;
}

// Bullet's dynamics world, less a walk: each step Bullet looks for kinematic bodies among all collision
// objects, statics and triggers included, in case a body turned kinematic after it was added, and works out
// their velocities from their moves. Ours never turn: an object whose mobility changes is taken out and put
// back (WorldImpl::makeKinematic, rebuildBody), so every kinematic body is among the world's non-static ones;
// and sensors, whose velocities nothing reads, are left out.
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // Bullet's objects keep the order they would have with the quiet triggers among them (WorldImpl::order):
  // after a removal that moved the last object into `index`, that object goes back to the end.
  void undoSwap(int index);
  // The last object moves to `index`, the ones from there on one place up.
  void moveLastTo(int index);

 protected:
  void saveKinematicState(btScalar timeStep) override;
};

std::unique_ptr<btCollisionShape> buildShape(const ShapeGeometry& geometry);
// Whether any component on the collider's object, or on its body's object, has trigger callbacks.
bool hearsTriggers(const ColliderProxy& c);
// A Bullet object for one actor, static until its flags say otherwise.
std::unique_ptr<btRigidBody> newObject(btCollisionShape* shape, Actor* actor);
// A trigger's object (see Actor::object).
std::unique_ptr<btCollisionObject> newTriggerObject(btCollisionShape* shape, Actor* actor);

struct WorldImpl : SplitBroadphase::QuietObjects {
  explicit WorldImpl(PhysicsWorld& owner);
  ~WorldImpl();

  // A quiet trigger's Bullet object, while the broadphase needs one (split_broadphase.h).
  btCollisionObject* make(void* actor) override;
  void release(void* actor) override;

  // Registration, from the components' enable and disable hooks.
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void addBody(RigidBody& b);
  void removeBody(RigidBody& b);

  void setGravity(const glm::vec3& g);
  void sync();
  void step(float dt);

  // physics_world.cpp: links between colliders and bodies.
  BodyProxy* nearestBody(const Collider& c) const;
  void attach(ColliderProxy& c, BodyProxy* body);
  void detachFromBody(ColliderProxy& c);
  void createLone(ColliderProxy& c);
  // The Rider (trigger) or Sensor (solid) object that rides along with a body for one of its colliders.
  void createCarried(ColliderProxy& c, BodyProxy& b);
  void dropObject(Actor& a);
  // Into and out of the world: Bullet's, or for a quiet trigger only the broadphase's quiet list.
  void addObject(Actor& a);
  void leaveWorld(Actor& a);
  // Whether Bullet's array of objects is `order` less the quiet triggers (checked in debug builds).
  bool orderHolds() const;
  void addQuiet(Actor& a, int group);
  // A lone collider's object, placed at its last applied pose.
  void makeLoneObject(ColliderProxy& c);
  // Quiet triggers' objects come and go as sharks swim past: a freed one is kept for the next.
  std::unique_ptr<btCollisionObject> triggerObject(btCollisionShape* shape, Actor* actor);
  void spareObject(Actor& a);
  void addChild(BodyProxy& b, ColliderProxy& c);

  // physics_sync.cpp: applying the scene to Bullet.
  void refreshListeners();
  void updateHeard(ColliderProxy& c);
  void pollBody(BodyProxy& b);
  // `change` is the collider's Transform::changeCount() now; parked colliders are not polled.
  void pollCollider(ColliderProxy& c, unsigned change);
  void rebuildBody(BodyProxy& b);
  void rebuildLone(ColliderProxy& c);
  void moveLone(ColliderProxy& c);
  // The pose from the collider's transform, as the next lonePose.
  void placeLone(ColliderProxy& c);
  // A quiet trigger's box, as Bullet works it out for an object in its world.
  void updateQuietBox(ColliderProxy& c);
  // What Bullet's updateAabbs does for the quiet kinematic triggers that moved: before a step or a query.
  void updateQuietBoxes();
  void makeKinematic(ColliderProxy& c);
  void syncBodyPose(BodyProxy& b);
  void placeCarried(BodyProxy& b);
  void updateMass(BodyProxy& b);
  void applyGravity(BodyProxy& b);
  void refreshShape(ColliderProxy& c);
  void relink(ColliderProxy& c, BodyProxy* body);
  float checkedMass(BodyProxy& b);
  void writeBack(BodyProxy& b);
  btTransform bodyPose(const BodyProxy& b) const;
  btTransform lonePose(const ColliderProxy& c) const;
  btTransform relativePose(const ColliderProxy& c, const BodyProxy& b) const;

  PhysicsWorld& owner;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<SplitBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<DynamicsWorld> world;
  PairFilter filter;
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};

  ShapeCache shapes;  // before the records, so that it outlives their holds on its shapes
  std::vector<std::unique_ptr<BodyProxy>> bodies;
  std::vector<std::unique_ptr<ColliderProxy>> colliders;
  // Every actor in the world, quiet triggers included, in the order Bullet's array would hold them.
  std::vector<Actor*> order;
  std::vector<ColliderProxy*> pendingBoxes;  // ColliderProxy::boxPending
  std::vector<std::unique_ptr<btCollisionObject>> spareObjects;
  bool closing = false;  // the world goes: no order to keep
  std::uint32_t nextColliderId = 1;
  std::uint64_t componentSetSeen = 0;  // World::componentSetVersion() when the listeners were last read
  ContactTracker contacts;
  std::vector<ColliderProxy*> queryScratch;
};

}  // namespace engine::physics_detail
