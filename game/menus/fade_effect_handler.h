#pragma once
// Fades its object's image each time it is enabled: the alpha starts at 0 (fade in) or 1 (fade out) and runs
// linearly to `fadeAmount`.
#include <cstdint>

#include "engine/core/component.h"

namespace trawler {

enum class eFADE_MODE : std::int32_t { FadeIn = 0, fadeOut = 1 };

class FadeEffectHandler : public engine::ComponentOf<FadeEffectHandler> {
 public:
  eFADE_MODE _fademode = eFADE_MODE::FadeIn;
  float fadeAmount = 0.0f;
  float fadeTime = 0.0f;
  float fadeDelay = 0.0f;

  void RequestToFadeFrom(float _fd_time, float _fd_delay, float _fd_Amount);
  // The mode's start alpha, at once.
  void SetToDefaultValue();
  // The tween's update: the image keeps its colour and takes this alpha.
  void OnUpdateProcess(float _value);

  bool receive(std::string_view op, const engine::Value& v) override;

 protected:
  void onEnable() override;

 private:
  float startAlpha() const { return _fademode == eFADE_MODE::FadeIn ? 0.0f : 1.0f; }
};

}  // namespace trawler
