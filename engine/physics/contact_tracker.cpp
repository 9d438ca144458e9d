/*
 * Turns the contact points Bullet holds into enter, stay and exit callbacks. gather() reduces the
 * points to touches sorted by collider pair, compares those pairs with the ones kept from the
 * previous gather and queues events; deliver() then calls the components on both sides and empties
 * the queue. Keeping the two apart means callbacks, which may change the scene, do not run during
 * the walk over Bullet's manifolds. Events hold a copy of their pair and an index range into
 * contacts_, so both lists are cleared together.
 */
#include "engine/physics/contact_tracker.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world_impl.h"

namespace engine::physics_detail {

namespace {

// Solid contacts count from this separation on: resting contact hovers around zero.
constexpr float kContactSlop = 0.01f;

// A dynamic body gives the velocity saved before the step, because the solver has since changed
// the current one.
glm::vec3 velocityOf(const Actor& a) {
  if (a.body) {
    const BodyProxy& b = *a.body;
    return b.kinematic ? toGlm(b.object().getLinearVelocity()) : b.preStepVelocity;
  }
  // A trigger's object has no velocity; Bullet works out none for kinematic triggers either.
  const btRigidBody* lone = a.object ? btRigidBody::upcast(a.object.get()) : nullptr;
  return lone && a.mobility == Mobility::Kinematic ? toGlm(lone->getLinearVelocity()) : glm::vec3(0.0f);
}

// Reads the collider itself, so callers first make sure it still exists.
bool live(const Collider& c) {
  return c.isActiveAndEnabled() && !c.destroyQueued();
}

}  // namespace

void ContactTracker::gather(btDispatcher& dispatcher) {
  touches_.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const Actor* a0 = actorOf(m->getBody0());
    const Actor* a1 = actorOf(m->getBody1());
    if (!a0 || !a1) continue;
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      const float d = p.getDistance();
      if (d > kContactSlop) continue;
      // Looked up per point, because one body can carry several colliders and a single manifold
      // can then mix several pairs.
      ColliderProxy* c0 = a0->colliderAt(p.m_index0);
      ColliderProxy* c1 = a1->colliderAt(p.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const bool trigger = c0->trigger || c1->trigger;
      // Triggers need real overlap; solid contacts matter only where a dynamic body takes part.
      if (trigger ? d > 0.0f : (a0->mobility != Mobility::Dynamic && a1->mobility != Mobility::Dynamic))
        continue;
      if (!c0->usable() || !c1->usable()) continue;
      // The lower id becomes the low side, so a pair has one identity whichever body Bullet lists
      // first.
      const bool swap = c1->id < c0->id;
      Touch t;
      t.low = swap ? c1->id : c0->id;
      t.high = swap ? c0->id : c1->id;
      // A Bullet manifold holds up to four points, so this is unique per point (manifold 2, point
      // 3 gives 11) and makes the sort order definite.
      t.order = static_cast<std::uint32_t>(i * 4 + j);
      t.lowSide = swap ? c1 : c0;
      t.highSide = swap ? c0 : c1;
      t.trigger = trigger;
      // Kept as the low side sees it: the high side's velocity minus its own. The normal below
      // likewise points toward the low side.
      t.relativeVelocity = swap ? velocityOf(*a0) - velocityOf(*a1) : velocityOf(*a1) - velocityOf(*a0);
      // Bullet's normal points from body 1 toward body 0.
      glm::vec3 normal = toGlm(p.m_normalWorldOnB);
      t.contact = ContactPoint{toGlm((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f),
                               swap ? -normal : normal, d};
      touches_.push_back(t);
    }
  }
  std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) {
    if (x.low != y.low) return x.low < y.low;
    if (x.high != y.high) return x.high < y.high;
    return x.order < y.order;
  });

  // Merge this step's pairs with the last step's: new ones enter, kept ones stay, missing ones exit.
  next_.clear();
  // Both lists are ordered by low id, then high id, so one pass matches them. With (1,2) and (3,4)
  // from last time and (1,2) and (2,5) now, it emits stay for (1,2), enter for (2,5) and exit for
  // (3,4).
  std::size_t previous = 0;
  auto before = [](const Pair& p, std::uint32_t low, std::uint32_t high) {
    return p.low < low || (p.low == low && p.high < high);
  };
  for (std::size_t first = 0; first < touches_.size();) {
    std::size_t end = first + 1;
    const Touch& t = touches_[first];
    while (end < touches_.size() && touches_[end].low == t.low && touches_[end].high == t.high) ++end;
    Pair pair{
        t.low,    t.high, t.lowSide->component, t.highSide->component, t.lowSide->life, t.highSide->life,
        t.trigger};
    while (previous < touching_.size() && before(touching_[previous], t.low, t.high))
      emit(Phase::Exit, touching_[previous++], 0, 0);
    if (previous < touching_.size() && touching_[previous].low == t.low &&
        touching_[previous].high == t.high) {
      const Pair& was = touching_[previous++];
      if (was.trigger == pair.trigger) {
        emit(Phase::Stay, pair, first, end);
      } else {  // isTrigger changed on one side: the old kind of contact ends, the new one begins
        emit(Phase::Exit, was, 0, 0);
        emit(Phase::Enter, pair, first, end);
      }
    } else {
      emit(Phase::Enter, pair, first, end);
    }
    next_.push_back(pair);
    first = end;
  }
  while (previous < touching_.size()) emit(Phase::Exit, touching_[previous++], 0, 0);
  touching_.swap(next_);
}

