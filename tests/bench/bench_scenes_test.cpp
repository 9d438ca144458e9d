// The benchmark scenes: what they hold, their fixed layout, and the helm that drives the boat.
#include "game/scenes/test/bench_scenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/runtime/engine.h"
#include "engine/ui/canvas.h"
#include "game/boat/boat_controller.h"
#include "game/boat/steering_wheel.h"
#include "game/boat/water_surface.h"
#include "game/level/sharks.h"
#include "tests/support/log_capture.h"

namespace {

constexpr float kFrame = 1.0f / 60;

struct Layout {
  std::vector<glm::vec3> spheres, boxes, sharks;
};

// The edges count as inside, and the height must be exactly 0, the level of the water's top.
bool inRectangle(const glm::vec3& p) {
  return p.x >= trawler::kBenchMinX && p.x <= trawler::kBenchMaxX && p.z >= trawler::kBenchMinZ &&
         p.z <= trawler::kBenchMaxZ && p.y == 0.0f;
}

// Records, at every physics step after the boat's, the wheel value the boat read and the step's time.
class WheelProbe : public engine::ComponentOf<WheelProbe> {
 public:
  struct Sample {
    float time, value;
  };
  std::vector<Sample> samples;

 protected:
  // Reads the wheel and the clock in the same step, so the two can be compared without a frame's
  // delay between them. Steps without a wheel in the world leave no sample.
  void onStep() override {
    if (auto* w = world().findComponent<trawler::SteeringWheel>())
      samples.push_back({world().clock().time(), w->GetClampedValue()});
  }
};

class BenchScenes : public ::testing::Test {
 protected:
  testing_support::LogCapture quiet;
  void SetUp() override { start(1); }
  void TearDown() override { eng.reset(); }
  // Drops the old engine before it builds the next, so a test can call this again for a fresh
  // world with another seed. The scenes are registered each time because they belong to the world.
  // Preferences stay in memory, so no run leaves anything for the next.
  void start(std::uint64_t seed) {
    eng.reset();
    engine::EngineOptions o;
    o.prefsInMemory = true;
    o.seed = seed;
    eng = std::make_unique<engine::Engine>(std::move(o));
    trawler::registerBenchScenes(eng->world());
  }
  engine::World& world() { return eng->world(); }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) eng->frame(kFrame);
  }
  // Sorts the active root objects into groups by what they carry, in the world's order, which the
  // layout test relies on when it compares lists. The shark tag is tested first, because sharks
  // carry a sphere collider too and would otherwise count as spheres. The water and the boat have
  // box colliders and are left out of the boxes by their own components.
  Layout layout() {
    Layout l;
    for (engine::SceneObject* o : world().objects()) {
      if (o->parent() || !o->activeInHierarchy()) continue;
      const glm::vec3 p = o->transform().position();
      if (o->compareTag("shark")) {
        l.sharks.push_back(p);
      } else if (auto* s = o->getComponent<engine::SphereCollider>()) {
        (void)s;
        l.spheres.push_back(p);
      } else if (o->getComponent<engine::BoxCollider>() && !o->getComponent<trawler::WaterSurface>() &&
                 !o->getComponent<trawler::BoatController>()) {
        l.boxes.push_back(p);
      }
    }
    return l;
  }
  std::unique_ptr<engine::Engine> eng;
};

TEST_F(BenchScenes, EachHoldsTheWaterTheBoatTheObstaclesAndItsSharks) {
  for (int sharks : trawler::kBenchSharkCounts) {
    SCOPED_TRACE(sharks);
    ASSERT_TRUE(world().loadSceneNow(trawler::benchSceneName(sharks)));
    run(1);

    // A step of 0.02 s makes 50 physics steps a second, whatever the frame rate.
    EXPECT_FLOAT_EQ(world().clock().fixedDeltaTime(), 0.02f);
    EXPECT_EQ(eng->physics().gravity(), glm::vec3(0.0f, -9.81f, 0.0f));
    EXPECT_TRUE(world().findComponents<engine::Canvas>().empty()) << "no HUD";
    ASSERT_EQ(world().findComponents<engine::Camera>().size(), 1u);
    EXPECT_EQ(engine::Camera::main(world()), world().findComponent<engine::Camera>());

    ASSERT_EQ(world().findComponents<trawler::WaterSurface>().size(), 1u);
    engine::SceneObject& water = world().findComponent<trawler::WaterSurface>()->object();
    auto* volume = water.getComponent<engine::BoxCollider>();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->isTrigger);
    EXPECT_EQ(volume->bounds().size(), glm::vec3(2000.0f, 10.0f, 2000.0f));
    // With a height of 10 and its top at 0, the water volume reaches from y = -10 up to the
    // surface.
    EXPECT_FLOAT_EQ(volume->bounds().max.y, 0.0f);

    ASSERT_EQ(world().findComponents<trawler::BoatController>().size(), 1u);
    auto* boat = world().findComponent<trawler::BoatController>();
    // A boat built here with no scene gives the reference values, so the check follows the
    // defaults when they are retuned and fails only if the scene sets its own.
    const trawler::BoatController defaults;
    EXPECT_EQ(boat->object().tag(), "Player");
    EXPECT_EQ(boat->mass, defaults.mass);
    EXPECT_EQ(boat->motorForce, defaults.motorForce);
    EXPECT_EQ(boat->rudderSensivity, defaults.rudderSensivity);
    EXPECT_EQ(boat->volume, defaults.volume);
    EXPECT_EQ(boat->drag, defaults.drag);
    auto* hull = boat->object().getComponent<engine::BoxCollider>();
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(hull->size, glm::vec3(3.0f, 3.0f, 6.0f));
    EXPECT_FALSE(hull->isTrigger);
    ASSERT_NE(boat->_steerControl.get(), nullptr);

    const Layout l = layout();
    EXPECT_EQ(l.spheres.size(), static_cast<std::size_t>(trawler::kBenchSpheres));
    EXPECT_EQ(l.boxes.size(), static_cast<std::size_t>(trawler::kBenchBoxes));
    EXPECT_EQ(l.sharks.size(), static_cast<std::size_t>(sharks));
    for (const auto* group : {&l.spheres, &l.boxes, &l.sharks})
      for (const glm::vec3& p : *group) EXPECT_TRUE(inRectangle(p)) << p.x << ", " << p.z;

    for (engine::SceneObject* o : world().findAllWithTag("shark")) {
      auto* attack = o->getComponent<trawler::Enemy_Shark_Attack>();
      ASSERT_NE(attack, nullptr);
      // The target is a reference that may be empty, so it is checked before its position is read.
      ASSERT_NE(attack->target.get(), nullptr);
      EXPECT_EQ(attack->target->position(), glm::vec3(0.0f)) << "toward the boat's start";
      EXPECT_GE(attack->moveSpeed, 1.0f);
      EXPECT_LE(attack->moveSpeed, 5.0f);
      EXPECT_GE(attack->rotationSpeed, -1.0f);
      EXPECT_LE(attack->rotationSpeed, 1.0f);
      EXPECT_NE(o->getComponent<engine::Animator>(), nullptr);
      auto* trigger = o->getComponent<engine::SphereCollider>();
      ASSERT_NE(trigger, nullptr);
      EXPECT_TRUE(trigger->isTrigger);
    }
    for (engine::SceneObject* o : world().objects()) {
      // Sharks are passed over because their sphere is their own trigger, already checked above;
      // what is left are the obstacle spheres.
      if (auto* s = o->getComponent<engine::SphereCollider>(); s && !o->compareTag("shark")) {
        EXPECT_EQ(o->tag(), "Untagged") << "nothing takes them";
        EXPECT_TRUE(s->isTrigger);
        EXPECT_FLOAT_EQ(s->radius, 2.0f);
      }
    }
  }
}

