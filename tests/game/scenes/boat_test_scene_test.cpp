// The "BoatTest" scene driven by hand as a player or the script driver drives it: the throttle axis, pointer
// events on the wheel and the lever, and whole frames.
#include "game/scenes/test/boat_test_scene.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/math.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_lookup.h"
#include "game/boat/boat_fixture.h"
#include "game/boat/camera_smooth_follow_with_rotation.h"
#include "game/boat/sound_manager.h"
#include "game/boat/throttle_lever.h"

namespace trawler {
namespace {

// Each test gets its own freshly loaded scene and drives it only through the input object and
// whole frames, so what it sees has passed through the same handlers as in play. The two pointers
// below are set once in SetUp and belong to the world; a test that reloaded the scene would have
// to look them up again.
class BoatTestScene : public boat_testing::BoatWorld {
 protected:
  // The scene must be registered before it can be loaded by name. A fatal assertion here makes
  // gtest skip the test body, so the tests can use boatObject unchecked. The closing frame lets
  // the scene run once before a test touches it.
  void SetUp() override {
    registerBoatTestScene(world);
    ASSERT_TRUE(world.loadSceneNow(kBoatTestScene));
    boatObject = world.find("Boat");
    ASSERT_NE(boatObject, nullptr);
    boat = boatObject->getComponent<BoatController>();
    frame();
  }
  // Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value. A
  // missing element is reported and yields the origin, so the test runs on and fails instead of
  // crashing.
  glm::vec2 centreOf(const char* name) {
    engine::SceneObject* e = engine::findUiElement(world, name);
    EXPECT_NE(e, nullptr) << name;
    return e ? engine::uiCentre(*e).value_or(glm::vec2(0.0f)) : glm::vec2(0.0f);
  }
  // Sends one event of finger 0 and then runs a frame, so a press, each move and the release are
  // handled in separate frames. Every phase other than Began and Moved counts as a release.
  void pointer(engine::TouchPhase phase, glm::vec2 p) {
    if (phase == engine::TouchPhase::Began)
      input.pointerDown(0, p.x, p.y);
    else if (phase == engine::TouchPhase::Moved)
      input.pointerMove(0, p.x, p.y);
    else
      input.pointerUp(0, p.x, p.y);
    frame();
  }
  // Headings wrap around, so compare two of them with deltaAngle and not by subtraction.
  float heading() const { return boatObject->transform().eulerAngles().y; }

  engine::SceneObject* boatObject = nullptr;
  BoatController* boat = nullptr;
};

TEST_F(BoatTestScene, HoldsEveryPieceUnderTheNamesTheCodeReads) {
  ASSERT_NE(boat, nullptr);
  EXPECT_EQ(BoatController::instance(world).get(), boat);
  EXPECT_EQ(boatObject->tag(), "Player");
  EXPECT_TRUE(boat->engineSound);
  auto* hull = boatObject->getComponent<engine::BoxCollider>();
  ASSERT_NE(hull, nullptr);
  boat_testing::expectVec(hull->size, {3.0f, 3.0f, 6.0f}, 0.0f);

  engine::SceneObject* water = world.find("Water");
  ASSERT_NE(water, nullptr);
  const auto* surface = water->getComponent<WaterSurface>();
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->waveFreq2, 0.0f);
  EXPECT_TRUE(water->getComponent<engine::BoxCollider>()->isTrigger);
  // The water's top lies at y = 0, which makes a boat's y its height above the surface in the
  // floating test.
  EXPECT_NEAR(water->getComponent<engine::BoxCollider>()->bounds().max.y, 0.0f, 1e-5f);

  ASSERT_TRUE(boat->_steerControl);
  EXPECT_EQ(boat->_steerControl->object().name(), "SteeringWheel");
  EXPECT_EQ(boat->_steerControl->UI_Element->object().name(), "SteeringWheel");

  engine::Camera* cam = engine::Camera::main(world);
  ASSERT_NE(cam, nullptr);
  // Compares pointers: the instance must be the very component that sits on the main camera, not
  // just one of the same type.
  EXPECT_EQ(CameraSmoothFollowWithRotation::Instance(world),
            cam->object().getComponent<CameraSmoothFollowWithRotation>());
  EXPECT_EQ(CameraSmoothFollowWithRotation::Instance(world)->target.get(), &world.find("View")->transform());
  EXPECT_NE(cam->object().getComponent<engine::AudioSource>(), nullptr);

  ASSERT_TRUE(SoundManager::instance(world));
  EXPECT_EQ(SoundManager::instance(world)->bgEnvironment->object().name(), "bgEnvironment");
  EXPECT_EQ(SoundManager::instance(world)->CoinHit->object().name(), "CoinHit");
  EXPECT_TRUE(SoundManager::instance(world)->bgEnvironment->isPlaying());

