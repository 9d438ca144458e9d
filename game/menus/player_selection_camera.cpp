/*
 * Moves the showcase camera in two independent parts each frame: it turns toward target and glides
 * toward _Target. Touches do not move the camera itself; a drag shifts _targetStartPos within its
 * limits and writes it to the viewing point, and the glide then follows on later frames.
 * ChangeTrainCamera must have set the limits before a drag can move a boat's viewing point
 * sensibly.
 */
#include "game/menus/player_selection_camera.h"

#include <glm/geometric.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/math/math.h"
#include "engine/ui/layout.h"

namespace trawler {

void PlayerSelectionCamera::onCreate() {
  const glm::vec2 screen = engine::screenSize(world());
  // The margins are an eighth of the width and a tenth of the height: on a 1920 by 1080 screen the
  // touch area runs from 240 to 1680 across and from 108 to 972 in height.
  xTouchLowerPos = screen.x * 0.125f;
  xTouchHigherPos = screen.x - screen.x * 0.125f;
  yTouchLowerPos = screen.y / 10.0f;
  yTouchHigherPos = screen.y - screen.y / 10.0f;
}

void PlayerSelectionCamera::ChangeTrainCamera(engine::Transform* _target,
                                              engine::Transform* _trainEngineTarget) {
  // The look point is left as it was, so the camera goes on turning toward the last one.
  if (!_target) {
    _Target = _StaticPos;
    fHeightDamping = 2.0f;
    return;
  }
  _Target = _target;
  target = _trainEngineTarget;
  _targetStartPos = _target->localPosition();
  // The box is not even: x may go 2 units either way, while y runs from local 0 to 3 above the
  // start. A start of (1, 2) gives x from -1 to 3 and y from 0 to 5.
  xLowerLimit = _targetStartPos.x - 2.0f;
  xHigherLimit = _targetStartPos.x + 2.0f;
  yLowerLimit = 0.0f;
  yHigherLimit = _targetStartPos.y + 3.0f;
}

void PlayerSelectionCamera::onFrame() {
  if (!_Target) _Target = _StaticPos;
  const float dt = world().clock().deltaTime();
  engine::Transform& self = transform();
  if (engine::Transform* look = target.get()) {
    const glm::vec3 towards = look->position() - self.position();
    // With the camera exactly on the look point there is no direction to turn to, so the turn is
    // skipped.
    if (glm::dot(towards, towards) > 0.0f)
      self.setRotation(
          engine::math::slerp(self.rotation(), engine::math::lookRotation(towards), dt * rotationDamping));
  }
  // Each frame covers a share of the distance left, so the glide slows as it arrives: at rate 3
  // and 1/60 s that share is 0.05.
  if (engine::Transform* view = _Target.get())
    self.setPosition(engine::math::lerp(self.position(), view->position(), dt * fHeightDamping));
  HandleTouch();
}

void PlayerSelectionCamera::HandleTouch() {
  const engine::Input* input = world().services().input;
  if (!input || input->touchCount() == 0) return;
  const engine::Touch& touch = input->touch(0);  // further fingers are ignored
  const glm::vec3 at(touch.position, 0.0f);
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      if (!_bIsTouch) {
        _bIsTouch = true;
        _startTouchPoint = at;
      }
      break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Canceled:
      if (_bIsTouch) {
        _bIsTouch = false;
        _currentTouchPoint = at;
        // The lift counts as a last step, so movement since the previous frame is not lost.
        DragStep();
      }
      break;
    case engine::TouchPhase::Moved:
    case engine::TouchPhase::Stationary:
      if (_bIsTouch) {
        _currentTouchPoint = at;
        DragStep();
      }
      break;
  }
}

void PlayerSelectionCamera::DragStep() {
  // A step that starts in the margin does nothing, and the start is not moved on: a drag that has left the
  // touch area stays stopped for the rest of that touch.
  if (_startTouchPoint.x < xTouchLowerPos || _startTouchPoint.x > xTouchHigherPos ||
      _startTouchPoint.y < yTouchLowerPos || _startTouchPoint.y > yTouchHigherPos)
    return;
  // A drag of 100 pixels is 2 units. The y part is subtracted below, so +100 pixels in y takes the
  // point from 4 down to 2.
  const glm::vec3 d = (_currentTouchPoint - _startTouchPoint) / kPixelsPerUnit;
  _targetStartPos.x = engine::math::clamp(_targetStartPos.x + d.x, xLowerLimit, xHigherLimit);
  _targetStartPos.y = engine::math::clamp(_targetStartPos.y - d.y, yLowerLimit, yHigherLimit);
  // The fallback point was never aimed at, so it has no box of its own to be dragged within.
  engine::Transform* view = _Target.get();
  if (view && _Target != _StaticPos) view->setLocalPosition(_targetStartPos);
  // The start follows the finger, so the next step adds only the movement made since this one.
  _startTouchPoint = _currentTouchPoint;
}

}  // namespace trawler
