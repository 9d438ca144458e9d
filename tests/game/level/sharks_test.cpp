#include "game/level/sharks.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/math/math.h"
#include "level_fixture.h"

using level_testing::LevelFixture;
using trawler::Enemy_Shark_Attack;
using trawler::spwan_enemy_shark;

namespace {

class SharkTest : public LevelFixture {
 protected:
  // A shark: tag "shark", a solid sphere, an animator with "isSwim1", steering toward `target`.
  engine::SceneObject& shark(const std::string& name, engine::Transform* target, bool active = true) {
    engine::SceneObject& s = world->createObject(name);
    s.setTag("shark");
    s.addComponent<engine::SphereCollider>().radius = 0.5f;
    engine::AnimatorController controller;
    controller.addParameter("isSwim1", engine::ParameterType::Bool);
    controller.addState("Swim", nullptr);
    s.addComponent<engine::Animator>().setController(controller);
    s.addComponent<Enemy_Shark_Attack>().target = target;
    s.setActive(active);
    return s;
  }
  engine::Transform& point(const glm::vec3& at) {
    engine::SceneObject& p = world->createObject("Target");
    p.transform().setPosition(at);
    return p.transform();
  }
  trawler::SharkCatchNet& net() const { return *trawler::SharkCatchNet::instance(*world); }
  glm::vec3 netCentre() const { return boat().sharkNet->transform().position(); }
};

}  // namespace

TEST_F(SharkTest, TheSpawnerScattersCopiesOverTheFixedRectangle) {
  build();
  engine::Random::seed(99);
  engine::Transform& target = point({0.0f, 0.0f, 0.0f});
  engine::SceneObject& tmpl = shark("EnemyShark", &target, false);
  engine::SceneObject& placed = shark("PlacedShark", &target);
  placed.transform().setPosition({500.0f, 0.0f, 500.0f});
  auto& spawner = world->createObject("spwan_enemy_shark").addComponent<spwan_enemy_shark>();
  spawner.enemy_shark = &tmpl;
  spawner.SharksToGenerate = 25;
  frames(1);
  ASSERT_EQ(spawner.enemy_sharks.size(), 26u);  // the copies and the one placed in the scene
  EXPECT_EQ(spwan_enemy_shark::mee(*world), &spawner);
  EXPECT_EQ(spawner.getEnemyDatas().size(), 26u);
  EXPECT_TRUE(logged("Here"));
  EXPECT_TRUE(logged("26"));
  int copies = 0;
  for (const auto& s : spawner.enemy_sharks) {
    ASSERT_TRUE(s);
    if (s.get() == &placed) continue;
    ++copies;
    EXPECT_EQ(s->name(), "EnemyShark(Clone)");
    EXPECT_TRUE(s->activeSelf());
    // One frame of swimming (at most 5 units/s) since it was placed.
    const glm::vec3 p = s->transform().position();
    EXPECT_GE(p.x, -30.1f);
    EXPECT_LE(p.x, 70.1f);
    EXPECT_GE(p.z, -40.1f);
    EXPECT_LE(p.z, 50.1f);
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    auto* swim = s->getComponent<Enemy_Shark_Attack>();
    EXPECT_GE(swim->moveSpeed, 1.0f);
    EXPECT_LE(swim->moveSpeed, 5.0f);
    EXPECT_GE(swim->rotationSpeed, -1.0f);
    EXPECT_LE(swim->rotationSpeed, 1.0f);
    EXPECT_EQ(swim->player.get(), boat().root);
    EXPECT_TRUE(s->getComponent<engine::Animator>()->getBool("isSwim1"));
  }
  EXPECT_EQ(copies, 25);
}

TEST_F(SharkTest, NoSharksToGenerateSpawnsNoneButPlacedOnesStillSwim) {
  build();
  engine::Transform& target = point({0.0f, 0.0f, 100.0f});
  engine::SceneObject& tmpl = shark("EnemyShark", &target, false);
  engine::SceneObject& placed = shark("PlacedShark", &target);
  auto& spawner = world->createObject("spwan_enemy_shark").addComponent<spwan_enemy_shark>();
  spawner.enemy_shark = &tmpl;
  frames(1);
  ASSERT_EQ(spawner.enemy_sharks.size(), 1u);
  EXPECT_EQ(spawner.enemy_sharks.front().get(), &placed);
  const float z = placed.transform().position().z;
  run(1.0f);
  EXPECT_GT(placed.transform().position().z, z + 0.9f);
}

struct SteerCase {
  const char* name;
  float rotationSpeed;
  bool turns;
};

