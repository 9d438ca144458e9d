#pragma once
// Pointer events to the UI, the frame stage "input and pointer events to the UI". For each touch of the
// frame it finds the topmost graphic under the finger (canvases by sort order, then later in the
// hierarchy = drawn later = on top; only active, enabled raycast targets count) and delivers, as a
// finger on any phone UI expects:
//   down   to the first object up from the hit that handles it (the "pressed" object);
//   drag   begin / drag / end to the first object up from the hit that handles drags, once the finger has
//          moved dragThreshold pixels from where it went down, wherever it goes afterwards;
//   up     to the pressed object, wherever the finger is lifted;
//   click  to the pressed object when the finger is lifted over the same object (not on a cancel);
//   enter / exit  to the objects the finger comes over and leaves.
// A press selects the first interactable control up from the hit, or clears the selection.
// It runs on the unscaled clock's frames, so the UI keeps working while the game is paused.
#include <glm/vec2.hpp>
#include <map>

#include "engine/core/ref.h"
#include "engine/core/services.h"
#include "engine/input/touch.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class World;
class Input;
class SceneObject;

class EventSystem : public FrameStage {
 public:
  EventSystem(World& world, Input& input);

  // Pixels a pointer must move from where it went down before a drag begins (a tap with a trembling
  // finger stays a tap).
  float dragThreshold = 10.0f;

  void runStage(float gameDelta, float unscaledDelta) override;

  // The topmost raycast-target graphic's object under a screen point, or null.
  SceneObject* raycast(glm::vec2 screenPoint);

  SceneObject* selectedObject() const { return selected_.get(); }
  void setSelectedObject(SceneObject* object) { selected_ = object; }

  // Whether that touch was over a UI graphic when this frame's events were delivered (also in the frame
  // it ended).
  bool isPointerOverUI(int pointerId) const;
  // The object a touch that is down has pressed, or null.
  SceneObject* pressedObject(int pointerId) const;

 private:
  struct PointerState {
    Ref<SceneObject> pressed;
    Ref<SceneObject> dragTarget;
    Ref<SceneObject> hover;
    glm::vec2 pressPosition{0.0f};
    glm::vec2 position{0.0f};
    bool dragging = false;
  };

  void press(const Touch& t);
  void move(const Touch& t);
  void release(const Touch& t, bool canceled);
  void dragStep(const Touch& t, PointerState& s);
  void updateHover(PointerState& s, SceneObject* now, const PointerEventData& data);
  static PointerEventData eventData(const Touch& t, const PointerState& s);

  World& world_;
  Input& input_;
  std::map<int, PointerState> pointers_;
  std::map<int, bool> overUI_;
  Ref<SceneObject> selected_;
};

}  // namespace engine
