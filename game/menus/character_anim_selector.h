#pragma once
// Drives a scenery character's animator from boolean flags chosen in the scene, one animator parameter per
// flag. It records a set of flags so that a character shown again can go back to its initial pose, and it
// pushes the flags to the animator once per enabling, on the next frame.
#include <array>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
}

namespace trawler {

class CharacterAnimSelector : public engine::ComponentOf<CharacterAnimSelector> {
 public:
  // When either is set, enabling keeps the current flags and records them; when both are clear, enabling
  // puts back the recorded ones.
  bool isCharacterMoveOnStation = false;
  bool isCharaterAnimationEnable = false;

  bool walkWithGun = false, climbingRope = false, dancing = false, sitting = false, psycoRun = false,
       talkingOnPhone = false, girlTalking = false, tellingSecret = false, sitOnRoad = false, yelling = false,
       hanging = false, run = false, walk = false, dead = false, idle = false, crouch = false, shoot = false,
       slowRun = false, NormalWalk = false;
  // The recorded twins.
  bool twalkWithGun = false, tclimbingRope = false, tdancing = false, tsitting = false, tpsycoRun = false,
       ttalkingOnPhone = false, tgirlTalking = false, ttellingSecret = false, tsitOnRoad = false,
       tyelling = false, thanging = false, trun = false, twalk = false, tdead = false, tidle = false,
       tcrouch = false, tshoot = false, tslowRun = false, tNormalWalk = false;

  bool _changeState = false;  // push the flags on the next frame
  engine::Ref<engine::Animator> _animator;

  struct Flag {
    bool CharacterAnimSelector::*state;
    bool CharacterAnimSelector::*recorded;
    std::string_view parameter;
  };
  // The 19 flags in the order they are pushed, with their twins and animator parameters.
  static const std::array<Flag, 19>& Flags();

  void SetAllStateFalse();
  void SetAllStateInitialCondition();
  void SetAllStateFinalCondition();
  void ChangeState();

 protected:
  void onCreate() override;
  void onEnable() override;
  void onFrame() override;
};

}  // namespace trawler
