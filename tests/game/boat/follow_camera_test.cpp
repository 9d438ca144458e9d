// The follow camera: its views, the touch area, free-hand inertia, the driver's glance and the crash orbit.
#include <gtest/gtest.h>

#include "engine/math/math.h"
#include "game/boat/boat_fixture.h"
#include "game/boat/camera_smooth_follow_with_rotation.h"

namespace trawler {
namespace {

using boat_testing::expectVec;
using Cam = CameraSmoothFollowWithRotation;

// Runs a follow camera in a small boat world and checks where each view puts it and how fingers
// steer it. The set-up only creates the objects; the camera component does its starting work in
// the first frame, so a test runs one frame before it chooses a mode. From there a test writes the
// mode into the shared global variables, has the camera pick its target, and lets frames damp
// position and heading. Touches go through the input one phase per frame, and results are read
// from the camera's public fields and its transform.
class FollowCameraTest : public boat_testing::BoatWorld {
 protected:
  void SetUp() override {
    view = &world.createObject("View");
    view->transform().setPosition({10.0f, 2.0f, 20.0f});
    camObject = &world.createObject("MainCamera");
    camObject->setTag("MainCamera");
    camObject->transform().setPosition({10.0f, 5.5f, -10.0f});
    cam = &camObject->addComponent<Cam>();
  }

  // Feeds one event of finger 0 and then runs a frame, so that the camera sees each phase on its
  // own. Two events without a frame between them would reach it in the same update. Phases other
  // than Began and Moved lift the finger.
  void touch(engine::TouchPhase phase, glm::vec2 p) {
    switch (phase) {
      case engine::TouchPhase::Began:
        input.pointerDown(0, p.x, p.y);
        break;
      case engine::TouchPhase::Moved:
        input.pointerMove(0, p.x, p.y);
        break;
      default:
        input.pointerUp(0, p.x, p.y);
        break;
    }
    frame();
  }
  glm::vec3 camPos() const { return camObject->transform().position(); }

