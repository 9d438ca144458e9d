#pragma once
// The level camera's views a player steps through: the follow camera's free-hand, driver, bow, bridge and
// door views, and the chase camera as one more. A boat's CameraViewTargets hand its view points to the
// follow camera when the boat comes into play; the HUD's view button (and its key and controller button)
// sends "NextView" to the CameraViewSwitch on the main camera.
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/value.h"
#include "game/core/global_variables.h"

namespace trawler {

class CameraSmoothFollowWithRotation;
class RCCCarCamera;

// On each boat: its view points, given to the main camera's follow and chase cameras when the boat is
// enabled.
class CameraViewTargets : public engine::ComponentOf<CameraViewTargets> {
 public:
  engine::Ref<engine::Transform> freeDoorView;  // beside the wheelhouse door
  engine::Ref<engine::Transform> driverView;    // the helmsman's seat
  engine::Ref<engine::Transform> bridgeView;    // above and behind the wheelhouse, looking ahead
  engine::Ref<engine::Transform> fullView;      // at the bow, looking ahead

 protected:
  void onEnable() override;
};

// On the main camera, beside the follow camera and the (disabled) chase camera.
class CameraViewSwitch : public engine::ComponentOf<CameraViewSwitch> {
 public:
  // The views in the order the button steps through them; Chase stands for the chase camera.
  enum class View { FreeHand, Driver, Bow, Bridge, Door, Chase };
  static constexpr int kViewCount = 6;

  engine::Ref<CameraSmoothFollowWithRotation> follow;
  engine::Ref<RCCCarCamera> chase;
  View current = View::FreeHand;

  // The next view; nothing once the level is over (the crash view, or the view the level ended in, stays).
  void NextView();
  // The follow camera's mode for a view (the chase camera has none of its own: FreeHandView).
  static e_CAMERA_MODE ModeOf(View v);

  bool receive(std::string_view op, const engine::Value& v) override;

 protected:
  void onFrame() override;

 private:
  void useChase(bool on);
  float followFieldOfView_ = 0.0f;
};

}  // namespace trawler
