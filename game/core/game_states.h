#pragma once
// The screen-level state registry: a table from GAME_STATE to a callback, with the current and previous
// state.
#include <cstdint>
#include <functional>
#include <map>

namespace engine {
class World;
}

namespace trawler {

enum class GAME_STATE : std::int32_t {
  MAIN_MENU = 0,
  LOADING_PAGE = 1,
  STORE_PAGE = 2,
  SETTINGS_PAGE = 3,
  PLAYER_SELECTION = 4,
  MODE_SELECTION = 5,
  INGAME = 6,
  PAUSE_PAGE = 7,
  LEVEL_FAIL = 8,
  LEVEL_COMPLETE = 9,
};

// A callback bound to a target and one of its operations; may be empty.
using CurrentState = std::function<void()>;

// Lives in the run's game session (game/core/game_session.h): GameStates::of(world()) reaches it.
struct GameStates {
  static GameStates& of(engine::World& world);

  std::map<GAME_STATE, CurrentState> States;
  GAME_STATE currentState = GAME_STATE::MAIN_MENU;
  GAME_STATE previousState = GAME_STATE::MAIN_MENU;
  CurrentState _currentState;
  GAME_STATE SetToCurrentState = GAME_STATE::MAIN_MENU;

  // The first registration for a state stays; later ones are ignored.
  void RegisterStates(GAME_STATE enum_states, CurrentState deleg_State);
  // Looks the callback up; running it is left to whoever changes the state.
  void SetCurrentStateTO(GAME_STATE state);
};

}  // namespace trawler
