/*
 * Restarts a scale-in tween on every enable. The tween engine reports the end by the message name
 * "TweenComplete", which receive maps to the method that switches the animator back on.
 */
#include "game/menus/scale_effect_handler.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/world.h"
#include "engine/tween/tween_engine.h"

namespace trawler {

bool ScaleEffectHandler::receive(std::string_view op, const engine::Value& v) {
  static const engine::Operations<ScaleEffectHandler> ops{
      {"TweenComplete", &ScaleEffectHandler::TweenComplete}};
  return ops.call(*this, op, v);
}

void ScaleEffectHandler::onEnable() {
  engine::log("In Enable");
  if (engine::Animator* a = myAnimator.get()) a->setEnabled(false);
  engine::TweenEngine* tweens = world().services().tweens;
  if (tweens) tweens->stopAll(object());
  // A tween stopped midway leaves a partial scale, so full size is restored before scaleFrom takes
  // the current scale as its end value.
  transform().setLocalScale(glm::vec3(1.0f));
  if (!tweens) return;
  tweens->scaleFrom(object(), glm::vec3(0.0f),
                    {.time = scaleTime, .delay = scaleDelay, .onCompleteMessage = "TweenComplete"});
}

void ScaleEffectHandler::TweenComplete() {
  if (engine::Animator* a = myAnimator.get()) a->setEnabled(true);
}

}  // namespace trawler
