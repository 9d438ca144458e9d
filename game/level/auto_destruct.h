#pragma once
// Self-removing one-shot particle effects (the crash explosion, the fishing-spot burst): every half second of
// game time they test whether the effect on their object, children included, is still alive, and once it is
// spent they destroy the object, or only deactivate it so that it can be played again.
#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace trawler {

class CFX_AutoDestructShuriken : public engine::ComponentOf<CFX_AutoDestructShuriken> {
 public:
  bool OnlyDeactivate = false;

  static constexpr float kCheckInterval = 0.5f;

  // Looks the particle system up once; with none the watch ends and the object stays.
  engine::Routine CheckIfAlive();

 protected:
  void onEnable() override;
};

// The same watch, but the particle system is looked up at every check and a missing one is reported.
// OnlyDeactivate deactivates the spent effect, as the CFX variant does.
class WFX_AutoDestructShuriken : public engine::ComponentOf<WFX_AutoDestructShuriken> {
 public:
  bool OnlyDeactivate = false;

  engine::Routine CheckIfAlive();

 protected:
  void onEnable() override;
};

}  // namespace trawler
