/*
 * Each frame, shows the label only while its parent's picture is the lock sprite.
 */
#include "game/scenes/locked_level_number.h"

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace trawler {

void LockedLevelNumber::onFrame() {
  auto* label = object().getComponent<engine::Text>();
  const engine::SceneObject* button = object().parent();
  const auto* picture = button ? button->getComponent<engine::Image>() : nullptr;
  if (!label || !picture) return;
  const bool locked = picture->sprite == lockedSprite;
  // Switches the text, not the object, so this component keeps running and can show it again.
  if (label->enabled() != locked) label->setEnabled(locked);
}

}  // namespace trawler
