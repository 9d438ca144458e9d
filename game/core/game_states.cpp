/*
 * Fills the callback table and switches states; a switch only selects the callback, so control
 * returns before it runs.
 */
#include "game/core/game_states.h"

namespace trawler {

void GameStates::RegisterStates(GAME_STATE enum_states, CurrentState deleg_State) {
  if (States.count(enum_states)) return;
  States.emplace(enum_states, std::move(deleg_State));
}

void GameStates::SetCurrentStateTO(GAME_STATE state) {
  previousState = currentState;
  currentState = state;
  auto it = States.find(state);
  // An unregistered state leaves an empty callback, which must be tested before calling.
  _currentState = it == States.end() ? CurrentState{} : it->second;
}

}  // namespace trawler
