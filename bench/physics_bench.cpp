// One physics step of a shark-filled level: 1000 trigger spheres moved by their transforms every step
// (kinematic colliders without bodies) around one floating body; and a counted check that such a step,
// once warmed up, allocates nothing (the game's step budget allows no allocation).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/counting_allocator.h"

namespace {

constexpr float kStep = 0.02f;

// The boat listens to what it meets, as the game's boat does, so the sharks' pairs with its hull are made.
struct Listener : engine::ComponentOf<Listener> {
  int stays = 0;
  void onTriggerStay(engine::Collider&) override { ++stays; }
};

struct SharkLevel {
  engine::PhysicsWorld physics;
  engine::World world;
  std::vector<engine::Transform*> sharks;
  std::vector<glm::vec3> homes;
  engine::RigidBody* boat = nullptr;
  double time = 0.0;

  explicit SharkLevel(int count) {
    world.services().physics = &physics;
    world.stages().physics = &physics;
    engine::World::CreationBatch batch(world);
    engine::SceneObject& hull = world.createObject("Boat");
    hull.addComponent<engine::BoxCollider>().size = {3, 3, 6};
    boat = &hull.addComponent<engine::RigidBody>();
    hull.addComponent<Listener>();
    boat->mass = 3000.0f;
    boat->linearDrag = 0.1f;
    boat->angularDrag = 0.8f;
    boat->centerOfMass = {0, -0.5f, 0};
    // A grid 3 m apart around the boat; each shark circles its home point, and those near the middle
    // swim through the hull.
    const int columns = 40;
    for (int i = 0; i < count; ++i) {
      glm::vec3 home(static_cast<float>(i % columns - columns / 2) * 3.0f, 0.0f,
                     static_cast<float>(i / columns - count / columns / 2) * 3.0f);
      engine::SceneObject& shark = world.createObject("Shark");
      shark.setTag("shark");
      shark.transform().setPosition(home);
      auto& s = shark.addComponent<engine::SphereCollider>();
      s.radius = 0.5f;
      s.isTrigger = true;
      sharks.push_back(&shark.transform());
      homes.push_back(home);
    }
  }

  void step() {
    time += kStep;
    for (std::size_t i = 0; i < sharks.size(); ++i) {
      float phase = static_cast<float>(time) + static_cast<float>(i) * 0.7f;
      sharks[i]->setPosition(homes[i] + glm::vec3(std::sin(phase), 0.0f, std::cos(phase)));
    }
    boat->addForce({0, 3000.0f * 9.81f, 0});  // floating: its weight held up, as buoyancy does
    physics.simulate(kStep);
    physics.deliverContacts();
  }
};

void BM_StepWithMovingTriggers(benchmark::State& state) {
  SharkLevel level(static_cast<int>(state.range(0)));
  for (int i = 0; i < 100; ++i) level.step();
  for (auto _ : state) level.step();
  state.counters["triggers"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_StepWithMovingTriggers)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_SteadyStateStepAllocations(benchmark::State& state) {
  SharkLevel level(1000);
  for (int i = 0; i < 300; ++i) level.step();  // pools and buffers reach their working size
  long allocations = 0;
  long steps = 0;
  for (auto _ : state) {
    long before = counting_allocator::allocations();
    level.step();
    allocations += counting_allocator::allocations() - before;
    ++steps;
  }
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
  if (allocations > 0) state.SkipWithError("a steady-state physics step allocated");
}
BENCHMARK(BM_SteadyStateStepAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace
