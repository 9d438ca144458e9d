/*
 * Turns pointer drags on a picture into a wheel angle and shows it by rotating that picture.
 * onStart finds the rectangle, hooks up the pointer events and then measures the centre, which
 * needs the rectangle. A press records the finger's angle, each drag applies the change since the
 * last one, and a release lets onFrame run the angle back to zero.
 */
#include "game/boat/steering_wheel.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace trawler {

// Stays within -1 to 1 because DragEvent limits the angle and the return only moves it towards
// zero: 100 of 200 degrees gives 0.5.
float SteeringWheel::GetClampedValue() const {
  return wheelAngle / maximumSteeringAngle;
}
float SteeringWheel::GetAngle() const {
  return wheelAngle / maximumSteeringAngle;
}

float SteeringWheel::FingerAngle(glm::vec2 screenPoint) const {
  return engine::math::angleBetween(glm::vec2(0.0f, 1.0f), screenPoint - centerPoint);
}

void SteeringWheel::onStart() {
  engine::Graphic* picture = UI_Element.get();
  if (!picture) {
    engine::log("SteeringWheel on \"" + object().name() + "\": no UI_Element, the wheel cannot turn");
    return;
  }
  rectT = picture->object().getComponent<engine::RectTransform>();
  if (!rectT) {
    engine::log("SteeringWheel on \"" + object().name() + "\": UI_Element has no RectTransform");
    return;
  }
  InitEventsSystem();
  UpdateRect();
}

void SteeringWheel::InitEventsSystem() {
  engine::Graphic* picture = UI_Element.get();
  if (!picture) return;
  engine::SceneObject& target = picture->object();
  engine::EventTrigger* trigger = target.getComponent<engine::EventTrigger>();
  if (!trigger) trigger = &target.addComponent<engine::EventTrigger>();
  // The handlers hold a Ref and test it, so an event arriving after the wheel is gone does
  // nothing.
  engine::Ref<SteeringWheel> self(this);
  trigger->add(engine::EventTriggerType::PointerDown, [self](const engine::PointerEventData& d) {
    if (SteeringWheel* w = self.get()) w->PressEvent(d);
  });
  trigger->add(engine::EventTriggerType::Drag, [self](const engine::PointerEventData& d) {
    if (SteeringWheel* w = self.get()) w->DragEvent(d);
  });
  trigger->add(engine::EventTriggerType::PointerUp, [self](const engine::PointerEventData& d) {
    if (SteeringWheel* w = self.get()) w->ReleaseEvent(d);
  });
}

void SteeringWheel::UpdateRect() {
  engine::RectTransform* rect = rectT.get();
  if (!rect) return;
  // An overlay canvas puts world corners in screen pixels already.
  const auto corners = rect->worldCorners();
  const glm::vec2 bl = corners[0];
  const glm::vec2 tr = corners[2];
  const float x = bl.x, y = tr.y, width = tr.x - bl.x, height = tr.y - bl.y;
  centerPoint = {x + width * 0.5f, y - height * 0.5f};
}

void SteeringWheel::PressEvent(const engine::PointerEventData& data) {
  wheelBeingHeld = true;
  wheelPrevAngle = FingerAngle(data.position);
}

void SteeringWheel::DragEvent(const engine::PointerEventData& data) {
  const glm::vec2 q = data.position;
  // On the right, a finger going from 90 to 100 degrees adds 10; on the left, going clockwise from
  // 90 to 80 also adds 10.
  const float a = FingerAngle(q);
  if (glm::distance(q, centerPoint) > kDeadZone) {
    // The finger's angle is unsigned, so on the left half a clockwise move lowers it: flip the sign there.
    if (q.x > centerPoint.x)
      wheelAngle += a - wheelPrevAngle;
    else
      wheelAngle -= a - wheelPrevAngle;
  }
  wheelAngle = engine::math::clamp(wheelAngle, -maximumSteeringAngle, maximumSteeringAngle);
  // Stored in the dead zone too, so a finger leaving it adds only its latest move.
  wheelPrevAngle = a;
}

void SteeringWheel::ReleaseEvent(const engine::PointerEventData& data) {
  DragEvent(data);
  wheelBeingHeld = false;
}

void SteeringWheel::onFrame() {
  if (!wheelBeingHeld && wheelAngle != 0.0f) {
    const float step = wheelReleasedSpeed * world().clock().deltaTime();
    // A step longer than the angle left would overshoot and swing about zero: at 2 degrees with a
    // step of 3.2 the angle becomes 0.
    if (std::abs(step) > std::abs(wheelAngle))
      wheelAngle = 0.0f;
    else if (wheelAngle > 0.0f)
      wheelAngle -= step;
    else
      wheelAngle += step;
  }
  // Positive z turns counter-clockwise on screen, hence the minus.
  if (engine::RectTransform* rect = rectT.get())
    rect->transform().setLocalEulerAngles({0.0f, 0.0f, -wheelAngle});
}

}  // namespace trawler