  engine::SceneObject* lever = engine::findUiElement(world, "Throttle");
  ASSERT_NE(lever, nullptr);
  auto* throttleLever = lever->getComponent<ThrottleLever>();
  ASSERT_NE(throttleLever, nullptr);
  EXPECT_EQ(throttleLever->handle->object().name(), "handle");
}

TEST_F(BoatTestScene, FloatsAtRestHalfAUnitAboveTheWater) {
  // Twelve seconds give the bobbing time to die down. Height and speed are both checked, since a
  // boat still bobbing also passes through 0.5.
  run(12.0f);
  EXPECT_NEAR(boatObject->transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(glm::length(boat->rb->velocity()), 0.0f, 0.02f);
}

TEST_F(BoatTestScene, TheThrottleAxisAndADragOnTheWheelDriveAndTurnTheBoat) {
  const glm::vec3 start = boatObject->transform().position();
  const float startHeading = heading();
  // Set once and not withdrawn, so the drag and the release below happen under full throttle.
  input.setAxisSource("Vertical", "script", 1.0f);  // as `axis Vertical 1`
  run(5.0f);
  const glm::vec3 ahead = boatObject->transform().position();
  EXPECT_GT(ahead.z - start.z, 10.0f);
  // With the wheel untouched there may be no drift or turn, so the change measured later comes
  // from the wheel alone.
  EXPECT_NEAR(ahead.x, start.x, 0.01f);
  EXPECT_NEAR(engine::math::deltaAngle(startHeading, heading()), 0.0f, 0.01f);

  // A finger turns the wheel a quarter clockwise from the top and holds it there.
  const glm::vec2 c = centreOf("SteeringWheel");
  const float r = 120.0f;
  pointer(engine::TouchPhase::Began, c + glm::vec2(0.0f, r));
  for (int deg = 10; deg <= 90; deg += 10) {
    const float a = float(deg) * engine::math::kDegToRad;
    // Sine goes to x and cosine to y, so the angle runs clockwise from the top: 0 degrees is (0,
    // 120) from the centre and 90 degrees is (120, 0), its right side.
    pointer(engine::TouchPhase::Moved, c + r * glm::vec2(std::sin(a), std::cos(a)));
  }
  EXPECT_NEAR(boat->_steerControl->wheelAngle, 90.0f, 0.01f);
  // No pointer events arrive during these three seconds; a finger that rests must keep the wheel
  // turned.
  run(3.0f);
  const float turned = engine::math::deltaAngle(startHeading, heading());
  EXPECT_GT(turned, 5.0f);  // to starboard
  EXPECT_GT(boatObject->transform().position().x, ahead.x + 0.5f);
  // The follow camera did not swing: the wheel lies outside its touch area.
  EXPECT_FLOAT_EQ(CameraSmoothFollowWithRotation::Instance(world)->rotationOffSet.y, 0.0f);

  // Let go: the wheel spins back and the boat runs straight again.
  pointer(engine::TouchPhase::Ended, c + glm::vec2(r, 0.0f));
  run(1.0f);
  // An exact comparison: the wheel has to end on zero itself, not merely come close to it.
  EXPECT_EQ(boat->_steerControl->wheelAngle, 0.0f);
}

TEST_F(BoatTestScene, TheLeverStaysWhereTheFingerLeavesIt) {
  engine::SceneObject* lever = engine::findUiElement(world, "Throttle");
  ASSERT_NE(lever, nullptr);
  const auto corners = lever->getComponent<engine::RectTransform>()->worldCorners();
  // Corners 0 and 2 are diagonal opposites, so their mean is the middle; corners 0 and 1 give the
  // lower and upper edge.
  const float x = (corners[0].x + corners[2].x) * 0.5f;
  const float bottom = corners[0].y, top = corners[1].y;

  EXPECT_FLOAT_EQ(input.axis("Vertical"), 0.0f);
  pointer(engine::TouchPhase::Began, {x, (bottom + top) * 0.5f});
  EXPECT_NEAR(input.axis("Vertical"), 0.0f, 1e-4f);
  pointer(engine::TouchPhase::Moved, {x, top - 1.0f});
  // The finger leaves the lever's rectangle here, and the drag must still hold and stop at 1.
  pointer(engine::TouchPhase::Moved, {x, top + 200.0f});  // past the end: full ahead
  EXPECT_FLOAT_EQ(input.axis("Vertical"), 1.0f);
  pointer(engine::TouchPhase::Ended, {x, top + 200.0f});
  EXPECT_FLOAT_EQ(input.axis("Vertical"), 1.0f);  // stays
  auto* knob = lever->getComponent<ThrottleLever>()->handle.get();
  // The sum of the knob's lower and upper edge is twice its centre, hence 2 * top; a tolerance of
  // 1 on the sum allows half a unit at the centre.
  EXPECT_NEAR(knob->worldCorners()[0].y + knob->worldCorners()[1].y, 2.0f * top, 1.0f);  // knob at the top

  const float z = boatObject->transform().position().z;
  run(3.0f);
  EXPECT_GT(boatObject->transform().position().z, z + 3.0f);

  // A press without a move is enough to set the lever. A quarter of the way up maps to 0.25 * 2 -
  // 1 = -0.5, half astern.
  pointer(engine::TouchPhase::Began, {x, bottom + (top - bottom) * 0.25f});
  pointer(engine::TouchPhase::Ended, {x, bottom + (top - bottom) * 0.25f});
  EXPECT_NEAR(input.axis("Vertical"), -0.5f, 1e-3f);
  // Hidden, the lever lets go of the throttle.
  lever->setActive(false);
  EXPECT_FLOAT_EQ(input.axis("Vertical"), 0.0f);
}

}  // namespace
}  // namespace trawler
