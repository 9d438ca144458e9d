/*
 * An alpha fade driven by the tween engine: enabling cancels the object's tweens, sets the start
 * alpha and then starts a value tween. The tween reports each value by the message
 * "OnUpdateProcess", which receive routes to the method that writes the image's alpha, so that
 * name must match in both places.
 */
#include "game/menus/fade_effect_handler.h"

#include "engine/core/operations.h"
#include "engine/core/world.h"
#include "engine/tween/tween_engine.h"
#include "engine/ui/image.h"

namespace trawler {

bool FadeEffectHandler::receive(std::string_view op, const engine::Value& v) {
  static const engine::Operations<FadeEffectHandler> ops{
      {"OnUpdateProcess", &FadeEffectHandler::OnUpdateProcess},
      {"SetToDefaultValue", &FadeEffectHandler::SetToDefaultValue},
  };
  return ops.call(*this, op, v);
}

void FadeEffectHandler::onEnable() {
  if (engine::TweenEngine* tweens = world().services().tweens) tweens->stopAll(object());
  // Puts the start alpha in place before fadeDelay runs, so the image does not wait at the alpha
  // the last fade left.
  SetToDefaultValue();
  RequestToFadeFrom(fadeTime, fadeDelay, fadeAmount);
}

void FadeEffectHandler::SetToDefaultValue() {
  OnUpdateProcess(startAlpha());
}

void FadeEffectHandler::RequestToFadeFrom(float _fd_time, float _fd_delay, float _fd_Amount) {
  engine::TweenEngine* tweens = world().services().tweens;
  if (!tweens) return;
  tweens->value(object(), startAlpha(), _fd_Amount,
                {.time = _fd_time,
                 .delay = _fd_delay,
                 .ease = engine::Ease::Linear,
                 .onUpdateMessage = "OnUpdateProcess"});
}

void FadeEffectHandler::OnUpdateProcess(float _value) {
  if (auto* image = object().getComponent<engine::Image>()) image->setAlpha(_value);
}

}  // namespace trawler
