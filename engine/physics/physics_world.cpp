#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cassert>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<physics_detail::WorldImpl>(*this)) {}
PhysicsWorld::~PhysicsWorld() = default;

glm::vec3 PhysicsWorld::gravity() const {
  return impl_->gravity;
}
void PhysicsWorld::setGravity(const glm::vec3& g) {
  impl_->setGravity(g);
}
void PhysicsWorld::syncTransforms() {
  impl_->sync();
}
std::size_t PhysicsWorld::bodyCount() const {
  return impl_->bodies.size();
}
std::size_t PhysicsWorld::colliderCount() const {
  return impl_->colliders.size();
}

void PhysicsWorld::simulate(float step) {
  impl_->sync();
  impl_->step(step);
}

void PhysicsWorld::deliverContacts() {
  impl_->contacts.deliver();
}

namespace physics_detail {

namespace {
template <class T>
void eraseValue(std::vector<T*>& v, T* value) {
  v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

// Removes a record by moving the last one into its slot.
template <class T>
void eraseSlot(std::vector<std::unique_ptr<T>>& v, std::size_t slot) {
  if (slot + 1 != v.size()) {
    v[slot] = std::move(v.back());
    v[slot]->slot = slot;
  }
  v.pop_back();
}

}  // namespace

std::unique_ptr<btRigidBody> newObject(btCollisionShape* shape, Actor* actor) {
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape, btVector3(0, 0, 0));
  auto o = std::make_unique<btRigidBody>(info);
  o->setUserPointer(actor);
  // Sleep below 0.1 m/s and 0.1 rad/s held for Bullet's two seconds.
  o->setSleepingThresholds(0.1f, 0.1f);
  return o;
}

std::unique_ptr<btCollisionObject> newTriggerObject(btCollisionShape* shape, Actor* actor) {
  auto o = std::make_unique<btCollisionObject>();
  o->setCollisionShape(shape);
  o->setUserPointer(actor);
  return o;
}

bool hearsTriggers(const ColliderProxy& c) {
  auto listens = [](const SceneObject& o) {
    for (const auto& component : o.components())
      if (component->hooks() & Component::TriggerHooks) return true;
    return false;
  };
  const SceneObject& own = c.component->object();
  if (listens(own)) return true;
  const SceneObject* body = c.body ? &c.body->component->object() : nullptr;
  return body && body != &own && listens(*body);
}

bool actorsInteract(const Actor& a, const Actor& b) {
  if (a.body && a.body == b.body) return false;
  if ((a.role == Actor::Role::Body && b.trigger) || (b.role == Actor::Role::Body && a.trigger)) return false;
  if ((a.role == Actor::Role::Sensor && !b.trigger) || (b.role == Actor::Role::Sensor && !a.trigger))
    return false;
  if ((a.trigger || b.trigger) && !(a.collider && a.collider->heard) && !(b.collider && b.collider->heard))
    return false;
  if (a.mobility == Mobility::Dynamic || b.mobility == Mobility::Dynamic) return true;
  if (a.mobility == Mobility::Static && b.mobility == Mobility::Static) return false;
  return a.trigger || b.trigger;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  // The rule of actorsInteract for a trigger pair nobody hears, read off the proxies' groups.
  const int groups = p0->m_collisionFilterGroup | p1->m_collisionFilterGroup;
  if ((groups & kTriggerGroup) && !(groups & kHeardGroup)) return false;
  // A quiet trigger may have no object yet: its proxy knows its actor.
  auto actor = [](const btBroadphaseProxy* p) {
    const int group = p->m_collisionFilterGroup;
    if ((group & kTriggerGroup) && !(group & kHeardGroup) && !p->m_clientObject)
      return static_cast<const Actor*>(SplitBroadphase::ownerOf(p));
    return static_cast<const Actor*>(actorOf(static_cast<const btCollisionObject*>(p->m_clientObject)));
  };
  const Actor* a = actor(p0);
  const Actor* b = actor(p1);
  return a && b && actorsInteract(*a, *b);
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
    // A sensor's velocity is never read: it meets only triggers, without contact response, and its body's
    // velocity is the one contacts report.
    if (const Actor* a = actorOf(body); a && a->role == Actor::Role::Sensor) continue;
    body->saveKinematicState(timeStep);
  }
}

