/*
 * Passes a click on to onClick while the button is interactable, active and enabled.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::onPointerClick(const PointerEventData&) {
  if (!interactable || !isActiveAndEnabled()) return;
  onClick.dispatch(name());
}

}  // namespace engine
