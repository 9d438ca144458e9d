/*
 * Watches a particle effect from a routine that each enable starts, and removes the object once
 * the effect is spent. An effect that was only deactivated is therefore watched again when it is
 * next enabled.
 */
#include "game/level/auto_destruct.h"

#include "engine/anim/particle_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace trawler {
namespace {

// Removes a spent effect. Deactivating ends the calling routine, so callers return right after.
void retire(engine::Component& self, bool onlyDeactivate) {
  if (onlyDeactivate)
    self.object().setActive(false);
  else
    self.world().destroy(self.object());
}

}  // namespace

void CFX_AutoDestructShuriken::onEnable() {
  startRoutine(CheckIfAlive(), "CheckIfAlive");
}

engine::Routine CFX_AutoDestructShuriken::CheckIfAlive() {
  engine::Ref<engine::ParticleSystem> particles = object().getComponent<engine::ParticleSystem>();
  while (particles) {
    co_await engine::seconds(kCheckInterval);
    // The particle system may have gone during the wait, so the reference is tested again before
    // it is used.
    if (!particles) co_return;
    if (!particles->isAlive(true)) {
      retire(*this, OnlyDeactivate);
      co_return;
    }
  }
}

void WFX_AutoDestructShuriken::onEnable() {
  startRoutine(CheckIfAlive(), "CheckIfAlive");
}

engine::Routine WFX_AutoDestructShuriken::CheckIfAlive() {
  while (true) {
    // Waiting comes before the first check, so an effect gets half a second to begin before it can
    // be judged spent.
    co_await engine::seconds(CFX_AutoDestructShuriken::kCheckInterval);
    engine::ParticleSystem* particles = object().getComponent<engine::ParticleSystem>();
    if (!particles) {
      engine::log("WFX_AutoDestructShuriken on \"" + object().name() +
                  "\" has no particle system to watch; the effect stays");
      co_return;
    }
    if (!particles->isAlive(true)) {
      // The routine must end here, since its object has just been deactivated or handed over for
      // destruction.
      retire(*this, OnlyDeactivate);
      co_return;
    }
  }
}

}  // namespace trawler
