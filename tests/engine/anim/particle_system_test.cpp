/*
 * Checks ParticleSystem: when it emits, how long particles live, how its pool is bounded, and how
 * motion, colour and emitter shapes come out. Tests build short effects through one helper, step
 * the world so that the animation service simulates them, then count or inspect the particles. A
 * particle is born during a frame and begins to age and move on the next, so expected ages are one
 * frame shorter than the time run. Several tests also follow calls and queries from a parent
 * system down to its children.
 */
#include "engine/anim/particle_system.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <utility>

#include "anim_fixture.h"
#include "engine/core/scene_object.h"
#include "engine/math/math.h"

using namespace engine;
using anim_testing::AnimWorld;

namespace {

class Particles : public AnimWorld {
 protected:
  // A one-shot effect: one burst at the start of a short cycle, no steady emission.
  template <class Configure>
  ParticleSystem& effect(const char* name, Configure configure, SceneObject* parent = nullptr) {
    // Holds back the enable hooks until the function returns, so playOnEnable, the bursts and the
    // other settings are in place before the system starts.
    World::CreationBatch batch(world);
    auto& p = world.createObject(name, parent).addComponent<ParticleSystem>();
    p.looping = false;
    p.duration = 0.1f;
    p.rateOverTime = 0.0f;
    // A burst is a time within the cycle and a count: ten particles at the start.
    p.bursts = {{0.0f, 10}};
    p.startLifetime = 1.0f;
    // Runs last, so a test can override whichever of these defaults it needs.
    configure(p);
    return p;
  }
};

TEST_F(Particles, ABurstEmitsItsCountAndTheyExpireAtTheirLifetime) {
  ParticleSystem& p = effect("fx", [](ParticleSystem& s) { s.bursts = {{0.0f, 30}}; });
  run(0.05f);
  EXPECT_EQ(p.particleCount(), 30u);
  // The particles are now 0.9 s old, just under their lifetime of 1 s. The 0.15 s run below takes
  // them past it.
  run(0.9f);
  EXPECT_EQ(p.particleCount(), 30u);
  EXPECT_TRUE(p.isAlive());
  run(0.15f);
  EXPECT_EQ(p.particleCount(), 0u);
  EXPECT_FALSE(p.isAlive());
}

TEST_F(Particles, LoopingRepeatsItsBurstsEachCycleAndANonLoopingOneStops) {
  struct Case {
    bool looping;
    std::size_t count;
    bool emitting;
  };
  // In 2.5 s the looping system starts cycles at 0, 1 and 2 s, giving 15 particles, and the other
  // bursts once, giving 5. The lifetime of 10 s keeps any from expiring before the count.
  for (const Case& c : {Case{true, 15u, true}, Case{false, 5u, false}}) {
    ParticleSystem& p = effect("fx", [&](ParticleSystem& s) {
      s.looping = c.looping;
      s.duration = 1.0f;
      s.bursts = {{0.0f, 5}};
      s.startLifetime = 10.0f;
    });
    run(2.5f);
    EXPECT_EQ(p.particleCount(), c.count) << c.looping;
    EXPECT_EQ(p.isEmitting(), c.emitting) << c.looping;
    world.destroy(p.object());
  }
}

// At 10 per second, half a second gives 5 particles. Stopping ends emission but leaves the living
// ones: 0.3 s later none has reached its 1 s lifetime, and after another second all have.
TEST_F(Particles, TheRateEmitsSteadilyAndStopEndsEmission) {
  ParticleSystem& p = effect("smoke", [](ParticleSystem& s) {
    s.looping = true;
    s.bursts.clear();
    s.rateOverTime = 10.0f;
    s.startLifetime = 1.0f;
  });
  run(0.5f);
  EXPECT_EQ(p.particleCount(), 5u);
  p.stop();
  EXPECT_FALSE(p.isEmitting());
  run(0.3f);
  EXPECT_LE(p.particleCount(), 5u) << "nothing new after stop";
  EXPECT_TRUE(p.isAlive()) << "the last particles live out their time";
  run(1.0f);
  EXPECT_FALSE(p.isAlive());
}

// The parent's particles live 0.2 s and the child's 2 s, so at 0.5 s the parent counts as alive
// through its child alone. The flag decides whether children are included.
TEST_F(Particles, IsAliveCountsChildrenStillAlive) {
  ParticleSystem& parent = effect("explosion", [](ParticleSystem& s) { s.startLifetime = 0.2f; });
  ParticleSystem& child = effect(
      "smoke", [](ParticleSystem& s) { s.startLifetime = 2.0f; }, &parent.object());
  run(0.5f);
  EXPECT_FALSE(parent.isAlive(false));
  EXPECT_TRUE(parent.isAlive(true));
  EXPECT_TRUE(child.isAlive());
  child.object().setActive(false);  // a child that no longer simulates cannot keep the effect alive
  EXPECT_FALSE(parent.isAlive(true));
  child.object().setActive(true);
  // Reactivating starts the child over with a fresh burst. The 2.5 s run below outlasts that
  // burst's 2 s lifetime.
  run(0.1f);
  EXPECT_TRUE(parent.isAlive(true)) << "re-enabled, the child plays again";
  run(2.5f);
  EXPECT_FALSE(parent.isAlive(true));
}

TEST_F(Particles, PlayStopAndClearReachTheChildren) {
  // Neither system plays by itself, so any emission from the child must come from the call on its
  // parent.
  ParticleSystem& parent = effect("fx", [](ParticleSystem& s) { s.playOnEnable = false; });
  ParticleSystem& child = effect(
      "sub", [](ParticleSystem& s) { s.playOnEnable = false; }, &parent.object());
  run(0.1f);
  EXPECT_FALSE(parent.isAlive());
  parent.play();
  EXPECT_TRUE(child.isEmitting());
  run(0.05f);
  EXPECT_EQ(child.particleCount(), 10u);
  parent.clear();
  EXPECT_EQ(child.particleCount(), 0u);
}

TEST_F(Particles, ThePoolCapsTheCount) {
  ParticleSystem& p = effect("fx", [](ParticleSystem& s) {
    s.maxParticles = 5;
    s.bursts = {{0.0f, 10}};
  });
  run(0.05f);
  EXPECT_EQ(p.particleCount(), 5u);
  // The limit holds for direct emits as well as bursts: with the pool full, the request adds
  // nothing.
  p.emit(3);
  EXPECT_EQ(p.particleCount(), 5u);
}

// The pool grows with the crowd: emissions across its growth keep every particle, up to the maximum, which
// may also shrink under particles alive.
TEST_F(Particles, ThePoolGrowsUpToTheMaximum) {
  ParticleSystem& p = effect("fx", [](ParticleSystem& s) {
    s.playOnEnable = false;
    s.startLifetime = 100.0f;
    s.maxParticles = 1000;
  });
  // The second number is the running total: 3, 17, 57, 957, and then 1000 where 1057 would pass
  // the maximum. The 100 s lifetime keeps expiry out of the count.
  for (auto [emit, alive] : {std::pair{3, 3u}, {14, 17u}, {40, 57u}, {900, 957u}, {100, 1000u}}) {
    p.emit(emit);
    EXPECT_EQ(p.particleCount(), alive) << "after emitting " << emit;
  }
  run(0.05f);
  EXPECT_EQ(p.particleCount(), 1000u);
  p.maxParticles = 20;
  // The lower maximum is applied to living particles during the next frame, which cuts 1000 down
  // to 20.
  run(0.05f);
  EXPECT_EQ(p.particleCount(), 20u);
  p.emit(5);
  EXPECT_EQ(p.particleCount(), 20u);
}

TEST_F(Particles, WorldSpaceParticlesStayBehindLocalOnesFollow) {
  // With no speed and no radius, particles are born at the emitter's origin and stay put, so any
  // difference in position comes from the simulation space.
  auto still = [](ParticleSystem& s) {
    s.startSpeed = 0.0f;
    s.shape.radius = 0.0f;
  };
  ParticleSystem& world_ = effect("w", [&](ParticleSystem& s) {
    still(s);
    s.simulationSpace = SimulationSpace::World;
  });
  ParticleSystem& local = effect("l", still);
  world_.transform().setPosition({5, 0, 0});
  local.transform().setPosition({5, 0, 0});
  // Both bursts are emitted in this frame, after the first move, so the world-space particle is
  // born at x = 5 and must keep that when its emitter goes to 9.
  run(0.05f);
  world_.transform().setPosition({9, 0, 0});
  local.transform().setPosition({9, 0, 0});
  run(0.05f);
  EXPECT_EQ(world_.particles()[0].position, glm::vec3(5, 0, 0));
  EXPECT_EQ(local.particles()[0].position, glm::vec3(0, 0, 0));  // in the emitter's space, which moved
}

TEST_F(Particles, GravityPullsDownAndColourFollowsTheLifetime) {
  ParticleSystem& p = effect("spray", [](ParticleSystem& s) {
    s.bursts = {{0.0f, 1}};
    s.startSpeed = 0.0f;
    s.gravityModifier = 1.0f;
    s.simulationSpace = SimulationSpace::World;
    s.startColor = glm::vec4(1, 0.5f, 0, 1);
    s.colorOverLifetime.keys = {{0.0f, glm::vec4(1)}, {1.0f, glm::vec4(1, 1, 1, 0)}};
  });
  run(0.55f);  // ten frames of falling after the one it was born in
  const Particle& q = p.particles()[0];
  // Ten frames of 0.05 s are half a second of falling, so the speed is about 4.9 downwards.
  EXPECT_NEAR(q.velocity.y, -9.81f * 0.5f, 1e-3f);
  EXPECT_LT(q.position.y, 0.0f);
  // At half the 1 s lifetime the gradient's alpha is 0.5. It multiplies the start colour, so green
  // stays at 0.5 x 1.
  EXPECT_NEAR(p.colorOf(q).w, 0.5f, 1e-3f);
  EXPECT_NEAR(p.colorOf(q).y, 0.5f, 1e-5f);
}

TEST_F(Particles, ShapesAimWhereTheySay) {
  ParticleSystem& cone = effect("cone", [](ParticleSystem& s) {
    s.bursts = {{0.0f, 200}};
    s.startSpeed = 1.0f;
    // The fields are the kind, the angle in degrees and the radius. The cone opens along the
    // emitter's +Z, which is the axis the check below measures from.
    s.shape = {EmitterShape::Kind::Cone, 30.0f, 0.5f};
  });
  ParticleSystem& ball = effect("ball", [](ParticleSystem& s) {
    s.bursts = {{0.0f, 200}};
    s.startSpeed = 1.0f;
    s.shape = {EmitterShape::Kind::Sphere, 0.0f, 2.0f};
  });
  // One frame only: newborn particles have not moved yet, so their positions can still be held
  // against the emitter's radius.
  run(0.05f);
  for (const Particle& q : cone.particles()) {
    EXPECT_LE(math::angleBetween(q.velocity, glm::vec3(0, 0, 1)), 30.01f);
    EXPECT_LE(glm::length(glm::vec2(q.position)), 0.5f + 1e-4f);
  }
  for (const Particle& q : ball.particles()) {
    EXPECT_LE(glm::length(q.position), 2.0f + 1e-4f);
    EXPECT_NEAR(glm::length(q.velocity), 1.0f, 1e-4f);
  }
}

TEST_F(Particles, DeactivatingClearsAndReactivatingReplays) {
  ParticleSystem& p = effect("fx", [](ParticleSystem&) {});
  run(0.05f);
  ASSERT_EQ(p.particleCount(), 10u);
  p.object().setActive(false);
  EXPECT_EQ(p.particleCount(), 0u);
  // An inactive system also leaves the service's list. Activating it again registers it and
  // replays the burst, hence ten particles once more.
  EXPECT_EQ(animation.particleSystemCount(), 0u);
  p.object().setActive(true);
  run(0.05f);
  EXPECT_EQ(p.particleCount(), 10u);
}

TEST_F(Particles, ACopyHasTheSettingsButNotTheParticles) {
  ParticleSystem& p = effect("fx", [](ParticleSystem& s) { s.playOnEnable = false; });
  // Puts living particles in the source before copying. As playOnEnable is off and is copied too,
  // the copy has no reason to emit its own, so its count must be 0.
  p.emit(4);
  ParticleSystem& copy = *world.instantiate(p.object()).getComponent<ParticleSystem>();
  EXPECT_EQ(copy.particleCount(), 0u);
  EXPECT_EQ(copy.bursts.size(), 1u);
  EXPECT_FALSE(copy.isAlive());
}

// No service is registered, so even a long frame emits nothing from a system left at its default
// settings.
TEST(ParticlesWithoutService, NothingIsSimulated) {
  World world;
  auto& p = world.createObject("fx").addComponent<ParticleSystem>();
  world.frame(0.5f);
  EXPECT_EQ(p.particleCount(), 0u);
}

}  // namespace