void DynamicsWorld::undoSwap(int index) {
  const int n = m_collisionObjects.size();
  if (index >= n) return;
  btCollisionObject* moved = m_collisionObjects[index];
  for (int i = index; i + 1 < n; ++i) {
    m_collisionObjects[i] = m_collisionObjects[i + 1];
    m_collisionObjects[i]->setWorldArrayIndex(i);
  }
  m_collisionObjects[n - 1] = moved;
  moved->setWorldArrayIndex(n - 1);
}

void DynamicsWorld::moveLastTo(int index) {
  const int n = m_collisionObjects.size();
  btCollisionObject* moved = m_collisionObjects[n - 1];
  for (int i = n - 1; i > index; --i) {
    m_collisionObjects[i] = m_collisionObjects[i - 1];
    m_collisionObjects[i]->setWorldArrayIndex(i);
  }
  m_collisionObjects[index] = moved;
  moved->setWorldArrayIndex(index);
}

ColliderProxy* Actor::colliderAt(int childIndex) const {
  if (role != Role::Body) return collider;
  if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= body->children.size()) return nullptr;
  return body->children[static_cast<std::size_t>(childIndex)];
}

bool ColliderProxy::usable() const {
  return !life.expired() && component->isActiveAndEnabled() && !component->destroyQueued();
}

WorldImpl::WorldImpl(PhysicsWorld& o) : owner(o) {
  // Bullet's pools start at 4096 manifolds and algorithms, a fifth of a headless start's work to set up; a
  // scene of ours keeps far fewer at once, and a full pool falls back to the heap.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = kPoolEntries;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = kPoolEntries;
  config = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  // Triggers nobody hears wait in a list of their own, out of the pair search (split_broadphase.h).
  broadphase = std::make_unique<SplitBroadphase>(kTriggerGroup, kHeardGroup);
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<DynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  world->setGravity(toBt(gravity));
  // Static objects never move unless we move them, and then we refresh their boxes ourselves.
  world->setForceUpdateAllAabbs(false);
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  broadphase->setQuietObjects(this);
}

WorldImpl::~WorldImpl() {
  // Components outliving the world become unregistered; Bullet objects go before the world they are in.
  closing = true;
  for (auto& c : colliders) {
    c->component->reg_.reset();
    dropObject(c->actor);
  }
  for (auto& b : bodies) {
    b->component->reg_.reset();
    dropObject(b->actor);
  }
  contacts.clear();
  bodies.clear();
  colliders.clear();
}

void WorldImpl::dropObject(Actor& a) {
  leaveWorld(a);
  a.object.reset();
}

void WorldImpl::addObject(Actor& a) {
  // PairFilter decides which pairs exist; the group only carries what it reads first.
  int group = btBroadphaseProxy::DefaultFilter;
  if (a.trigger) group |= kTriggerGroup;
  if (a.collider && a.collider->heard) group |= kHeardGroup;
  if (!closing) {
    a.place = static_cast<std::uint32_t>(order.size());
    order.push_back(&a);
  }
  a.inWorld = true;
  if (a.role == Actor::Role::Lone && a.trigger && !(group & kHeardGroup)) {
    addQuiet(a, group);
    assert(orderHolds());
    return;
  }
  if (!a.object) makeLoneObject(*a.collider);  // a quiet trigger that is heard now
  if (auto* body = btRigidBody::upcast(a.object.get())) {
    world->addRigidBody(body, group, btBroadphaseProxy::AllFilter);
  } else {
    // As Bullet puts a static rigid body to sleep when it is added, so a static trigger meets only awake
    // objects.
    if (a.object->isStaticObject()) a.object->setActivationState(ISLAND_SLEEPING);
    world->addCollisionObject(a.object.get(), group, btBroadphaseProxy::AllFilter);
  }
  assert(orderHolds());
}

