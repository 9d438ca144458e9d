#pragma once
// A simulated body. Colliders on its object and on its children (down to the next body) make up its shape.
// Drag is applied by the physics world, not by the solver's damping; see rigid_body.cpp.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// scene_object.h rather than component.h alone: the core's Value needs SceneObject complete.
#include "engine/core/scene_object.h"

namespace engine {

class PhysicsWorld;

namespace physics_detail {
struct BodyProxy;
struct WorldImpl;
}  // namespace physics_detail

class RigidBody : public ComponentOf<RigidBody> {
 public:
  RigidBody() = default;
  RigidBody(const RigidBody&) = default;
  ~RigidBody() override;

  // Settings, read before every physics step.
  float mass = 1.0f;             // kilograms, > 0
  float linearDrag = 0.0f;       // per second, >= 0
  float angularDrag = 0.05f;     // per second, >= 0
  glm::vec3 centerOfMass{0.0f};  // local to the object, relative to its pivot
  bool useGravity = true;
  bool isKinematic = false;  // moved by its transform only; pushes dynamic bodies
  bool interpolate = false;  // drawPose() blends the last two steps

  // World velocity at the centre of mass, and angular velocity in radians per second about world axes.
  // A kinematic body reports the velocity of its last move; setting it has no effect.
  glm::vec3 velocity() const;
  void setVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const;
  void setAngularVelocity(const glm::vec3& w);

  // Ordinary forces (newtons) and torques (newton metres), mass-dependent, integrated over the next step.
  // A non-zero force wakes a sleeping body. They do nothing while the body is not simulated.
  void addForce(const glm::vec3& worldForce);
  void addForceAtPosition(const glm::vec3& worldForce, const glm::vec3& worldPoint);
  void addTorque(const glm::vec3& worldTorque);
  void addRelativeForce(const glm::vec3& localForce);
  void addRelativeTorque(const glm::vec3& localTorque);

  glm::vec3 worldCenterOfMass() const;
  bool sleeping() const;
  void wakeUp();

  struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  // The pose to draw this frame: with `interpolate`, between the last two physics steps by the time
  // elapsed since the last one; otherwise (and right after a teleport) the transform's pose.
  Pose drawPose() const;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend struct physics_detail::WorldImpl;
  struct Registration {
    PhysicsWorld* world = nullptr;
    physics_detail::BodyProxy* proxy = nullptr;
    Registration() = default;
    Registration(const Registration&) {}
    Registration& operator=(const Registration&) = delete;
    void reset() { world = nullptr, proxy = nullptr; }
  };
  bool simulatedDynamic() const;

  Registration reg_;
  // Kept while not simulated: the starting velocities of the next registration.
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
};

}  // namespace engine
