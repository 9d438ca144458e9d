/*
 * Hands a boat's viewpoints to the cameras and steps the player through the views. NextView
 * advances the current view, lets useChase swap between the follow and chase cameras, and then
 * sets up the follow camera for the matching mode. onFrame watches the shared camera mode so that
 * a crash takes control back from the chase camera.
 */
#include "game/boat/camera_views.h"

#include "engine/core/operations.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/boat/camera_smooth_follow_with_rotation.h"
#include "game/boat/rcc_car_camera.h"
#include "game/core/game_manager.h"

namespace trawler {

void CameraViewTargets::onEnable() {
  if (CameraSmoothFollowWithRotation* f = CameraSmoothFollowWithRotation::Instance(world())) {
    // Only the slots are filled; the camera's current target stays until a view set-up picks one
    // of them.
    f->_tFreeDoorView = freeDoorView;
    f->_tDriverView = driverView;
    f->_tBridgeView1 = bridgeView;
    f->_tTrainFullView = fullView;
  }
  if (engine::Camera* main = engine::Camera::main(world()))
    if (RCCCarCamera* chase = main->object().getComponent<RCCCarCamera>()) chase->playerCar = &transform();
}

e_CAMERA_MODE CameraViewSwitch::ModeOf(View v) {
  switch (v) {
    case View::Driver:
      return e_CAMERA_MODE::DriverView;
    case View::Bow:
      return e_CAMERA_MODE::TrainFullView;
    case View::Bridge:
      return e_CAMERA_MODE::BridgeView_1;
    case View::Door:
      return e_CAMERA_MODE::FreeDoorView;
    case View::FreeHand:
    case View::Chase:
      break;
  }
  return e_CAMERA_MODE::FreeHandView;
}

bool CameraViewSwitch::receive(std::string_view op, const engine::Value& v) {
  static const engine::Operations<CameraViewSwitch> ops{{"NextView", &CameraViewSwitch::NextView}};
  return ops.call(*this, op, v);
}

void CameraViewSwitch::NextView() {
  CameraSmoothFollowWithRotation* f = follow.get();
  if (!f) return;
  if (GameManager* gm = GameManager::Instance(world()); gm && gm->isGameOver) return;
  current = static_cast<View>((static_cast<int>(current) + 1) % kViewCount);
  const bool toChase = current == View::Chase && chase;
  if (current == View::Chase && !chase) current = View::FreeHand;
  // Comes before the set-up below so that, when leaving the chase, the follow camera is enabled
  // again and its field of view restored first.
  useChase(toChase);
  if (toChase) return;
  const e_CAMERA_MODE mode = ModeOf(current);
  f->SetCameraToStatic(mode);
  // The static switch sets up only the driver and bridge views; the others take the follow set-up.
  if (mode != e_CAMERA_MODE::DriverView && mode != e_CAMERA_MODE::BridgeView_1)
    f->SetTargetForCameraToFollow();
}

void CameraViewSwitch::useChase(bool on) {
  CameraSmoothFollowWithRotation* f = follow.get();
  RCCCarCamera* c = chase.get();
  // The enabled check also protects followFieldOfView_: a repeated call with the chase already on
  // would otherwise save the widened value.
  if (!f || !c || c->enabled() == on) return;
  engine::Camera* camera = object().getComponent<engine::Camera>();
  if (on) {
    if (camera) followFieldOfView_ = camera->fieldOfView();
    // Each direction switches one camera off before the other on, so this method never has both
    // enabled.
    f->setEnabled(false);
    c->setEnabled(true);
  } else {
    c->setEnabled(false);
    if (camera && followFieldOfView_ > 0.0f)
      camera->setFieldOfView(followFieldOfView_);  // the chase widens it
    f->setEnabled(true);
  }
}

void CameraViewSwitch::onFrame() {
  // A crash turns the follow camera to the impact: the chase camera gives way to it.
  if (GlobalVariables::of(world()).mCameraMode == e_CAMERA_MODE::CrashView && chase && chase->enabled()) {
    // The mode itself stays CrashView, so the follow camera carries on with the crash orbit; the
    // next NextView call counts on from FreeHand.
    useChase(false);
    current = View::FreeHand;
  }
}

}  // namespace trawler