void WorldImpl::addQuiet(Actor& a, int group) {
  // The box Bullet gives an object it adds: its shape's, without the contact margin that updates add.
  ColliderProxy& c = *a.collider;
  btVector3 aabbMin, aabbMax;
  c.shape->getAabb(lonePose(c), aabbMin, aabbMax);
  spareObject(a);
  a.quiet = broadphase->createQuietProxy(aabbMin, aabbMax, &a, group, btBroadphaseProxy::AllFilter);
  // Bullet would update a kinematic one's box in the next step, whether it moved or not.
  if (a.mobility == Mobility::Kinematic && !c.boxPending) {
    c.boxPending = true;
    pendingBoxes.push_back(&c);
  }
}

void WorldImpl::leaveWorld(Actor& a) {
  if (!a.inWorld) return;
  a.inWorld = false;
  // The last actor takes the leaver's place, as in Bullet's array.
  Actor* last = nullptr;
  if (!closing) {
    last = order.back();
    order[a.place] = last;
    last->place = a.place;
    order.pop_back();
    if (last == &a) last = nullptr;
  }
  if (a.quiet) {
    ColliderProxy& c = *a.collider;
    if (c.boxPending) {
      pendingBoxes.erase(std::find(pendingBoxes.begin(), pendingBoxes.end(), &c));
      c.boxPending = false;
    }
    // What Bullet's removeCollisionObject does with a proxy.
    broadphase->getOverlappingPairCache()->cleanProxyFromPairs(a.quiet, dispatcher.get());
    broadphase->destroyProxy(a.quiet, dispatcher.get());
    a.quiet = nullptr;
    spareObject(a);
    if (last && !last->quiet) {
      // The last actor is the last of Bullet's objects too: it moves to the place of the quiet one.
      int index = 0;
      for (std::uint32_t i = 0; i < last->place; ++i)
        if (!order[i]->quiet) ++index;
      world->moveLastTo(index);
    }
    assert(orderHolds());
    return;
  }
  const int index = a.object->getWorldArrayIndex();
  world->removeCollisionObject(a.object.get());
  // Bullet moved its last object into the gap, where a quiet one would have gone.
  if (last && last->quiet) world->undoSwap(index);
  assert(orderHolds());
}

bool WorldImpl::orderHolds() const {
  if (closing) return true;
  const btCollisionObjectArray& objects = world->getCollisionObjectArray();
  int next = 0;  // Bullet's objects are the actors in order, less the quiet ones
  for (std::size_t i = 0; i < order.size(); ++i) {
    const Actor& a = *order[i];
    if (a.place != i || !a.inWorld) return false;
    if (a.quiet) continue;
    if (next >= objects.size() || objects[next] != a.object.get() ||
        objects[next]->getWorldArrayIndex() != next)
      return false;
    ++next;
  }
  return next == objects.size();
}

std::unique_ptr<btCollisionObject> WorldImpl::triggerObject(btCollisionShape* shape, Actor* actor) {
  if (spareObjects.empty()) return newTriggerObject(shape, actor);
  std::unique_ptr<btCollisionObject> o = std::move(spareObjects.back());
  spareObjects.pop_back();
  // Made afresh in place: nothing of its last owner stays.
  btCollisionObject* raw = o.get();
  std::destroy_at(raw);
  new (raw) btCollisionObject();
  raw->setCollisionShape(shape);
  raw->setUserPointer(actor);
  return o;
}

void WorldImpl::spareObject(Actor& a) {
  if (a.object) spareObjects.push_back(std::move(a.object));
}

