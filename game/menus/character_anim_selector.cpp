/*
 * Nineteen pose flags reach the animator through one table that ties each flag to its recorded
 * twin and its animator parameter, so clearing, restoring, recording and pushing are each one loop
 * over the same rows. Enabling decides which set of flags counts and only marks them as changed;
 * the next frame pushes them all and clears the mark. A flag changed after that does not reach the
 * animator until _changeState is set again.
 */
#include "game/menus/character_anim_selector.h"

#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"

namespace trawler {

const std::array<CharacterAnimSelector::Flag, 19>& CharacterAnimSelector::Flags() {
  using C = CharacterAnimSelector;
  // A new flag needs its own twin and a row here, and the array size raised. The parameter text
  // can differ from the field name: sitOnRoad drives "SittingOnRoad".
  static const std::array<Flag, 19> flags = {{
      {&C::walkWithGun, &C::twalkWithGun, "WithGun"},
      {&C::climbingRope, &C::tclimbingRope, "ClimbingRope"},
      {&C::dancing, &C::tdancing, "Dancing"},
      {&C::sitting, &C::tsitting, "Sitting"},
      {&C::psycoRun, &C::tpsycoRun, "PsycoRun"},
      {&C::talkingOnPhone, &C::ttalkingOnPhone, "TalkingOnPhone"},
      {&C::girlTalking, &C::tgirlTalking, "GirlTalking"},
      {&C::tellingSecret, &C::ttellingSecret, "TellingSecret"},
      {&C::sitOnRoad, &C::tsitOnRoad, "SittingOnRoad"},
      {&C::yelling, &C::tyelling, "Yelling"},
      {&C::hanging, &C::thanging, "Hanging"},
      {&C::run, &C::trun, "Run"},
      {&C::walk, &C::twalk, "Walk"},
      {&C::dead, &C::tdead, "Dead"},
      {&C::idle, &C::tidle, "Idle"},
      {&C::crouch, &C::tcrouch, "Crouch"},
      {&C::shoot, &C::tshoot, "Shoot"},
      {&C::slowRun, &C::tslowRun, "SlowRun"},
      {&C::NormalWalk, &C::tNormalWalk, "NormalWalk"},
  }};
  return flags;
}

void CharacterAnimSelector::onCreate() {
  _animator = object().getComponent<engine::Animator>();
}

void CharacterAnimSelector::onEnable() {
  if (!isCharacterMoveOnStation && !isCharaterAnimationEnable) {
    SetAllStateFalse();
    SetAllStateInitialCondition();
  } else {
    // The flags now set become the recorded ones, so a later enabling with both switches clear
    // returns to this pose.
    SetAllStateFinalCondition();
  }
  _changeState = true;
}

void CharacterAnimSelector::onFrame() {
  if (!_changeState) return;
  ChangeState();
  _changeState = false;
}

void CharacterAnimSelector::SetAllStateFalse() {
  for (const Flag& f : Flags()) this->*f.state = false;
}

void CharacterAnimSelector::SetAllStateInitialCondition() {
  for (const Flag& f : Flags()) this->*f.state = this->*f.recorded;
}

void CharacterAnimSelector::SetAllStateFinalCondition() {
  for (const Flag& f : Flags()) this->*f.recorded = this->*f.state;
}

void CharacterAnimSelector::ChangeState() {
  // An animator added after this component (outside a scene build) is found here instead.
  if (!_animator) _animator = object().getComponent<engine::Animator>();
  engine::Animator* animator = _animator.get();
  if (!animator) return;
  for (const Flag& f : Flags()) animator->setBool(f.parameter, this->*f.state);
}

}  // namespace trawler
