/*
 * Works out a control's look on demand from two flags that the pointer handlers set and clear,
 * plus the event system's current selection.
 */
#include "engine/ui/selectable.h"

#include "engine/core/world.h"
#include "engine/ui/event_system.h"

namespace engine {

Selectable::State Selectable::state() const {
  // The first match wins: a selected control under the pointer reads Highlighted, and a held one
  // whose pointer slid off is not Pressed.
  if (!interactable) return State::Disabled;
  if (held_ && over_) return State::Pressed;
  if (over_) return State::Highlighted;
  if (EventSystem* events = world().services().events; events && events->selectedObject() == &object())
    return State::Selected;
  return State::Normal;
}

void Selectable::onPointerDown(const PointerEventData&) {
  held_ = true;
}
void Selectable::onPointerUp(const PointerEventData&) {
  held_ = false;
}
void Selectable::onPointerEnter(const PointerEventData&) {
  over_ = true;
}
void Selectable::onPointerExit(const PointerEventData&) {
  over_ = false;
}

// Drops a press or hover cut short by disabling, so it does not show again on re-enabling.
void Selectable::onDisable() {
  held_ = false;
  over_ = false;
}

}  // namespace engine
