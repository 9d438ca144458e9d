/*
 * Fetches the world's one GameSession, so globals and states reached through either `of` share
 * that object and its lifetime.
 */
#include "game/core/game_session.h"

#include "engine/core/world.h"

namespace trawler {

GameSession& GameSession::of(engine::World& world) {
  return world.session<GameSession>();
}

GlobalVariables& GlobalVariables::of(engine::World& world) {
  return GameSession::of(world).globals;
}

GameStates& GameStates::of(engine::World& world) {
  return GameSession::of(world).states;
}

}  // namespace trawler
