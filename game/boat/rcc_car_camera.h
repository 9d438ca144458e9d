#pragma once
// A chase camera for a vehicle with a rigid body: trails it with damped heading and height, widens the field
// of view with speed, turns round to face a reversing vehicle and rolls a little with its sideways drift.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"

namespace trawler {

class RCCCarCamera : public engine::ComponentOf<RCCCarCamera> {
 public:
  engine::Ref<engine::Transform> playerCar;
  engine::Ref<engine::RigidBody> playerRigid;
  engine::Ref<engine::Camera> cam;
  float distance = 6.0f;
  float height = 2.0f;
  float heightOffset = 0.75f;
  float heightDamping = 2.0f;
  float rotationDamping = 3.0f;
  bool useSmoothRotation = true;
  float minimumFOV = 50.0f;
  float maximumFOV = 70.0f;
  float maximumTilt = 15.0f;
  float tiltAngle = 0.0f;

  // Limits of the smoothed drift and of the roll actually applied, degrees.
  static constexpr float kDriftLimit = 35.0f;
  static constexpr float kRollLimit = 10.0f;

 protected:
  void onCreate() override;
  void onFrame() override;
  void onLateFrame() override;
};

}  // namespace trawler
