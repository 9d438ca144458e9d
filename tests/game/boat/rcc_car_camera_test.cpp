// The chase camera against a vehicle whose velocity the test sets (no physics service: the body keeps it).
#include "game/boat/rcc_car_camera.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "game/boat/rcc_car_camera_config.h"

namespace trawler {
namespace {

// Puts a chase camera behind a car whose body reports whatever velocity a test gives it, then
// checks how speed and drift shape the view. No physics moves the car, so it stays at its place
// and positions can be compared with fixed numbers. Each frame the camera reads the body's
// velocity and derives field of view, damping, height, heading and tilt from it. A separate config
// component finds the camera and writes distance and height into it.
class ChaseCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    car = &world.createObject("Car");
    car->transform().setPosition({0.0f, 1.0f, 0.0f});
    body = &car->addComponent<engine::RigidBody>();
    camObject = &world.createObject("MainCamera");
    camObject->setTag("MainCamera");
    camObject->transform().setPosition({0.0f, 3.0f, -6.0f});
    camera = &camObject->addComponent<engine::Camera>();
    // The object is inactive while the chase camera is added, so that the car is already assigned
    // when activation makes it look up the body and the camera.
    camObject->setActive(false);
    chase = &camObject->addComponent<RCCCarCamera>();
    chase->playerCar = &car->transform();
    camObject->setActive(true);
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) world.frame(1.0f / 60.0f);
  }
  float heading() const { return camObject->transform().eulerAngles().y; }

  engine::World world;
  engine::SceneObject* car = nullptr;
  engine::RigidBody* body = nullptr;
  engine::SceneObject* camObject = nullptr;
  engine::Camera* camera = nullptr;
  RCCCarCamera* chase = nullptr;
};

TEST_F(ChaseCameraTest, CreationFindsTheBodyAndTheCamera) {
  EXPECT_EQ(chase->playerRigid.get(), body);
  EXPECT_EQ(chase->cam.get(), camera);
}

TEST_F(ChaseCameraTest, AtRestNarrowViewNoHeadingDampingAndOneUnitLow) {
  car->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
  run(600);
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 50.0f);
  EXPECT_FLOAT_EQ(chase->rotationDamping, 0.0f);
  EXPECT_NEAR(engine::math::deltaAngle(0.0f, heading()), 0.0f, 1e-3f);  // keeps its heading
  // Car at 1, plus height 2, less the 1 taken off at rest, gives 2; the camera sinks there from
  // its start at 3.
  EXPECT_NEAR(camObject->transform().position().y, 1.0f + 2.0f - 1.0f, 1e-3f);
  EXPECT_NEAR(camObject->transform().position().z, -6.0f, 1e-3f);
}

TEST_F(ChaseCameraTest, FieldOfViewAndDampingGrowWithSpeed) {
  struct Case {
    float speed, fov, damping;
  } cases[] = {{25.0f, 60.0f, 3.0f}, {10.0f, 54.0f, 2.25f}, {50.0f, 70.0f, 3.0f}, {80.0f, 70.0f, 3.0f}};
  for (const Case& c : cases) {
    body->setVelocity({0.0f, 0.0f, c.speed});
    // One frame is enough, also when the speed drops from 25 to 10: both values follow the speed
    // directly, without smoothing.
    run(1);
    EXPECT_NEAR(camera->fieldOfView(), c.fov, 1e-4f) << c.speed;
    EXPECT_NEAR(chase->rotationDamping, c.damping, 1e-5f) << c.speed;
  }
}

TEST_F(ChaseCameraTest, FullHeightFromAboutSevenUnitsPerSecond) {
  body->setVelocity({0.0f, 0.0f, 7.0f});
  run(600);
  EXPECT_NEAR(camObject->transform().position().y, 3.0f, 1e-3f);
}

