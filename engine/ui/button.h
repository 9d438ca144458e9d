#pragma once
// A push button: a click (down and up over it) runs onClick, when it is interactable.
#include "engine/ui/click_event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button : public ComponentOf<Button, Selectable>, public PointerClickHandler {
 public:
  ClickEvent onClick;

  void onPointerClick(const PointerEventData& data) override;
};

}  // namespace engine
