#include "game/menus/move_effect_handler.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_engine.h"
#include "engine/ui/rect_transform.h"

namespace trawler {

void MoveEffectHandler::onEnable() {
  // A UI element gets its place from its rect; bring it up to date so the designed place is what is captured
  // and what the slide returns to.
  if (auto* rect = object().getComponent<engine::RectTransform>()) rect->applyLayoutFromRoot();
  if (_InitialPosition == glm::vec3(0.0f)) _InitialPosition = transform().localPosition();
  engine::TweenEngine* tweens = world().services().tweens;
  if (tweens) tweens->stopAll(object());
  transform().setLocalPosition(_InitialPosition);
  if (!tweens) return;

  const glm::vec3 p = transform().position();
  engine::AxisValues start;
  switch (_moveMode) {
    case eMOVE_MODE::Up:
      start.y = p.y + defaultValue;
      break;
    case eMOVE_MODE::Down:
      start.y = p.y - defaultValue;
      break;
    case eMOVE_MODE::Left:
      start.x = p.x - defaultValue;
      break;
    case eMOVE_MODE::Right:
      start.x = p.x + defaultValue;
      break;
    default:
      return;
  }
  tweens->moveFrom(object(), start, {.time = moveTime, .delay = moveDelay, .space = engine::Space::World});
}

}  // namespace trawler
