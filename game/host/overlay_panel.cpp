/*
 * Maps the messages "Show" and "Hide" to the panel's two methods and offers other operation names
 * to the base component.
 */
#include "game/host/overlay_panel.h"

#include "engine/core/operations.h"

namespace trawler {

bool OverlayPanel::receive(std::string_view operation, const engine::Value& argument) {
  static const engine::Operations<OverlayPanel> ops{{"Show", &OverlayPanel::Show},
                                                    {"Hide", &OverlayPanel::Hide}};
  return ops.call(*this, operation, argument) || Component::receive(operation, argument);
}

}  // namespace trawler
