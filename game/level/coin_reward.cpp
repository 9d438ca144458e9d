#include "game/level/coin_reward.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/boat/boat_controller.h"
#include "game/boat/sound_manager.h"

namespace trawler {

void celebrateCoins(engine::World& w) {
  if (SoundManager* sound = SoundManager::instance(w).get()) sound->CoinHitEffect();
  sparkleCoins(w);
}

void sparkleCoins(engine::World& w) {
  BoatController* boat = BoatController::instance(w).get();
  if (!boat) return;
  for (engine::Transform* child : boat->transform().children()) {
    engine::SceneObject& effect = child->object();
    if (effect.name() != kCoinSparkleName) continue;
    // Off and on again: the particles start afresh and the effect's watch restarts.
    effect.setActive(false);
    effect.setActive(true);
    return;
  }
}

}  // namespace trawler