// Appends the touches' contacts to contacts_ and records their range; the relative velocity is the
// first touch's. An exit passes an empty range, so it carries no contacts and zero velocity.
// Trigger events carry no contacts either.
void ContactTracker::emit(Phase phase, const Pair& pair, std::size_t firstTouch, std::size_t endTouch) {
  Event e{phase, pair, static_cast<std::uint32_t>(contacts_.size()), 0, glm::vec3(0.0f)};
  if (endTouch > firstTouch) e.relativeVelocity = touches_[firstTouch].relativeVelocity;
  if (!pair.trigger)
    for (std::size_t i = firstTouch; i < endTouch; ++i) contacts_.push_back(touches_[i].contact);
  e.contactCount = static_cast<std::uint32_t>(contacts_.size()) - e.firstContact;
  events_.push_back(e);
}

void ContactTracker::deliver() {
  // Callbacks may destroy, deactivate or create objects; nothing here is invalidated by that, and each
  // call first checks that both sides are still there.
  for (std::size_t i = 0; i < events_.size(); ++i) {
    deliverSide(events_[i], true);
    deliverSide(events_[i], false);
  }
  events_.clear();
  contacts_.clear();
}

// Stored values are from the low side's view, so the high side gets them negated. If either
// collider is gone or inactive the event is dropped, exits included.
void ContactTracker::deliverSide(const Event& e, bool lowSide) {
  Collider* self = lowSide ? e.pair.lowSide : e.pair.highSide;
  Collider* other = lowSide ? e.pair.highSide : e.pair.lowSide;
  const LifeWatch& selfLife = lowSide ? e.pair.lowLife : e.pair.highLife;
  const LifeWatch& otherLife = lowSide ? e.pair.highLife : e.pair.lowLife;
  // Expiry is tested before the raw pointers are used; live() on a destroyed collider would read
  // freed memory.
  auto bothAlive = [&] { return !selfLife.expired() && !otherLife.expired() && live(*self) && live(*other); };
  if (!bothAlive()) return;

  if (!e.pair.trigger) {
    scratch_.collider = other;
    RigidBody* otherBody = other->attachedBody();
    scratch_.object = otherBody ? &otherBody->object() : &other->object();
    scratch_.tag = scratch_.object->tag();
    scratch_.relativeVelocity = lowSide ? e.relativeVelocity : -e.relativeVelocity;
    scratch_.contacts.clear();
    for (std::uint32_t i = 0; i < e.contactCount; ++i) {
      ContactPoint cp = contacts_[e.firstContact + i];
      if (!lowSide) cp.normal = -cp.normal;
      scratch_.contacts.push_back(cp);
    }
  }

  // The collider's own object, then its body's object when that is another one.
  SceneObject* targets[2] = {&self->object(), nullptr};
  if (RigidBody* body = self->attachedBody(); body && &body->object() != targets[0])
    targets[1] = &body->object();
  for (SceneObject* target : targets) {
    if (!target) continue;
    const auto& components = target->components();
    // Callbacks may add components; those wait for the next step.
    for (std::size_t i = 0, n = components.size(); i < n && i < components.size(); ++i) {
      // Asked again before each call, because the previous callback may have destroyed or disabled
      // a side.
      if (!bothAlive()) return;
      Component& c = *components[i];
      if (!c.isActiveAndEnabled() || c.destroyQueued()) continue;
      if (e.pair.trigger) {
        switch (e.phase) {
          case Phase::Enter:
            c.onTriggerEnter(*other);
            break;
          case Phase::Stay:
            c.onTriggerStay(*other);
            break;
          case Phase::Exit:
            c.onTriggerExit(*other);
            break;
        }
      } else {
        switch (e.phase) {
          case Phase::Enter:
            c.onCollisionEnter(scratch_);
            break;
          case Phase::Stay:
            c.onCollisionStay(scratch_);
            break;
          case Phase::Exit:
            c.onCollisionExit(scratch_);
            break;
        }
      }
    }
  }
}

// Drops the pairs without an exit event; if the collider touches again, it enters anew. Erasing
// keeps the order that gather()'s merge relies on, and events already queued stay.
void ContactTracker::forget(std::uint32_t id) {
  std::erase_if(touching_, [id](const Pair& p) { return p.low == id || p.high == id; });
}

// Sends no exits for the dropped pairs; whatever still touches at the next gather() enters again.
void ContactTracker::clear() {
  touches_.clear();
  touching_.clear();
  next_.clear();
  events_.clear();
  contacts_.clear();
}

}  // namespace engine::physics_detail
