#pragma once
// Shows and hides the object it sits on, for the overlay's scene buttons that open and close its panels
// (by message: "Show", "Hide").
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace trawler {

class OverlayPanel : public engine::ComponentOf<OverlayPanel> {
 public:
  void Show() { object().setActive(true); }
  void Hide() { object().setActive(false); }

  bool receive(std::string_view operation, const engine::Value& argument) override;
};

}  // namespace trawler
