#pragma once
// The physics service: the simulated world behind rigid bodies and colliders, stepped by the frame loop
// (PhysicsStage), with ray and overlap queries. Contacts are buffered during a step and delivered after it.
#include <glm/glm.hpp>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/services.h"

namespace engine {

class Collider;
class RigidBody;

namespace physics_detail {
struct WorldImpl;
}

enum class QueryTriggers { Include, Ignore };

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};        // surface normal at the hit, facing the ray's origin
  float distance = 0.0f;         // from the ray's origin
  Collider* collider = nullptr;  // valid for this frame
};

class PhysicsWorld final : public PhysicsStage {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  glm::vec3 gravity() const;
  void setGravity(const glm::vec3& g);

  // Brings the simulation up to date with the scene (moved transforms, changed colliders and bodies),
  // applies drag, runs one step of exactly `step` seconds, writes the dynamic bodies' poses back to their
  // transforms and gathers the step's contacts.
  void simulate(float step) override;
  // The trigger and collision callbacks gathered since the last delivery.
  void deliverContacts() override;

  // Makes queries see transforms moved since the last step. The queries call it themselves.
  void syncTransforms();

  // First hit along the ray within maxDistance. A zero direction hits nothing.
  std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction,
                                    float maxDistance = std::numeric_limits<float>::infinity(),
                                    QueryTriggers triggers = QueryTriggers::Include);
  // Every collider overlapping the sphere, each once, in registration order. Fills `out` (cleared first)
  // and returns its size; the pointers are valid for this frame.
  std::size_t overlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                            QueryTriggers triggers = QueryTriggers::Include);
  std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius,
                                       QueryTriggers triggers = QueryTriggers::Include);

  std::size_t bodyCount() const;
  std::size_t colliderCount() const;

 private:
  friend class Collider;
  friend class RigidBody;
  std::unique_ptr<physics_detail::WorldImpl> impl_;
};

}  // namespace engine
