#pragma once
// What the physics world keeps per body and per collider on the Bullet side. Internal to engine/physics.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/core/ref.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shape_cache.h"
#include "engine/physics/shape_geometry.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace engine::physics_detail {

enum class Mobility : std::uint8_t { Static, Kinematic, Dynamic };

struct BodyProxy;
struct ColliderProxy;

// What one Bullet collision object stands for; the object's user pointer points here.
struct Actor {
  enum class Role : std::uint8_t {
    Body,    // a body's compound of its solid colliders: solid contact only
    Lone,    // a collider without a body: static, or kinematic once moved
    Rider,   // a trigger collider of a body, carried along with it
    Sensor,  // a solid collider of a body, carried along to meet triggers (see actorsInteract)
  };
  BodyProxy* body = nullptr;          // Body, Rider and Sensor
  ColliderProxy* collider = nullptr;  // Lone, Rider and Sensor
  // A trigger's is a plain collision object: nothing in the step integrates, sleeps or solves it, and it is
  // half the size of a rigid body. Every other actor's is a rigid body. A quiet trigger (a lone one nobody
  // hears) has one only while the broadphase needs it (split_broadphase.h).
  std::unique_ptr<btCollisionObject> object;
  btBroadphaseProxy* quiet = nullptr;  // a quiet trigger's broadphase record, outside Bullet's world
  std::uint32_t place = 0;             // in WorldImpl::order, while in the world
  Role role = Role::Lone;
  Mobility mobility = Mobility::Static;
  bool trigger = false;
  bool inWorld = false;

  // The collider behind a contact or hit; `childIndex` is the compound child for a body.
  ColliderProxy* colliderAt(int childIndex) const;
};

// What only a collider attached to a body needs.
struct Attachment {
  btTransform offset = btTransform::getIdentity();  // pose in the body's centre-of-mass frame
  int childIndex = -1;                              // in the body's compound (solid colliders)
};

struct ColliderProxy {
  ENGINE_POOLED_OBJECT  // one per collider, thousands in a crowd
      Collider* component = nullptr;
  const Transform* transform = nullptr;  // the component's, for its whole life: read every step
  LifeWatch life;
  BodyProxy* body = nullptr;  // the body it joined
  const void* parentSeen = nullptr;
  SharedShape shape;                       // shared with the world's other colliders of equal shape
  std::unique_ptr<Attachment> attachment;  // while it has a body
  std::uint32_t id = 0;                    // registration serial: orders and keys contact pairs
  std::uint32_t slot = 0;                  // index in WorldImpl::colliders

  // As last applied to Bullet; compared with the component before every step.
  unsigned absChange = 0;  // Transform::changeCount()
  unsigned relChange = 0;  // changeCount relative to the body's transform (attached colliders)
  ShapeGeometry geometry;
  ShapeFields fields;  // the component's, when `geometry` was worked out from them at `scale`
  glm::vec3 center{0.0f};
  glm::vec3 scale{1.0f};
  // A lone collider's pose in the world as last applied: what its Bullet object holds, or would hold.
  glm::quat poseRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 posePosition{0.0f};

  bool parked = false;  // its body left while it is about to be destroyed: no Bullet object
  bool trigger = false;
  bool settled = false;  // has been through a step: moves from now on make it kinematic
  // Some component on its object, or on its body's object, has trigger callbacks: its trigger pairs matter.
  bool heard = false;
  bool boxPending = false;  // a quiet kinematic trigger moved: its box is brought up to date before the step

  Actor actor;  // Lone, Rider or Sensor object

  bool usable() const;  // alive, enabled, not about to be destroyed
};

struct BodyProxy {
  RigidBody* component = nullptr;
  LifeWatch life;
  std::size_t slot = 0;
  Actor actor;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderProxy*> colliders;  // attached, solid and triggers
  std::vector<ColliderProxy*> children;   // compound child index -> collider
  bool dirty = true;                      // rebuild shape, mass and flags before the next step
  unsigned written = 0;                   // the transform's changeCount after our last write or read

  // As last applied.
  float mass = 1.0f;
  glm::vec3 com{0.0f};
  glm::vec3 scale{1.0f};
  bool kinematic = false;
  bool useGravity = true;

  // Invalid settings are reported once per distinct value.
  float reportedMass = 1.0f;
  float reportedLinearDrag = 0.0f;
  float reportedAngularDrag = 0.0f;

  bool activeBeforeStep = false;
  glm::vec3 preStepVelocity{0.0f};
  RigidBody::Pose previous, current;  // the last two stepped poses, for drawing
  double stepTime = 0.0;              // game time of the last step

  btRigidBody& object() const { return static_cast<btRigidBody&>(*actor.object); }
};

}  // namespace engine::physics_detail
