#pragma once
// Grows its object in from nothing each time it is enabled. An optional animator is held off while it grows
// and switched on once it has reached full size, so an idle animation starts only then.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
}

namespace trawler {

class ScaleEffectHandler : public engine::ComponentOf<ScaleEffectHandler> {
 public:
  engine::Ref<engine::Animator> myAnimator;
  float scaleTime = 0.0f;
  float scaleDelay = 0.0f;

  void TweenComplete();

  bool receive(std::string_view op, const engine::Value& v) override;

 protected:
  void onEnable() override;
};

}  // namespace trawler
