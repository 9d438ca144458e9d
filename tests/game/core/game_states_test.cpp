#include <gtest/gtest.h>

#include "game/core/game_states.h"

using trawler::GAME_STATE;
using trawler::GameStates;

TEST(GameStates, FirstRegistrationStaysAndLookupDoesNotRun) {
  GameStates::States.clear();
  int first = 0, second = 0;
  GameStates::RegisterStates(GAME_STATE::MAIN_MENU, [&] { ++first; });
  GameStates::RegisterStates(GAME_STATE::MAIN_MENU, [&] { ++second; });
  GameStates::currentState = GAME_STATE::MAIN_MENU;

  GameStates::SetCurrentStateTO(GAME_STATE::PLAYER_SELECTION);
  EXPECT_EQ(GameStates::previousState, GAME_STATE::MAIN_MENU);
  EXPECT_EQ(GameStates::currentState, GAME_STATE::PLAYER_SELECTION);
  EXPECT_FALSE(GameStates::_currentState);

  GameStates::SetCurrentStateTO(GAME_STATE::MAIN_MENU);
  ASSERT_TRUE(GameStates::_currentState);
  EXPECT_EQ(first, 0);  // looked up, not run
  GameStates::_currentState();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);

  // Changing to the current state still moves it into the previous one.
  GameStates::SetCurrentStateTO(GAME_STATE::MAIN_MENU);
  EXPECT_EQ(GameStates::previousState, GAME_STATE::MAIN_MENU);
  EXPECT_EQ(static_cast<int>(GAME_STATE::LEVEL_COMPLETE), 9);
  GameStates::States.clear();
}
