#pragma once
// An on-screen throttle lever: the finger sets it anywhere from full astern (bottom) to full ahead (top) and
// it stays where the finger leaves it, feeding that value to a virtual axis ("Vertical") as one of its
// sources. W/S and the up/down arrows move it while held, and it stays where they leave it too; while the
// lever is on the screen the keyboard does not feed the axis itself.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"

namespace trawler {

class ThrottleLever : public engine::ComponentOf<ThrottleLever>,
                      public engine::PointerDownHandler,
                      public engine::DragHandler {
 public:
  std::string axisName = "Vertical";
  engine::Ref<engine::RectTransform> handle;  // the knob, moved along the lever's track; optional
  float value = 0.0f;                         // -1 .. 1
  float keyRate = 1.0f;                       // lever travel per second while a throttle key is held

  // Sets the lever (limited to -1..1), moves the knob and feeds the axis.
  void SetValue(float v);
  // The lever value for a screen point on its track: bottom edge -1, top edge 1.
  float ValueAt(glm::vec2 screenPoint);

  void onPointerDown(const engine::PointerEventData& data) override;
  void onBeginDrag(const engine::PointerEventData& data) override;
  void onDrag(const engine::PointerEventData& data) override;
  void onEndDrag(const engine::PointerEventData& data) override;

 protected:
  void onEnable() override;
  void onDisable() override;
  void onFrame() override;

 private:
  std::string sourceName() const;
  void placeHandle();
};

}  // namespace trawler
