#pragma once
// The boat's shark net: a trigger volume that catches sharks swimming into it, shows the big fish and the
// HUD message for 15 s and counts the catch for the win payout.
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/published.h"
#include "engine/core/ref.h"
#include "engine/core/value.h"

namespace trawler {

class SharkCatchNet : public engine::ComponentOf<SharkCatchNet> {
 public:
  static engine::Ref<SharkCatchNet>& instance(engine::World& w) {
    return engine::published<SharkCatchNet>(w);
  }

  engine::Ref<engine::SceneObject> BigFish;  // shown in the boat after a catch
  int BigFishCount = 0;                      // sharks caught in this level

  static constexpr float kShowSeconds = 15.0f;

  void BiGFishOff();  // hides the big fish and the HUD message

  void onTriggerEnter(engine::Collider& other) override;
  bool receive(std::string_view op, const engine::Value& v) override;

 protected:
  void onCreate() override;
};

}  // namespace trawler