class Steering : public SharkTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(Steering, SwimsForwardAndTurnsTowardTheTargetOnlyWithAPositiveFactor) {
  const SteerCase& c = GetParam();
  build();
  engine::Transform& target = point({50.0f, 0.0f, 0.0f});  // off to starboard
  engine::SceneObject& s = shark("Shark", &target);
  frames(1);
  auto* swim = s.getComponent<Enemy_Shark_Attack>();
  swim->rotationSpeed = c.rotationSpeed;
  swim->moveSpeed = 2.0f;
  s.transform().setPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  run(2.0f);
  const glm::vec3 heading = s.transform().forward();
  if (c.turns) {
    EXPECT_GT(heading.x, 0.3f);  // swung toward the target
  } else {
    EXPECT_NEAR(glm::distance(heading, glm::vec3(0, 0, 1)), 0.0f, 1e-5f);
    EXPECT_NEAR(s.transform().position().z, 4.0f, 0.05f);  // straight on at 2 units/s
  }
  EXPECT_NEAR(swim->distance, glm::distance(s.transform().position(), boat().root->transform().position()),
              0.2f);
}

INSTANTIATE_TEST_SUITE_P(Factors, Steering,
                         ::testing::Values(SteerCase{"Positive", 0.8f, true}, SteerCase{"Zero", 0.0f, false},
                                           SteerCase{"Negative", -0.7f, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// The sharks are steered together in one pass a frame; each still swims once a frame, and one that is
// disabled, deactivated or gone is left out of the pass without holding up the others.
TEST_F(SharkTest, EverySharkSwimsOnceAFrameAndOnlyWhileItIsLive) {
  build();
  engine::Transform& target = point({0.0f, 0.0f, 1000.0f});  // dead ahead: no turning
  engine::SceneObject& disabled = shark("Disabled", &target);
  engine::SceneObject& inactive = shark("Inactive", &target);
  engine::SceneObject& gone = shark("Gone", &target);
  engine::SceneObject& swimmer = shark("Swimmer", &target);
  frames(1);
  for (engine::SceneObject* s : {&disabled, &inactive, &gone, &swimmer}) {
    s->getComponent<Enemy_Shark_Attack>()->moveSpeed = 2.0f;
    s->transform().setPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
  disabled.getComponent<Enemy_Shark_Attack>()->setEnabled(false);
  inactive.setActive(false);
  world->destroy(gone);
  frames(1);
  run(1.0f);
  EXPECT_NEAR(swimmer.transform().position().z, 2.0f, 0.1f);
  EXPECT_EQ(disabled.transform().position(), glm::vec3(0.0f));
  EXPECT_EQ(inactive.transform().position(), glm::vec3(0.0f));
  // Back in the water, it swims again, at its own pace.
  disabled.getComponent<Enemy_Shark_Attack>()->setEnabled(true);
  run(1.0f);
  EXPECT_NEAR(disabled.transform().position().z, 2.0f, 0.1f);
  EXPECT_NEAR(swimmer.transform().position().z, 4.0f, 0.1f);
}

TEST_F(SharkTest, ASharkSwimmingIntoTheNetIsCaughtAndCounted) {
  build({.physics = true});
  frames(1);
  engine::SceneObject& s = shark("Shark", nullptr);
  engine::Ref<engine::SceneObject> caught(s);
  s.getComponent<Enemy_Shark_Attack>()->setEnabled(false);  // placed by hand
  s.transform().setPosition(netCentre() + glm::vec3(0.0f, 0.0f, -1.0f));
  frames(2);
  EXPECT_FALSE(caught);
  EXPECT_EQ(net().BigFishCount, 1);
  ASSERT_EQ(events->count("shark"), 1);
  EXPECT_EQ(events->last("shark").number("sharks"), 1);
  EXPECT_TRUE(boat().bigFish->activeSelf());
  EXPECT_TRUE(ui->FishCollectText->object().activeSelf());
  EXPECT_EQ(ui->FishCollectText->text, "大鱼被抓了");
  EXPECT_FALSE(gm->isGameOver);

  // A second shark 5 s later: the first hide, 15 s after the first catch, clears both; the count is 2.
  run(5.0f);
  engine::SceneObject& second = shark("Shark2", nullptr);
  second.getComponent<Enemy_Shark_Attack>()->setEnabled(false);
  second.transform().setPosition(netCentre());
  frames(2);
  EXPECT_EQ(net().BigFishCount, 2);
  run(9.9f);
  EXPECT_TRUE(boat().bigFish->activeSelf());
  run(0.2f);
  EXPECT_FALSE(boat().bigFish->activeSelf());
  EXPECT_FALSE(ui->FishCollectText->object().activeSelf());
  run(5.0f);
  EXPECT_FALSE(boat().bigFish->activeSelf());
  EXPECT_EQ(net().BigFishCount, 2);
}

TEST_F(SharkTest, ASharkTouchingTheHullDoesNotCrashTheBoat) {
  build({.physics = true});
  frames(1);
  engine::SceneObject& s = shark("Shark", nullptr);
  s.getComponent<Enemy_Shark_Attack>()->setEnabled(false);
  s.transform().setPosition(boat().root->transform().position() + glm::vec3(1.6f, 0.0f, 0.0f));
  frames(10);
  EXPECT_EQ(events->ends("crash"), 0);
  EXPECT_FALSE(gm->isGameOver);
  EXPECT_EQ(net().BigFishCount, 0);
}

TEST_F(SharkTest, DuringAHaulASharkPassesThroughTheNetUncaught) {
  build({.physics = true});
  run(1.0f);  // the fishing operation has found the net, catch and pulley
  ASSERT_TRUE(fishing->object().sendMessage("OnCollectFishPressed"));
  frames(1);
  ASSERT_FALSE(boat().sharkNet->activeSelf());
  engine::SceneObject& s = shark("Shark", nullptr);
  engine::Ref<engine::SceneObject> swimmer(s);
  s.getComponent<Enemy_Shark_Attack>()->setEnabled(false);
  s.transform().setPosition(netCentre());
  run(2.0f);
  EXPECT_TRUE(swimmer);
  EXPECT_EQ(net().BigFishCount, 0);
  s.transform().setPosition({200.0f, 0.0f, 200.0f});  // it swam on
  run(12.0f);
  ASSERT_TRUE(boat().sharkNet->activeSelf());  // the net is back once the release is over
  EXPECT_EQ(net().BigFishCount, 0);
}

// A turn worked out ahead is taken only while it was worked out from what the shark reads now: whatever
// moved in between, the shark ends where steering it from scratch puts it, to the bit.
TEST_F(SharkTest, APlannedTurnGivesTheSamePoseAsSteeringFromScratch) {
  build();
  engine::Transform& target = point({40.0f, 0.0f, 30.0f});
  engine::SceneObject& planned = shark("Planned", &target);
  engine::SceneObject& fresh = shark("Fresh", &target);
  frames(1);
  // A turned parent: the rotation the shark's transform stores is not the one planned, nor is where it faces.
  engine::Transform& parent = point({3.0f, 0.0f, -2.0f});
  parent.setRotation(engine::math::fromEuler({10.0f, 37.3f, 5.0f}));
  struct Change {
    const char* name;
    glm::vec3 targetMove, sharkMove;
    float turn;  // degrees about y given to the shark after the plan
    bool parented = false;
  };
  const Change changes[] = {{"Nothing", {}, {}, 0.0f},
                            {"TargetMoved", {0.0f, 0.0f, 1e-3f}, {}, 0.0f},
                            {"SharkMoved", {}, {-2.0f, 0.0f, 0.0f}, 0.0f},
                            {"SharkTurned", {}, {}, 3.0f},
                            {"UnderATurnedParent", {}, {}, 0.0f, true}};
  for (const Change& c : changes) {
    for (engine::SceneObject* s : {&planned, &fresh}) {
      s->transform().setParent(c.parented ? &parent : nullptr);
      s->getComponent<Enemy_Shark_Attack>()->setEnabled(false);  // out of the crowd's pass: steered by hand
      s->getComponent<Enemy_Shark_Attack>()->rotationSpeed = 0.9f;
      s->getComponent<Enemy_Shark_Attack>()->moveSpeed =
          600.0f;  // ten units a frame: a last bit of the heading shows
      s->transform().setPositionAndRotation({1.0f, 0.0f, 2.0f}, engine::math::fromEuler({0.0f, 20.0f, 0.0f}));
    }
    target.setPosition({40.0f, 0.0f, 30.0f});
    const float dt = 1.0f / 60.0f;
    Enemy_Shark_Attack::Turn turn;
    ASSERT_TRUE(planned.getComponent<Enemy_Shark_Attack>()->planTurn(planned.transform(), dt, turn));
    target.setPosition(target.position() + c.targetMove);
    // (A child's pose read and written back may change in its last bits: only what the case moves is moved.)
    for (engine::SceneObject* s : {&planned, &fresh}) {
      if (c.sharkMove != glm::vec3(0.0f)) s->transform().setPosition(s->transform().position() + c.sharkMove);
      if (c.turn != 0.0f)
        s->transform().setRotation(s->transform().rotation() * engine::math::fromEuler({0.0f, c.turn, 0.0f}));
    }
    planned.getComponent<Enemy_Shark_Attack>()->steer(planned.transform(), dt, &turn);
    fresh.getComponent<Enemy_Shark_Attack>()->steer(fresh.transform(), dt);
    const glm::vec3 p = planned.transform().position(), q = fresh.transform().position();
    const glm::quat r = planned.transform().rotation(), u = fresh.transform().rotation();
    EXPECT_EQ(std::memcmp(&p, &q, sizeof p), 0) << c.name;
    EXPECT_EQ(std::memcmp(&r, &u, sizeof r), 0) << c.name;
  }
}
