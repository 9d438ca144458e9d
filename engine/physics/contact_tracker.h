#pragma once
// Turns the touching pairs after each step into enter, stay and exit callbacks: one per pair and step,
// buffered until delivery. Pairs are keyed by the colliders' registration serials, so a collider that
// leaves the world and comes back starts afresh. Internal to engine/physics.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_records.h"

namespace engine::physics_detail {

class ContactTracker {
 public:
  // Reads the dispatcher's manifolds after a step and buffers that step's callbacks.
  void gather(btDispatcher& dispatcher);
  // Calls the buffered callbacks on both sides' components; skips sides that died or were switched off.
  void deliver();
  // A collider left the world: its pairs end without callbacks.
  void forget(std::uint32_t colliderId);
  void clear();

  std::size_t touchingPairs() const { return touching_.size(); }

 private:
  enum class Phase : std::uint8_t { Enter, Stay, Exit };

  struct Touch {              // one touching contact point, before grouping into pairs
    std::uint32_t low, high;  // collider serials, low < high
    std::uint32_t order;      // manifold and point index, for a stable order within a pair
    ColliderProxy* lowSide;
    ColliderProxy* highSide;
    bool trigger;
    glm::vec3 relativeVelocity;  // high side's velocity minus the low side's
    ContactPoint contact;        // normal toward the low side
  };
  struct Pair {
    std::uint32_t low, high;
    Collider* lowSide;
    Collider* highSide;
    LifeWatch lowLife, highLife;
    bool trigger;
  };
  struct Event {
    Phase phase;
    Pair pair;
    std::uint32_t firstContact, contactCount;
    glm::vec3 relativeVelocity;
  };

  void emit(Phase phase, const Pair& pair, std::size_t firstTouch, std::size_t endTouch);
  void deliverSide(const Event& e, bool lowSide);

  std::vector<Touch> touches_;
  std::vector<Pair> touching_, next_;
  std::vector<Event> events_;
  std::vector<ContactPoint> contacts_;
  Collision scratch_;
};

}  // namespace engine::physics_detail
