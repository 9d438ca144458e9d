/*
 * Moves the camera after each frame's other work, following a target with damped yaw and height.
 * SetTargetForCameraToFollow and SetCameraToStatic load target, distances and damping for the mode
 * in GlobalVariables; onLateFrame then reads that same mode to choose the movement. Touch input
 * changes only rotationOffSet and height, which FollowStep turns into a position. With no live
 * target the camera stays where it is.
 */
#include "game/boat/camera_smooth_follow_with_rotation.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/math/math.h"
#include "engine/ui/layout.h"

namespace trawler {
namespace {

engine::Transform* transformOf(engine::SceneObject* o) {
  return o ? &o->transform() : nullptr;
}

bool lifted(engine::TouchPhase p) {
  return p == engine::TouchPhase::Ended || p == engine::TouchPhase::Canceled;
}

}  // namespace

void CameraSmoothFollowWithRotation::onStart() {
  GlobalVariables::of(world()).mGameState = eGAME_STATE::InitialDelay;

  const glm::vec2 screen = engine::screenSize(world());
  // The touch area is a fraction of the screen, computed here once. On a 1000 by 600 screen it
  // spans about 250 to 631 across and 120 to 500 up.
  XTouch = screen.x * 0.25f;
  YTouch = screen.y / 5.0f;
  WTouchArea = screen.x + screen.x / -2.71f;
  HTouchArea = screen.y + screen.y / -6.0f;

  GlobalVariables::of(world()).mCameraMode = e_CAMERA_MODE::FreeHandView;
  // Without a "View" object the target is empty, and onLateFrame does nothing until a later set-up
  // supplies one.
  engine::Transform* view = transformOf(world().find("View"));
  if (!view) engine::log("CameraSmoothFollowWithRotation: the scene has no object named \"View\"");
  target = view;
  _tFreeHandView = view;
  SetTargetForCameraToFollow();
}

void CameraSmoothFollowWithRotation::SetTargetForCameraToFollow() {
  switch (GlobalVariables::of(world()).mCameraMode) {
    case e_CAMERA_MODE::FreeDoorView:
      target = _tFreeDoorView;
      // FollowStep subtracts this offset, so -310 adds 310 degrees: a target heading of 90 gives
      // 400, the same as 40.
      rotationOffSet = {0.0f, -310.0f, 0.0f};
      distance = 10.0f;
      height = 3.5f;
      rotationDamping = 3.0f;
      heightDamping = 2.0f;
      break;
    case e_CAMERA_MODE::FreeHandView:
      target = _tFreeHandView;
      rotationOffSet = glm::vec3(0.0f);
      distance = 30.0f;
      height = 3.5f;
      rotationDamping = 3.0f;
      heightDamping = 2.0f;
      break;
    case e_CAMERA_MODE::DriverView:
      rotationOffSet = glm::vec3(0.0f);
      rotationDamping = 100.0f;
      heightDamping = 100.0f;
      distance = 1.0f;
      height = 0.0f;
      target = _tDriverView;
      // Must come after target is assigned, since it jumps to whatever target holds at that
      // moment.
      PlaceAtTarget();
      break;
    case e_CAMERA_MODE::StationView:
      // Keeps the target of the previous view; only the distances change.
      distance = 10.0f;
      height = 5.0f;
      break;
    case e_CAMERA_MODE::CrashView:
      if (engine::Transform* crash = transformOf(world().find("LevelFailedCameraView"))) {
        target = crash;
        _tLevelFailedView = crash;
      } else {
        // A level without a crash viewpoint orbits the free-hand target instead.
        target = _tFreeHandView;
      }
      distance = 15.0f;
      height = 15.0f;
      rotationOffSet = glm::vec3(0.0f);
      rotationDamping = 1.0f;
      heightDamping = 2.0f;
      break;
    case e_CAMERA_MODE::TrainFullView:
      rotationOffSet = glm::vec3(0.0f);
      target = _tTrainFullView;
      break;
    case e_CAMERA_MODE::FrontView:
      if (engine::Transform* front = transformOf(world().find("TrainFrontView"))) {
        target = front;
      } else {
        engine::log("CameraSmoothFollowWithRotation: the scene has no object named \"TrainFrontView\"");
      }
      distance = 10.0f;
      height = 5.0f;
      break;
    case e_CAMERA_MODE::InitialView:
    case e_CAMERA_MODE::LevelCompleteView:
    case e_CAMERA_MODE::BridgeView_1:
    case e_CAMERA_MODE::OnPlaceView:
      break;
  }
}

void CameraSmoothFollowWithRotation::SetCameraToStatic(e_CAMERA_MODE _cameraMode) {
  // Stored before the switch because SetTargetForCameraToFollow reads the mode from there. Modes
  // that reach the default branch change nothing else, so a caller wanting their target and
  // distances must call SetTargetForCameraToFollow afterwards, as CameraViewSwitch::NextView does.
  GlobalVariables::of(world()).mCameraMode = _cameraMode;
  switch (_cameraMode) {
    case e_CAMERA_MODE::DriverView:
      SetTargetForCameraToFollow();
      break;
    case e_CAMERA_MODE::OnPlaceView:
      rotationOffSet = glm::vec3(0.0f);
      // Jumps to the current target once; onLateFrame has no further movement of its own for this
      // mode beyond the common follow step.
      PlaceAtTarget();
      rotationDamping = 5.0f;
      heightDamping = 3.0f;
      break;
    case e_CAMERA_MODE::BridgeView_1:
      rotationOffSet = glm::vec3(0.0f);
      target = _tBridgeView1;
      rotationDamping = 5.0f;
      heightDamping = 3.0f;
      break;
    default:
      break;
  }
}

void CameraSmoothFollowWithRotation::PlaceAtTarget() {
  if (engine::Transform* t = target.get()) transform().setPositionAndRotation(t->position(), t->rotation());
}

bool CameraSmoothFollowWithRotation::insideTouchArea(float x, float y) const {
  return XTouch < x && x < WTouchArea && YTouch < y && y < HTouchArea;
}

bool CameraSmoothFollowWithRotation::outsideTouchArea(float x, float y) const {
  return x < XTouch || x > WTouchArea || y < YTouch || y > HTouchArea;
}

void CameraSmoothFollowWithRotation::onLateFrame() {
  if (!target) return;
  const engine::Input* input = world().services().input;
  if (input) TrackTouch(*input);
  const float dt = world().clock().deltaTime();
  // Runs for every mode before the switch. Modes that place the camera at the target overwrite its
  // position below; the following modes step again once the touch offset is updated, so a new
  // offset shows in the same frame.
  FollowStep(dt);

  engine::Transform& cam = transform();
  switch (GlobalVariables::of(world()).mCameraMode) {
    case e_CAMERA_MODE::FreeDoorView:
    case e_CAMERA_MODE::FreeHandView:
      FreeHandTouchStep(input);
      FollowStep(dt);
      break;
    case e_CAMERA_MODE::DriverView:
      if (_bIsTouch)
        DriverTouchStep(_touchPhaseInScreen, _touchPosInScreen);
      else
        rotationOffSet = glm::vec3(0.0f);
      FollowStep(dt);
      break;
    case e_CAMERA_MODE::StationView:
    case e_CAMERA_MODE::TrainFullView:
    case e_CAMERA_MODE::FrontView:
      PlaceAtTarget();
      break;
    case e_CAMERA_MODE::CrashView:
      // Counted per frame, not per second: at 60 frames a second the orbit turns 15 degrees a
      // second.
      rotationOffSet.y += kCrashOrbitStep;
      FollowStep(dt);
      break;
    case e_CAMERA_MODE::BridgeView_1:
      if (engine::Transform* t = target.get()) {
        // Position is taken over at once and only the rotation is eased: with damping 5 and dt
        // 0.02 it covers a tenth of the remaining turn.
        cam.setPosition(t->position());
        cam.setRotation(engine::math::slerp(cam.rotation(), t->rotation(), dt * rotationDamping));
      }
      break;
    case e_CAMERA_MODE::InitialView:
    case e_CAMERA_MODE::LevelCompleteView:
    case e_CAMERA_MODE::OnPlaceView:
      break;
  }
}

void CameraSmoothFollowWithRotation::FollowStep(float dt) {
  engine::Transform* t = target.get();
  if (!t) return;
  engine::Transform& cam = transform();
  const glm::vec3 targetPos = t->position();
  const float wantedYaw = t->eulerAngles().y - rotationOffSet.y;
  const float wantedHeight = targetPos.y + height;

  const float yaw = engine::math::lerpAngle(cam.eulerAngles().y, wantedYaw, rotationDamping * dt);
  const float camHeight = engine::math::lerp(cam.position().y, wantedHeight, heightDamping * dt);

  // The camera sits behind the target along the damped yaw, on a circle around the target's
  // current position, so sideways movement of the target is followed without lag. Replacing y
  // afterwards makes distance a purely horizontal measure.
  glm::vec3 pos =
      targetPos + engine::math::angleAxis(yaw, glm::vec3(0, 1, 0)) * glm::vec3(0.0f, 0.0f, -distance);
  pos.y = camHeight;
  cam.setPosition(pos);
  // Needs the final position, so it comes after setPosition.
  cam.lookAt(targetPos);
}

// Reduces the first finger to Began, Moved or Ended for the driver view. A resting finger is
// reported as Moved, and moves or lifts count only after a Began was seen. With no touches the
// last phase and position remain.
void CameraSmoothFollowWithRotation::TrackTouch(const engine::Input& input) {
  if (input.touchCount() == 0) return;
  const engine::Touch& touch = input.touch(0);
  bool changed = true;
  if (touch.phase == engine::TouchPhase::Began && !_bIsTouch) {
    _bIsTouch = true;
    _touchPhaseInScreen = engine::TouchPhase::Began;
  } else if (lifted(touch.phase) && _bIsTouch) {
    _bIsTouch = false;
    _touchPhaseInScreen = engine::TouchPhase::Ended;
  } else if ((touch.phase == engine::TouchPhase::Moved || touch.phase == engine::TouchPhase::Stationary) &&
             _bIsTouch) {
    _touchPhaseInScreen = engine::TouchPhase::Moved;
  } else {
    changed = false;
  }
  if (changed) _touchPosInScreen = {touch.position.x, touch.position.y, 0.0f};
}

void CameraSmoothFollowWithRotation::FreeHandTouchStep(const engine::Input* input) {
  const int touches = input ? input->touchCount() : 0;
  if (touches == 1) {
    const engine::Touch& touch = input->touch(0);
    const glm::vec2 pointer = input->pointerPosition();
    auto dragUpdate = [&] {
      xDiff = pointer.x - mv_InitialPos.x;
      yDiff = pointer.y - mv_InitialPos.y;
      mv_InitialPos = {pointer.x, pointer.y, 0.0f};
      // A movement below the threshold leaves the old offset in place, so a finger held still lets
      // the swing fade instead of stopping it dead.
      if (std::abs(xDiff) > 0.001f) xOffset = xDiff * mf_FreeHandResponse;
      if (std::abs(yDiff) > 0.001f) yOffset = yDiff * mf_FreeHandResponse;
    };
    if (touch.phase == engine::TouchPhase::Began && insideTouchArea(pointer.x, pointer.y)) {
      mv_InitialPos = {touch.position.x, touch.position.y, 0.0f};
      isSingleTouch = true;
      dragUpdate();
    } else if (lifted(touch.phase)) {
      isSingleTouch = false;
    } else if (isSingleTouch) {
      dragUpdate();
    }
  }
  // A second finger ends the drag; a new one has to begin inside the touch area.
  if (touches != 1) isSingleTouch = false;

  // The swing coasts after the finger lifts and dies away.
  xOffset *= kSwingDecay;
  // The decay applies before use. A 20 pixel drag sets xOffset to 2, which turns the view 1.8
  // degrees this frame, then 1.62, and about 18 in all if nothing is added.
  yOffset *= kSwingDecay;
  rotationOffSet.y -= xOffset;
  rotationOffSet.x = 0.0f;
  height = engine::math::clamp(height - yOffset, kMinFreeHandHeight, kMaxFreeHandHeight);
}

void CameraSmoothFollowWithRotation::DriverTouchStep(engine::TouchPhase phase, const glm::vec3& p) {
  switch (phase) {
    case engine::TouchPhase::Began:
      rotationOffSet = glm::vec3(0.0f);
      _startTouchPoint = p;
      break;
    case engine::TouchPhase::Moved:
    case engine::TouchPhase::Stationary: {
      // Outside the area the last glance is held, not reset.
      if (outsideTouchArea(p.x, p.y)) break;
      _currentTouchPoint = p;
      const glm::vec3 d = p - _startTouchPoint;
      // FollowStep uses only y: 150 pixels sideways give 15 degrees, 300 pixels stop at the
      // default limit of 20.
      rotationOffSet = {d.x / 10.0f, engine::math::clamp(d.x / 10.0f, -limitOnDirection, limitOnDirection),
                        d.z};
      break;
    }
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Canceled:
      rotationOffSet = glm::vec3(0.0f);
      _startTouchPoint = glm::vec3(0.0f);
      _currentTouchPoint = glm::vec3(0.0f);
      break;
  }
}

}  // namespace trawler
