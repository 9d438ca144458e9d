/*
 * Shows or hides the exit question and, on agreement, sends the host its message before asking the
 * world to quit. Buttons reach the three operations by name through receive.
 */
#include "game/host/exit_game.h"

#include "engine/core/operations.h"
#include "engine/core/world.h"
#include "game/host/adss.h"

namespace trawler {

void ExitGame::Ask() {
  // A null panel is skipped, and the host is still asked for its advert.
  if (engine::SceneObject* p = panel.get()) p->setActive(true);
  if (ADSS* bridge = ADSS::Ins(world())) bridge->ShowAD_Panel();
}

void ExitGame::Stay() {
  if (engine::SceneObject* p = panel.get()) p->setActive(false);
}

void ExitGame::Quit() {
  if (ADSS* bridge = ADSS::Ins(world())) bridge->GameExit();
  world().requestQuit();
}

bool ExitGame::receive(std::string_view operation, const engine::Value& argument) {
  static const engine::Operations<ExitGame> ops{
      {"Ask", &ExitGame::Ask},
      {"Stay", &ExitGame::Stay},
      {"Quit", &ExitGame::Quit},
  };
  return ops.call(*this, operation, argument) || Component::receive(operation, argument);
}

}  // namespace trawler
