#pragma once
// The on-screen steering wheel: a one-finger drag around its centre turns it by the change of the finger's
// angle, limited to +-maximumSteeringAngle; released, it spins back to centre at wheelReleasedSpeed.
#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"

namespace trawler {

class SteeringWheel : public engine::ComponentOf<SteeringWheel> {
 public:
  engine::Ref<engine::Graphic> UI_Element;   // the wheel picture; its object receives the pointer events
  engine::Ref<engine::RectTransform> rectT;  // rotated to show the angle
  glm::vec2 centerPoint{0.0f};               // screen pixels, computed once at start
  float maximumSteeringAngle = 200.0f;
  float wheelReleasedSpeed = 200.0f;  // degrees per second
  float wheelAngle = 0.0f;            // degrees, positive clockwise (starboard)
  float wheelPrevAngle = 0.0f;
  bool wheelBeingHeld = false;

  // Pixels around the centre where a drag does not turn the wheel.
  static constexpr float kDeadZone = 20.0f;

  // Both give the wheel value wheelAngle / maximumSteeringAngle, -1 .. 1.
  float GetClampedValue() const;
  float GetAngle() const;

  void PressEvent(const engine::PointerEventData& data);
  void DragEvent(const engine::PointerEventData& data);
  void ReleaseEvent(const engine::PointerEventData& data);

  void InitEventsSystem();
  void UpdateRect();

  // Unsigned degrees 0 .. 180 between screen up and the vector from the centre to the point.
  float FingerAngle(glm::vec2 screenPoint) const;

 protected:
  void onStart() override;
  void onFrame() override;
};

}  // namespace trawler
