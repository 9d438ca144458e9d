#pragma once
// What the event system tells UI components about a pointer, and the handler interfaces a component
// implements (alongside Component) to hear it. The event system finds, from the topmost graphic under the
// pointer up through its parents, the first object with a live component implementing the interface and
// calls every such component on that object.
#include <glm/vec2.hpp>

namespace engine {

class SceneObject;

struct PointerEventData {
  glm::vec2 position{0.0f};       // screen pixels, origin bottom left
  glm::vec2 delta{0.0f};          // movement since the last frame
  glm::vec2 pressPosition{0.0f};  // where the pointer went down
  int pointerId = 0;
  // The object that received the pointer down; valid only during the call.
  SceneObject* pressed = nullptr;
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void onPointerDown(const PointerEventData& data) = 0;
};

// Goes to the object that received the down, wherever the pointer is lifted.
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void onPointerUp(const PointerEventData& data) = 0;
};

// Only when the pointer is lifted over the same object that received the down.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void onPointerClick(const PointerEventData& data) = 0;
};

// To the object under the pointer when it went down, once it has moved past the drag threshold, until
// it is lifted.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void onBeginDrag(const PointerEventData& data) = 0;
  virtual void onDrag(const PointerEventData& data) = 0;
  virtual void onEndDrag(const PointerEventData& data) = 0;
};

// When the pointer comes over an object or one of its children, and when it leaves (or is lifted).
class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void onPointerEnter(const PointerEventData& data) = 0;
};

class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void onPointerExit(const PointerEventData& data) = 0;
};

}  // namespace engine
