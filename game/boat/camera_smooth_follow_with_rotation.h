#pragma once
// The level's camera controller, on the main camera: follows a target at a distance and height with damped
// heading and height and looks at it. The view (GlobalVariables.mCameraMode) chooses the target and how a
// finger swings the view: free-hand orbit with inertia, a driver's glance of up to 20 degrees, a slow orbit
// of the crash point.
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/published.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/input/touch.h"
#include "game/core/global_variables.h"

namespace engine {
class Input;
}

namespace trawler {

class CameraSmoothFollowWithRotation : public engine::ComponentOf<CameraSmoothFollowWithRotation> {
 public:
  engine::Ref<engine::Transform> target;
  engine::Ref<engine::Transform> _tFreeHandView;  // the object "View"
  engine::Ref<engine::Transform> _tFreeDoorView;
  engine::Ref<engine::Transform> _tDriverView;
  engine::Ref<engine::Transform> _tBridgeView1;
  engine::Ref<engine::Transform> _tTrainFullView;
  engine::Ref<engine::Transform> _tLevelFailedView;
  float distance = 0.0f;
  float height = 0.0f;
  glm::vec3 rotationOffSet{0.0f};  // y: yaw offset from the target's heading
  float rotationDamping = 0.0f;
  float heightDamping = 0.0f;
  float XTouch = 0.0f, WTouchArea = 0.0f;  // left and right edges of the touch area
  float YTouch = 0.0f, HTouchArea = 0.0f;  // bottom and top edges
  bool _bIsTouch = false;
  engine::TouchPhase _touchPhaseInScreen = engine::TouchPhase::Began;
  glm::vec3 _touchPosInScreen{0.0f};
  bool isSingleTouch = false;
  glm::vec3 mv_InitialPos{0.0f};
  float xDiff = 0.0f, yDiff = 0.0f;
  float xOffset = 0.0f, yOffset = 0.0f;
  float mf_FreeHandResponse = 0.1f;
  glm::vec3 _startTouchPoint{0.0f};
  glm::vec3 _currentTouchPoint{0.0f};
  float limitOnDirection = 20.0f;

  // Free-hand height limits and swing decay per frame; crash-view orbit per frame, degrees.
  static constexpr float kMinFreeHandHeight = 3.5f;
  static constexpr float kMaxFreeHandHeight = 10.0f;
  static constexpr float kSwingDecay = 0.9f;
  static constexpr float kCrashOrbitStep = 0.25f;

  // The stored follow camera; when none is stored or it is gone, the first live one, which is then stored.
  static CameraSmoothFollowWithRotation* Instance(engine::World& w) {
    return engine::publishedOrFirst<CameraSmoothFollowWithRotation>(w);
  }

  // Sets up the view GlobalVariables.mCameraMode names.
  void SetTargetForCameraToFollow();
  // Switches the view with only the set-up that view needs for a static camera.
  void SetCameraToStatic(e_CAMERA_MODE _cameraMode);

  bool insideTouchArea(float x, float y) const;   // strictly inside (free-hand drag start)
  bool outsideTouchArea(float x, float y) const;  // edges count as inside (driver drag)

 protected:
  void onStart() override;
  void onLateFrame() override;

 private:
  void FollowStep(float dt);
  void TrackTouch(const engine::Input& input);
  void FreeHandTouchStep(const engine::Input* input);
  void DriverTouchStep(engine::TouchPhase phase, const glm::vec3& p);
  void PlaceAtTarget();
};

}  // namespace trawler
