#include "game/core/game_states.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

using trawler::GAME_STATE;
using trawler::GameStates;

TEST(GameStates, FirstRegistrationStaysAndLookupDoesNotRun) {
  engine::World world;  // a fresh run: nothing registered, MAIN_MENU current
  GameStates& states = GameStates::of(world);
  EXPECT_TRUE(states.States.empty());
  EXPECT_EQ(states.currentState, GAME_STATE::MAIN_MENU);
  int first = 0, second = 0;
  states.RegisterStates(GAME_STATE::MAIN_MENU, [&] { ++first; });
  states.RegisterStates(GAME_STATE::MAIN_MENU, [&] { ++second; });

  states.SetCurrentStateTO(GAME_STATE::PLAYER_SELECTION);
  EXPECT_EQ(states.previousState, GAME_STATE::MAIN_MENU);
  EXPECT_EQ(states.currentState, GAME_STATE::PLAYER_SELECTION);
  EXPECT_FALSE(states._currentState);

  states.SetCurrentStateTO(GAME_STATE::MAIN_MENU);
  ASSERT_TRUE(states._currentState);
  EXPECT_EQ(first, 0);  // looked up, not run
  states._currentState();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);

  // Changing to the current state still moves it into the previous one.
  states.SetCurrentStateTO(GAME_STATE::MAIN_MENU);
  EXPECT_EQ(states.previousState, GAME_STATE::MAIN_MENU);
  EXPECT_EQ(static_cast<int>(GAME_STATE::LEVEL_COMPLETE), 9);
}
