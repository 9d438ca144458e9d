// The hands at work: dragging round the wheel hand over hand, tapping buttons, setting the throttle axis.
#include "app/autopilot/hands.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/autopilot/mind.h"
#include "app/autopilot/plane.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_lookup.h"

namespace trawler::app::pilot {

// Called once a frame: the first call only grips, later ones drag the finger by at most kMaxStep,
// and a change of grip takes a frame without turning.
void WheelHand::turnTo(engine::Input& in, SteeringWheel& wheel, float target) {
  engine::RectTransform* rect = wheel.rectT.get();
  if (!rect) return;  // the wheel has not started yet
  const auto corners = rect->worldCorners();
  centre_ = wheel.centerPoint;
  radius_ = std::max(40.0f, 0.3f * std::abs(corners[2].x - corners[0].x));  // well out of the dead zone
  const float need = target - wheel.wheelAngle;
  if (finger_ < 0) {
    // Gripping at the end of the arc opposite to the turn leaves the whole 156 degrees of reach
    // for the drag.
    grip(in, need >= 0.0f ? kLow : kHigh, kFingers[0]);
    return;
  }
  if (std::abs(need) < 0.5f) return;
  const float step = m::clamp(need, -kMaxStep, kMaxStep);
  // At 165 degrees a step of 10 would reach 175, past kHigh, so the other finger grips afresh at
  // 12.
  if (angle_ + step >= kLow && angle_ + step <= kHigh) {
    angle_ += step;
    const glm::vec2 p = at(angle_);
    in.pointerMove(finger_, p.x, p.y);
    return;
  }
  const glm::vec2 here = at(angle_);
  in.pointerUp(finger_, here.x, here.y);
  grip(in, step > 0.0f ? kLow : kHigh, finger_ == kFingers[0] ? kFingers[1] : kFingers[0]);
}

// Does nothing when no finger is down, so it can be called every frame; the next turnTo then grips
// anew.
void WheelHand::letGo(engine::Input& in) {
  if (finger_ < 0) return;
  const glm::vec2 here = at(angle_);
  in.pointerUp(finger_, here.x, here.y);
  finger_ = -1;
}

glm::vec2 WheelHand::at(float deg) const {
  return centre_ + radius_ * glm::vec2(std::sin(deg * m::kDegToRad), std::cos(deg * m::kDegToRad));
}

void WheelHand::grip(engine::Input& in, float deg, int finger) {
  finger_ = finger;
  angle_ = deg;
  const glm::vec2 p = at(deg);
  in.pointerDown(finger_, p.x, p.y);
}

// True means the press and release were sent, not that the button acted on them. A failed tap
// leaves the cooldown alone, so the caller may try again next frame; onFrame counts it down.
bool tap(engine::World& w, Mind& mind, const char* name) {
  engine::SceneObject* button = engine::findUiElement(w, name);
  engine::Input* in = w.services().input;
  if (mind.tapCooldown > 0 || !button || !in) return false;
  const std::optional<glm::vec2> at = engine::uiCentre(*button);
  if (!at) return false;
  in->pointerDown(Autopilot::kTapFinger, at->x, at->y);
  in->pointerUp(Autopilot::kTapFinger, at->x, at->y);
  mind.tapCooldown = 12;  // a person does not tap twice in a fifth of a second
  return true;
}

// Autopilot::letGo clears the axis under this same source name, so the two must stay alike.
void throttle(engine::World& w, float value) {
  if (engine::Input* in = w.services().input) in->setAxisSource("Vertical", "autopilot", value);
}

}  // namespace trawler::app::pilot