TEST_F(ChaseCameraTest, ReversingGoesRoundToTheFront) {
  body->setVelocity({0.0f, 0.0f, -4.0f});  // faster than 3.33 astern
  run(1);
  const float d = chase->rotationDamping;
  EXPECT_NEAR(d, 0.9f, 1e-5f);  // Lerp(0, 3, 4 * 3 / 40)
  // One frame toward 180 at the current damping, the short way.
  EXPECT_NEAR(std::abs(engine::math::deltaAngle(0.0f, heading())), 180.0f * d / 60.0f, 0.05f);
  run(3000);
  EXPECT_NEAR(std::abs(engine::math::deltaAngle(180.0f, heading())), 0.0f, 0.5f);
  // The car is still at z = 0, so a camera that started at -6 has to have gone round it.
  EXPECT_GT(camObject->transform().position().z, 5.0f);  // in front of the car
}

// By the same formula the damping here is 0.675, not zero, so the heading holds because the goal
// stays behind the car, not because turning is switched off.
TEST_F(ChaseCameraTest, SlowReverseKeepsTheCameraBehind) {
  body->setVelocity({0.0f, 0.0f, -3.0f});
  run(600);
  EXPECT_NEAR(engine::math::deltaAngle(0.0f, heading()), 0.0f, 1e-3f);
}

TEST_F(ChaseCameraTest, DriftTiltsTowardThirtyFiveButRollsAtMostTen) {
  body->setVelocity({-50.0f, 0.0f, 0.0f});  // sliding to port: drift +50
  run(1);
  // The tilt is damped at 2 per second: one frame covers 2 / 60 of the way to 35, about 1.17
  // degrees.
  EXPECT_NEAR(chase->tiltAngle, 35.0f * 2.0f / 60.0f, 1e-4f);
  run(600);
  EXPECT_NEAR(chase->tiltAngle, 35.0f, 1e-2f);
  // The stored tilt goes on to 35, but the roll applied to the camera is cut off at 10.
  EXPECT_NEAR(camObject->transform().eulerAngles().z, 10.0f, 1e-2f);
  body->setVelocity({50.0f, 0.0f, 0.0f});
  run(600);
  EXPECT_NEAR(chase->tiltAngle, -35.0f, 1e-2f);
  EXPECT_NEAR(engine::math::deltaAngle(0.0f, camObject->transform().eulerAngles().z), -10.0f, 1e-2f);
}

TEST_F(ChaseCameraTest, TakesTheNewBodyWhenTheVehicleIsReplaced) {
  world.destroy(*body);
  // One frame passes with no body at all, which the camera has to survive before it can take up
  // the new one.
  run(1);
  engine::RigidBody& fresh = car->addComponent<engine::RigidBody>();
  fresh.setVelocity({0.0f, 0.0f, 25.0f});
  run(1);
  EXPECT_EQ(chase->playerRigid.get(), &fresh);
  EXPECT_NEAR(camera->fieldOfView(), 60.0f, 1e-4f);
}

TEST_F(ChaseCameraTest, WithoutAVehicleNothingMoves) {
  chase->playerCar.reset();
  const glm::vec3 before = camObject->transform().position();
  run(30);
  EXPECT_EQ(camObject->transform().position(), before);
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 60.0f);  // the camera's own default, untouched
}

TEST_F(ChaseCameraTest, ConfigWritesItsDistanceAndHeightWhenEnabled) {
  engine::SceneObject& o = world.createObject("Config");
  o.setActive(false);
  auto& config = o.addComponent<RCCCarCameraConfig>();
  config.distance = 12.0f;
  config.height = 4.0f;
  // Activation is what writes the values, so they must be set before it.
  o.setActive(true);
  EXPECT_FLOAT_EQ(chase->distance, 12.0f);
  EXPECT_FLOAT_EQ(chase->height, 4.0f);
  chase->distance = 6.0f;
  config.setEnabled(false);
  config.setEnabled(true);
  // Enabling again overwrites the 6 set by hand: the config writes on each enabling, not just the
  // first.
  EXPECT_FLOAT_EQ(chase->distance, 12.0f);
}

TEST_F(ChaseCameraTest, ConfigWithoutAChaseCameraDoesNothing) {
  // The config finds the camera through its tag; without the tag the camera keeps its 6 and 2.
  camObject->setTag("Untagged");
  engine::SceneObject& o = world.createObject("Config");
  o.addComponent<RCCCarCameraConfig>();
  EXPECT_FLOAT_EQ(chase->distance, 6.0f);
  EXPECT_FLOAT_EQ(chase->height, 2.0f);
}

}  // namespace
}  // namespace trawler