TEST_F(BenchScenes, TheLayoutIsFixedWhateverTheSeedAndTheSharkCount) {
  ASSERT_TRUE(world().loadSceneNow(trawler::benchSceneName(100)));
  // A copy of the positions, so it outlives the engine that start() destroys below.
  const Layout hundred = layout();
  start(987654321);
  ASSERT_TRUE(world().loadSceneNow(trawler::benchSceneName(10)));
  const Layout ten = layout();

  EXPECT_EQ(ten.spheres, hundred.spheres);
  EXPECT_EQ(ten.boxes, hundred.boxes);
  ASSERT_EQ(ten.sharks.size(), 10u);
  // The smaller scene must hold the first ten sharks of the larger one: a higher count only adds
  // sharks at the end and moves nothing that was placed before. This keeps runs with different
  // counts comparable.
  EXPECT_EQ(ten.sharks, std::vector<glm::vec3>(hundred.sharks.begin(), hundred.sharks.begin() + 10));
  // Not all in one place: the stream really is drawn from.
  EXPECT_NE(ten.sharks[0], ten.sharks[1]);
}

TEST_F(BenchScenes, TheHelmHoldsTheThrottleAndTurnsTheWheelBySine) {
  ASSERT_TRUE(world().loadSceneNow(trawler::benchSceneName(10)));
  // Added once the scene is loaded, so that it joins the boat and wheel already there.
  auto& probe = world().createObject("Probe").addComponent<WheelProbe>();
  // 600 frames of 1/60 s are 10 s of play, or about 500 physics steps; the check below asks for
  // 490, which leaves room for rounding at the start and end.
  run(600);

  EXPECT_FLOAT_EQ(eng->input().axis("Vertical"), 1.0f);
  ASSERT_GE(probe.samples.size(), 490u);  // 50 steps a second
  for (const auto& s : probe.samples)
    ASSERT_NEAR(s.value, std::sin(0.5f * s.time), 1e-5f) << "at t = " << s.time;

  // Full ahead from the origin, heading +z, with the wheel to starboard for the first seconds.
  const glm::vec3 p = world().findComponent<trawler::BoatController>()->transform().position();
  // The wheel follows sin(0.5 t), which is positive until t = 2π, about 6.3 s. For most of the 10
  // s the boat is therefore steered toward +x, and the checks ask only for the direction and a
  // minimum distance, not an exact spot.
  EXPECT_GT(glm::length(glm::vec2(p.x, p.z)), 5.0f);
  EXPECT_GT(p.z, 0.0f);
  EXPECT_GT(p.x, 0.0f);
}

TEST_F(BenchScenes, LeavingTheSceneLetsGoOfTheThrottle) {
  // An empty scene, so nothing in it can set the axis and hide a throttle left on.
  world().scenes().add("Empty", [](engine::World&) {});
  ASSERT_TRUE(world().loadSceneNow(trawler::benchSceneName(10)));
  run(2);
  // Makes sure the throttle was really held, or the zero at the end would prove nothing.
  ASSERT_FLOAT_EQ(eng->input().axis("Vertical"), 1.0f);
  ASSERT_TRUE(world().loadSceneNow("Empty"));
  // The input belongs to the engine and outlives the scene, so a held axis would carry over into
  // the next one. No frame runs after the load, so the release has to happen during the scene
  // change itself.
  EXPECT_FLOAT_EQ(eng->input().axis("Vertical"), 0.0f);
}

}  // namespace
