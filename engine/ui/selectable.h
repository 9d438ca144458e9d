#pragma once
// Base of UI controls the player can press and select (buttons). A control that is not interactable
// still catches the pointer, so what lies behind it gets nothing, but it reacts to nothing itself.
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
 public:
  enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

  Selectable() = default;
  // A copy starts released and not under any pointer.
  Selectable(const Selectable& other) : Component(other), interactable(other.interactable) {}

  bool interactable = true;

  // What the renderer shows: Disabled when not interactable; Pressed while held down with the pointer
  // over it; Highlighted while a pointer is over it; Selected while the event system has it selected.
  State state() const;
  bool isPressed() const { return interactable && held_ && over_; }

  void onPointerDown(const PointerEventData& data) override;
  void onPointerUp(const PointerEventData& data) override;
  void onPointerEnter(const PointerEventData& data) override;
  void onPointerExit(const PointerEventData& data) override;

 protected:
  void onDisable() override;

 private:
  bool held_ = false;
  bool over_ = false;
};

}  // namespace engine
