/*
 * Gives physics tests a world wired to a physics service and a shared record of contact callbacks.
 * Helpers create objects and attach colliders, bodies and recorders; frames() then advances the
 * world, each recorder appends what it hears to the fixture's events, and tests read that list
 * back with count(). Creation order and frame numbers therefore decide what a test sees.
 */
#pragma once
// A world with a physics service, helpers that build bodies and colliders, and a component that records
// the contact callbacks it receives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace physics_testing {

// Names are copied, so they stay readable after an object is destroyed; the object and collider
// pointers inside collision do not outlive what they point at.
struct ContactEvent {
  std::string receiver;  // object that received the callback
  std::string what;      // "trigger enter", "collision stay", ...
  std::string other;     // the other collider's object
  // Several steps run inside one long frame share this number.
  std::uint64_t frame;
  engine::Collision collision;  // collision callbacks only
};

class ContactLog : public engine::ComponentOf<ContactLog> {
 public:
  // While null, nothing is recorded, though onEnter still runs.
  std::vector<ContactEvent>* out = nullptr;
  std::function<void(ContactLog&, engine::Collider&)> onEnter;  // after the enter is recorded

  void onTriggerEnter(engine::Collider& c) override {
    note("trigger enter", c, nullptr);
    if (onEnter) onEnter(*this, c);
  }
  void onTriggerStay(engine::Collider& c) override { note("trigger stay", c, nullptr); }
  void onTriggerExit(engine::Collider& c) override { note("trigger exit", c, nullptr); }
  void onCollisionEnter(const engine::Collision& c) override {
    note("collision enter", *c.collider, &c);
    if (onEnter) onEnter(*this, *c.collider);
  }
  void onCollisionStay(const engine::Collision& c) override { note("collision stay", *c.collider, &c); }
  void onCollisionExit(const engine::Collision& c) override { note("collision exit", *c.collider, &c); }

 private:
  // Reads the other object's name before onEnter gets a chance to destroy it. A null c marks a
  // trigger callback and leaves a default Collision in the event.
  void note(const char* what, engine::Collider& other, const engine::Collision* c) {
    if (!out) return;
    out->push_back({object().name(), what, other.object().name(), world().clock().frameCount(),
                    c ? *c : engine::Collision{}});
  }
};

class PhysicsFixture : public ::testing::Test {
 protected:
  // Both pointers must be set before a test creates bodies; a world without physics leaves them
  // inert.
  PhysicsFixture() {
    world.services().physics = &physics;
    world.stages().physics = &physics;
  }

  // One physics step per frame, as the frame loop runs it.
  void frames(int n) {
    // The frame length equals the fixed step, so frames(50) is one second; a 0.1 s frame would run
    // five steps.
    for (int i = 0; i < n; ++i) world.frame(0.02f);
  }

  engine::SceneObject& object(const std::string& name, const glm::vec3& position = glm::vec3(0.0f),
                              engine::SceneObject* parent = nullptr) {
    engine::SceneObject& o = world.createObject(name, parent);
    // The position is relative to the parent: a child at y = -0.5 under a hull at y = 2 sits at
    // world y = 1.5.
    o.transform().setLocalPosition(position);
    return o;
  }
  engine::BoxCollider& box(engine::SceneObject& o, const glm::vec3& size = glm::vec3(1.0f),
                           bool trigger = false) {
    auto& c = o.addComponent<engine::BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    return c;
  }
  engine::SphereCollider& sphere(engine::SceneObject& o, float radius = 0.5f, bool trigger = false) {
    auto& c = o.addComponent<engine::SphereCollider>();
    c.radius = radius;
    c.isTrigger = trigger;
    return c;
  }
  engine::RigidBody& body(engine::SceneObject& o, float mass = 1.0f, bool gravity = true) {
    auto& b = o.addComponent<engine::RigidBody>();
    b.mass = mass;
    b.useGravity = gravity;
    return b;
  }
  // A static slab whose top face is at y = 0.5.
  engine::SceneObject& ground(const std::string& tag = "Untagged") {
    // The object is named "Ground" whatever its tag, so count() must ask for "Ground".
    engine::SceneObject& g = object("Ground");
    g.setTag(tag);
    box(g, glm::vec3(40.0f, 1.0f, 40.0f));
    return g;
  }
  ContactLog& log(engine::SceneObject& o) {
    auto& l = o.addComponent<ContactLog>();
    l.out = &events;
    return l;
  }
  int count(const std::string& receiver, const std::string& what, const std::string& other = "") const {
    int n = 0;
    // An empty other matches events with every object.
    for (const ContactEvent& e : events)
      if (e.receiver == receiver && e.what == what && (other.empty() || e.other == other)) ++n;
    return n;
  }

  engine::PhysicsWorld physics;  // outlives the world, whose objects unregister as they go
  engine::World world;
  std::vector<ContactEvent> events;
};

inline void expectNear(const glm::vec3& a, const glm::vec3& b, float eps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace physics_testing
