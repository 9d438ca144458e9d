#pragma once
// The run's game session: the values the game's design keeps process-wide (GlobalVariables, the state
// registry). One per world, so one per run: made on first use, never reset, gone with the engine. A component
// reaches it through its world; a test gets a fresh one with a fresh engine.
#include "game/core/game_states.h"
#include "game/core/global_variables.h"

namespace engine {
class World;
}

namespace trawler {

struct GameSession {
  GlobalVariables globals;
  GameStates states;

  static GameSession& of(engine::World& world);
};

}  // namespace trawler