void WorldImpl::makeLoneObject(ColliderProxy& c) {
  c.actor.object = c.trigger ? triggerObject(c.shape.get(), &c.actor) : newObject(c.shape.get(), &c.actor);
  btCollisionObject& o = *c.actor.object;
  int flags = o.getCollisionFlags() & ~(btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (c.actor.mobility == Mobility::Kinematic) {
    flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    o.forceActivationState(DISABLE_DEACTIVATION);
  }
  o.setCollisionFlags(flags);
  btTransform pose = lonePose(c);
  o.setWorldTransform(pose);
  o.setInterpolationWorldTransform(pose);
}

btCollisionObject* WorldImpl::make(void* actor) {
  Actor& a = *static_cast<Actor*>(actor);
  makeLoneObject(*a.collider);
  if (a.mobility == Mobility::Static) a.object->setActivationState(ISLAND_SLEEPING);
  return a.object.get();
}

void WorldImpl::release(void* actor) {
  spareObject(*static_cast<Actor*>(actor));
}

// --- registration ----------------------------------------------------------------------------------------

void WorldImpl::addCollider(Collider& component) {
  if (component.reg_.world) return;
  auto proxy = std::make_unique<ColliderProxy>();
  ColliderProxy& c = *proxy;
  c.component = &component;
  c.life = component.lifeToken();
  c.id = nextColliderId++;
  c.slot = colliders.size();
  const Transform& t = component.transform();
  c.transform = &t;
  c.absChange = t.changeCount();
  c.parentSeen = t.parent();
  c.scale = t.lossyScale();
  colliders.push_back(std::move(proxy));
  component.reg_.world = &owner;
  component.reg_.proxy = &c;
  refreshShape(c);
  attach(c, nearestBody(component));
}

void WorldImpl::removeCollider(Collider& component) {
  ColliderProxy* c = component.reg_.proxy;
  if (!c) return;
  contacts.forget(c->id);
  if (c->body) detachFromBody(*c);
  dropObject(c->actor);
  component.reg_.reset();
  eraseSlot(colliders, c->slot);
}

void WorldImpl::addBody(RigidBody& component) {
  if (component.reg_.world) return;
  auto proxy = std::make_unique<BodyProxy>();
  BodyProxy& b = *proxy;
  b.component = &component;
  b.life = component.lifeToken();
  b.slot = bodies.size();
  b.compound = std::make_unique<btCompoundShape>(false);
  b.actor.role = Actor::Role::Body;
  b.actor.body = &b;
  b.actor.mobility = component.isKinematic ? Mobility::Kinematic : Mobility::Dynamic;
  b.actor.object = newObject(b.compound.get(), &b.actor);
  b.object().setLinearVelocity(toBt(component.velocity_));
  b.object().setAngularVelocity(toBt(component.angularVelocity_));
  b.mass = component.mass > 0.0f ? component.mass : 1.0f;
  b.reportedMass = b.mass;
  b.reportedLinearDrag = component.linearDrag;
  b.reportedAngularDrag = component.angularDrag;
  bodies.push_back(std::move(proxy));
  component.reg_.world = &owner;
  component.reg_.proxy = &b;

  // Colliders below it, down to the next body, join it now.
  for (Collider* col : component.object().getComponentsInChildren<Collider>(true))
    if (ColliderProxy* c = col->reg_.proxy; c && !c->parked && nearestBody(*col) == &b) attach(*c, &b);
  rebuildBody(b);
}

void WorldImpl::removeBody(RigidBody& component) {
  BodyProxy* bp = component.reg_.proxy;
  if (!bp) return;
  BodyProxy& b = *bp;
  component.velocity_ = toGlm(b.object().getLinearVelocity());
  component.angularVelocity_ = toGlm(b.object().getAngularVelocity());
  component.reg_.reset();
  dropObject(b.actor);

  // Its colliders fall to the next body up, or stand alone; those going away with it wait for their own
  // disable hook without a Bullet object.
  std::vector<ColliderProxy*> orphans = b.colliders;
  for (ColliderProxy* c : orphans) {
    detachFromBody(*c);
    if (c->component->destroyQueued())
      c->parked = true;
    else
      attach(*c, nearestBody(*c->component));
  }
  eraseSlot(bodies, b.slot);
}

// --- links between colliders and bodies ------------------------------------------------------------------

BodyProxy* WorldImpl::nearestBody(const Collider& c) const {
  for (const SceneObject* o = &c.object(); o; o = o->parent())
    for (const auto& component : o->components())
      if (auto* rb = dynamic_cast<RigidBody*>(component.get()); rb && rb->reg_.world == &owner)
        return rb->reg_.proxy;
  return nullptr;
}

void WorldImpl::attach(ColliderProxy& c, BodyProxy* body) {
  c.parked = false;
  if (c.body == body && (body || c.actor.inWorld)) return;
  if (c.body) detachFromBody(c);
  dropObject(c.actor);
  c.body = body;
  c.heard = hearsTriggers(c);
  if (body) {
    c.attachment = std::make_unique<Attachment>();
    body->colliders.push_back(&c);
    body->dirty = true;
  } else {
    createLone(c);
  }
}

void WorldImpl::detachFromBody(ColliderProxy& c) {
  BodyProxy& b = *c.body;
  eraseValue(b.colliders, &c);
  if (const int child = c.attachment->childIndex; child >= 0) {
    // Bullet moves the last child into the freed index; the index map follows.
    auto i = static_cast<std::size_t>(child);
    b.compound->removeChildShapeByIndex(child);
    b.children[i] = b.children.back();
    b.children[i]->attachment->childIndex = child;
    b.children.pop_back();
    b.compound->recalculateLocalAabb();
  }
  c.attachment.reset();
  dropObject(c.actor);
  c.actor = Actor{};
  c.body = nullptr;
  b.dirty = true;
}

void WorldImpl::createLone(ColliderProxy& c) {
  Mobility mobility = c.actor.mobility;
  dropObject(c.actor);
  c.actor.role = Actor::Role::Lone;
  c.actor.body = nullptr;
  c.actor.collider = &c;
  c.actor.trigger = c.trigger;
  c.actor.mobility = mobility == Mobility::Kinematic ? Mobility::Kinematic : Mobility::Static;
  placeLone(c);
  addObject(c.actor);
}

void WorldImpl::createCarried(ColliderProxy& c, BodyProxy& b) {
  dropObject(c.actor);
  c.actor.role = c.trigger ? Actor::Role::Rider : Actor::Role::Sensor;
  c.actor.body = &b;
  c.actor.collider = &c;
  c.actor.trigger = c.trigger;
  c.actor.mobility = b.actor.mobility;
  c.actor.object = c.trigger ? newTriggerObject(c.shape.get(), &c.actor) : newObject(c.shape.get(), &c.actor);
  btCollisionObject& o = *c.actor.object;
  o.setCollisionFlags((o.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                      btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  o.forceActivationState(DISABLE_DEACTIVATION);
  btTransform pose = b.object().getWorldTransform() * c.attachment->offset;
  o.setWorldTransform(pose);
  o.setInterpolationWorldTransform(pose);
  addObject(c.actor);
}

void WorldImpl::addChild(BodyProxy& b, ColliderProxy& c) {
  c.attachment->childIndex = b.compound->getNumChildShapes();
  b.compound->addChildShape(c.attachment->offset, c.shape.get());
  b.children.push_back(&c);
}

void WorldImpl::setGravity(const glm::vec3& g) {
  gravity = g;
  world->setGravity(toBt(g));
  // Bullet passes new gravity to awake bodies only; every body gets it, and sleepers wake to feel it.
  for (auto& b : bodies) {
    applyGravity(*b);
    if (!b->kinematic) b->object().activate(true);
  }
}

}  // namespace physics_detail
}  // namespace engine