  engine::SceneObject* view = nullptr;
  engine::SceneObject* camObject = nullptr;
  Cam* cam = nullptr;
};

TEST_F(FollowCameraTest, StartsInTheFreeHandViewBehindView) {
  // Mode and state get values other than the expected ones first, so the checks below prove that
  // starting overwrites them. This is why the other tests set a mode only after their first frame.
  GlobalVariables::of(world).mCameraMode = e_CAMERA_MODE::DriverView;
  GlobalVariables::of(world).mGameState = eGAME_STATE::GamePlay;
  frame();
  EXPECT_EQ(GlobalVariables::of(world).mCameraMode, e_CAMERA_MODE::FreeHandView);
  EXPECT_EQ(GlobalVariables::of(world).mGameState, eGAME_STATE::InitialDelay);
  // The set-up gives the camera no target, so it has found the object called View by itself.
  EXPECT_EQ(cam->target.get(), &view->transform());
  EXPECT_EQ(cam->_tFreeHandView.get(), &view->transform());
  EXPECT_FLOAT_EQ(cam->distance, 30.0f);
  EXPECT_FLOAT_EQ(cam->height, 3.5f);
  EXPECT_FLOAT_EQ(cam->rotationDamping, 3.0f);
  EXPECT_FLOAT_EQ(cam->heightDamping, 2.0f);
  // The touch area of a 1920 x 1080 screen.
  EXPECT_FLOAT_EQ(cam->XTouch, 480.0f);
  // A fifth of the height: 1080 / 5 = 216. The left edge above is a quarter of the width, 1920 / 4
  // = 480.
  EXPECT_FLOAT_EQ(cam->YTouch, 216.0f);
  // About 1211.5. Despite the name this acts as the right edge and not as a width: a drag from x =
  // 1300 is refused further down, although 480 + 1211.5 would reach 1691. In the same way 900 is
  // the top edge, five sixths of 1080.
  EXPECT_NEAR(cam->WTouchArea, 1920.0f - 1920.0f / 2.71f, 1e-3f);
  EXPECT_FLOAT_EQ(cam->HTouchArea, 900.0f);

  run(10.0f);
  expectVec(camPos(), {10.0f, 5.5f, -10.0f}, 1e-3f);  // 30 behind, 3.5 above
  const glm::vec3 look = camObject->transform().forward();
  expectVec(look, glm::normalize(view->transform().position() - camPos()), 1e-4f);
}

TEST_F(FollowCameraTest, SwingsRoundBehindATurnedTargetTheShortWay) {
  frame();
  view->transform().setEulerAngles({0.0f, 270.0f, 0.0f});  // target heading west
  frame();
  // Damped: part of the way after one frame (twice per frame in this view).
  const float yaw = camObject->transform().eulerAngles().y;
  // The difference runs from yaw to 0, so a yaw of 355 gives +5 and passes, while a turn the other
  // way to 5 would give -5 and fail.
  EXPECT_GT(engine::math::deltaAngle(yaw, 0.0f), 0.5f);  // turned toward 270 through 360, not through 180
  run(10.0f);
  // Heading 270 looks along -x, so 30 behind the target at x = 10 is x = 40, with z equal to the
  // target's 20.
  expectVec(camPos(), {40.0f, 5.5f, 20.0f}, 1e-2f);  // behind a westward target is east of it
}

TEST_F(FollowCameraTest, WithoutATargetItStandsStill) {
  world.destroy(*view);
  frame();
  cam->target.reset();
  const glm::vec3 before = camPos();
  run(1.0f);
  // The tolerance is zero: without a target the position must not drift at all, not even by a
  // damping step.
  expectVec(camPos(), before, 0.0f);
}

TEST_F(FollowCameraTest, AFreeHandFlickCoastsAndDiesAway) {
  frame();
  touch(engine::TouchPhase::Began, {900.0f, 500.0f});
  const float start = cam->rotationOffSet.y;
  touch(engine::TouchPhase::Moved, {950.0f, 500.0f});  // 50 pixels right in one frame
  // 50 pixels / 10 = 5, and the same frame already applies the decay factor of 0.9, leaving 4.5.
  EXPECT_NEAR(cam->xOffset, 5.0f * 0.9f, 1e-4f);
  // Dragging right lowers the yaw offset, so each fall is taken as old value minus new to keep the
  // numbers positive.
  std::vector<float> falls{start - cam->rotationOffSet.y};
  float last = cam->rotationOffSet.y;
  touch(engine::TouchPhase::Ended, {950.0f, 500.0f});
  for (int i = 0; i < 3; ++i) {
    // The value is read before the frame runs because the lift above already ran one. The falls
    // shrink by 0.9 each time: 4.5, 4.05, 3.645, 3.2805.
    falls.push_back(last - cam->rotationOffSet.y);
    last = cam->rotationOffSet.y;
    frame();
  }
  ASSERT_EQ(falls.size(), 4u);
  EXPECT_NEAR(falls[0], 4.5f, 1e-4f);
  EXPECT_NEAR(falls[1], 4.05f, 1e-4f);
  EXPECT_NEAR(falls[2], 3.645f, 1e-4f);
  EXPECT_NEAR(falls[3], 3.2805f, 1e-4f);
  EXPECT_FALSE(cam->isSingleTouch);
}

TEST_F(FollowCameraTest, HeightStaysBetweenThreeAndAHalfAndTen) {
  frame();
  touch(engine::TouchPhase::Began, {900.0f, 300.0f});
  for (int i = 1; i <= 10; ++i) touch(engine::TouchPhase::Moved, {900.0f, 300.0f + 50.0f * float(i)});  // up
  // Moving the finger up pushes the height down, and it already starts at the lower limit of 3.5,
  // so 500 pixels change nothing.
  EXPECT_FLOAT_EQ(cam->height, 3.5f);
  touch(engine::TouchPhase::Ended, {900.0f, 800.0f});
  // Gives the motion left over from the first drag time to die away before the opposite drag
  // begins.
  run(1.0f);
  // The drag has to begin below the top edge at 900. Twelve steps of 50 end at y = 250, still
  // above the bottom edge at 216, so the finger stays inside the area throughout.
  touch(engine::TouchPhase::Began, {900.0f, 850.0f});
  for (int i = 1; i <= 12; ++i)
    touch(engine::TouchPhase::Moved, {900.0f, 850.0f - 50.0f * float(i)});  // down
  EXPECT_FLOAT_EQ(cam->height, 10.0f);
  run(1.0f);
  EXPECT_FLOAT_EQ(cam->height, 10.0f);
}

// Each case starts outside the area or exactly on its edge. The last one shows that the left edge
// itself does not count as inside: x must be greater than 480.
TEST_F(FollowCameraTest, DragsThatBeginOutsideTheTouchAreaDoNothing) {
  struct Case {
    const char* where;
    glm::vec2 start;
  } cases[] = {{"left quarter", {300.0f, 500.0f}},
               {"bottom fifth", {900.0f, 150.0f}},
               {"top sixth", {900.0f, 1000.0f}},
               {"right of the area", {1300.0f, 500.0f}},
               {"on the left edge", {480.0f, 500.0f}}};
  frame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    touch(engine::TouchPhase::Began, c.start);
    touch(engine::TouchPhase::Moved, c.start + glm::vec2(60.0f, 40.0f));
    // The starting point decides, not where the finger is now: the bottom case ends at y = 150 +
    // 80 = 230 and the left edge case at x = 600, both inside the area, and still nothing turns.
    touch(engine::TouchPhase::Moved, c.start + glm::vec2(120.0f, 80.0f));
    EXPECT_FALSE(cam->isSingleTouch);
    EXPECT_FLOAT_EQ(cam->rotationOffSet.y, 0.0f);
    EXPECT_FLOAT_EQ(cam->height, 3.5f);
    touch(engine::TouchPhase::Ended, c.start);
  }
}

TEST_F(FollowCameraTest, TwoFingersEndTheFreeHandDrag) {
  frame();
  touch(engine::TouchPhase::Began, {900.0f, 500.0f});
  EXPECT_TRUE(cam->isSingleTouch);
  // Goes to the input directly because the helper only moves finger 0.
  input.pointerDown(1, 1000.0f, 600.0f);
  frame();
  EXPECT_FALSE(cam->isSingleTouch);
}

TEST_F(FollowCameraTest, DriverViewGlancesUpToTwentyDegreesAndSnapsBack) {
  engine::SceneObject& seat = world.createObject("DriverSeat");
  seat.transform().setPosition({0.0f, 3.0f, 5.0f});
  cam->_tDriverView = &seat.transform();
  frame();
  // Set after the first frame, since starting puts the mode back to the free-hand view.
  GlobalVariables::of(world).mCameraMode = e_CAMERA_MODE::DriverView;
  cam->SetTargetForCameraToFollow();
  EXPECT_EQ(cam->target.get(), &seat.transform());
  expectVec(camPos(), {0.0f, 3.0f, 5.0f}, 1e-5f);  // placed at the seat at once
  EXPECT_FLOAT_EQ(cam->distance, 1.0f);
  EXPECT_FLOAT_EQ(cam->height, 0.0f);
  EXPECT_FLOAT_EQ(cam->rotationDamping, 100.0f);

  touch(engine::TouchPhase::Began, {600.0f, 500.0f});
  expectVec(cam->_startTouchPoint, {600.0f, 500.0f, 0.0f}, 0.0f);
  touch(engine::TouchPhase::Moved, {750.0f, 500.0f});
  // One degree per 10 pixels, measured from where the finger went down: 750 - 600 = 150 pixels
  // give 15. The next move makes 300 pixels, which would be 30 degrees.
  EXPECT_FLOAT_EQ(cam->rotationOffSet.y, 15.0f);
  touch(engine::TouchPhase::Moved, {900.0f, 500.0f});  // 300 pixels: limited to 20
  EXPECT_FLOAT_EQ(cam->rotationOffSet.y, 20.0f);
  // 300 / 10 = 30, the same amount before the limit of 20.
  EXPECT_FLOAT_EQ(cam->rotationOffSet.x, 30.0f);
  // Outside the area the glance holds.
  touch(engine::TouchPhase::Moved, {1500.0f, 500.0f});
  EXPECT_FLOAT_EQ(cam->rotationOffSet.y, 20.0f);
  // x = 1500 lies beyond the right edge near 1211.5, so the last point inside the area is kept.
  expectVec(cam->_currentTouchPoint, {900.0f, 500.0f, 0.0f}, 0.0f);
  // The heading is damped at 100 per second: after the frames above the view looks 20 degrees to port.
  EXPECT_NEAR(engine::math::deltaAngle(0.0f, camObject->transform().eulerAngles().y), -20.0f, 0.5f);
  touch(engine::TouchPhase::Ended, {1500.0f, 500.0f});
  // The offset drops to zero in the frame of the lift; the heading itself still needs the
  // following half second to swing back.
  expectVec(cam->rotationOffSet, glm::vec3(0.0f), 0.0f);
  run(0.5f);
  EXPECT_NEAR(engine::math::deltaAngle(0.0f, camObject->transform().eulerAngles().y), 0.0f, 0.5f);
}

TEST_F(FollowCameraTest, CrashViewCirclesTheImpactSlowly) {
  engine::SceneObject& impact = world.createObject("LevelFailedCameraView");
  impact.transform().setPosition({-50.0f, 0.0f, 80.0f});
  frame();
  GlobalVariables::of(world).mCameraMode = e_CAMERA_MODE::CrashView;
  cam->SetTargetForCameraToFollow();
  EXPECT_EQ(cam->target.get(), &impact.transform());
  // Nobody assigned this field: the camera found the object by its name. Without such an object
  // the field stays empty, and the free-hand target is followed instead.
  EXPECT_EQ(cam->_tLevelFailedView.get(), &impact.transform());
  EXPECT_FLOAT_EQ(cam->distance, 15.0f);
  EXPECT_FLOAT_EQ(cam->height, 15.0f);
  EXPECT_FLOAT_EQ(cam->rotationDamping, 1.0f);
  const float offset = cam->rotationOffSet.y;
  EXPECT_FLOAT_EQ(offset, 0.0f);
  for (int i = 0; i < 40; ++i) frame();
  // The orbit advances by 0.25 degrees a frame, so 40 frames make 10 degrees.
  EXPECT_NEAR(cam->rotationOffSet.y, 0.25f * 40.0f, 1e-4f);
  run(20.0f);
  const glm::vec3 p = camPos();
  EXPECT_NEAR(p.y, 15.0f, 0.05f);
  // Checks the radius on the ground plane around (-50, 80), because the point reached on the
  // circle depends on the damped heading.
  EXPECT_NEAR(glm::length(glm::vec2(p.x + 50.0f, p.z - 80.0f)), 15.0f, 0.05f);
  EXPECT_GT(cam->rotationOffSet.y, 300.0f);
}

TEST_F(FollowCameraTest, CrashWithoutAnImpactPointFollowsTheFreeHandTarget) {
  frame();
  GlobalVariables::of(world).mCameraMode = e_CAMERA_MODE::CrashView;
  cam->SetTargetForCameraToFollow();
  EXPECT_EQ(cam->target.get(), &view->transform());
  EXPECT_FALSE(cam->_tLevelFailedView);
}

// The rows depend on their order, as each starts from what the previous one left. StationView
// keeps the door and its -310 offset, TrainFullView brings the offset back to 0, and InitialView
// has to follow FrontView to show that it changes nothing.
TEST_F(FollowCameraTest, ViewSetUpsByTable) {
  engine::SceneObject& door = world.createObject("Door");
  engine::SceneObject& full = world.createObject("Full");
  engine::SceneObject& front = world.createObject("TrainFrontView");
  cam->_tFreeDoorView = &door.transform();
  cam->_tTrainFullView = &full.transform();
  frame();
  struct Case {
    e_CAMERA_MODE mode;
    engine::Transform* target;
    float distance, height, offsetY;
  } cases[] = {
      {e_CAMERA_MODE::FreeDoorView, &door.transform(), 10.0f, 3.5f, -310.0f},
      {e_CAMERA_MODE::StationView, &door.transform(), 10.0f, 5.0f, -310.0f},  // only distance and height
      {e_CAMERA_MODE::TrainFullView, &full.transform(), 10.0f, 5.0f, 0.0f},
      {e_CAMERA_MODE::FrontView, &front.transform(), 10.0f, 5.0f, 0.0f},
      {e_CAMERA_MODE::InitialView, &front.transform(), 10.0f, 5.0f, 0.0f},  // nothing changes
      {e_CAMERA_MODE::FreeHandView, &view->transform(), 30.0f, 3.5f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    GlobalVariables::of(world).mCameraMode = c.mode;
    cam->SetTargetForCameraToFollow();
    EXPECT_EQ(cam->target.get(), c.target);
    EXPECT_FLOAT_EQ(cam->distance, c.distance);
    EXPECT_FLOAT_EQ(cam->height, c.height);
    EXPECT_FLOAT_EQ(cam->rotationOffSet.y, c.offsetY);
  }
}

TEST_F(FollowCameraTest, StaticViewsSitOnTheirTarget) {
  engine::SceneObject& bridge = world.createObject("Bridge");
  bridge.transform().setPosition({3.0f, 8.0f, 1.0f});
  bridge.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
  cam->_tBridgeView1 = &bridge.transform();
  frame();
  // This call stores the mode itself, unlike SetTargetForCameraToFollow, which reads the mode set
  // beforehand.
  cam->SetCameraToStatic(e_CAMERA_MODE::BridgeView_1);
  EXPECT_EQ(GlobalVariables::of(world).mCameraMode, e_CAMERA_MODE::BridgeView_1);
  EXPECT_FLOAT_EQ(cam->rotationDamping, 5.0f);
  frame();
  // The position is taken over within one frame, while the heading is damped at 5 per second and
  // gets three seconds to reach 90.
  expectVec(camPos(), {3.0f, 8.0f, 1.0f}, 1e-5f);
  run(3.0f);
  EXPECT_NEAR(camObject->transform().eulerAngles().y, 90.0f, 0.1f);

  GlobalVariables::of(world).mCameraMode = e_CAMERA_MODE::StationView;
  // StationView does not choose a target of its own, so the bridge remains the target, and the
  // camera must follow when it moves.
  cam->SetTargetForCameraToFollow();
  bridge.transform().setPosition({-4.0f, 1.0f, 2.0f});
  frame();
  expectVec(camPos(), {-4.0f, 1.0f, 2.0f}, 1e-5f);
}

TEST_F(FollowCameraTest, InstanceFindsTheLiveCameraAgainAfterItsObjectGoes) {
  EXPECT_EQ(Cam::Instance(world), cam);
  engine::SceneObject& other = world.createObject("Other");
  Cam& second = other.addComponent<Cam>();
  // A second camera does not replace the stored one while that one lives.
  EXPECT_EQ(Cam::Instance(world), cam);  // stored
  world.destroy(*camObject);
  frame();
  EXPECT_EQ(Cam::Instance(world), &second);
}

}  // namespace
}  // namespace trawler
