/*
 * Starts the level, counts its time down and decides which ending counts. A win at the finish, the
 * clock running out and a crash reported by CollisionHandler each go through claimLevelResult, so
 * the first one recorded shuts out the rest. The winner of the claim then calls InGameUI for the
 * payout and panel. Without a ship for the selected index the component switches itself off.
 */
#include "game/level/level_manager.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/boat/camera_smooth_follow_with_rotation.h"
#include "game/boat/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/core/global_variables.h"
#include "game/level/fishing_operation.h"
#include "game/level/in_game_ui.h"

namespace trawler {

std::string LevelManager::ClockText(int minutes, int seconds) {
  char buf[48];
  // Pads both parts to two digits, so 2 and 5 read 02:05.
  std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, seconds);
  return std::string("时间 ") + buf;
}

const char* outcomeName(LevelOutcome outcome) {
  switch (outcome) {
    case LevelOutcome::Won:
      return "won";
    case LevelOutcome::TimeOut:
      return "time-out";
    case LevelOutcome::Crash:
      return "crash";
  }
  // Reached only by a value outside the enum.
  return "time-out";
}

bool claimLevelResult(engine::World& w, LevelOutcome outcome) {
  GameManager* gm = GameManager::Instance(w);
  LevelManager* level = LevelManager::instance(w).get();
  // Either flag is enough to refuse, and a refusal leaves the first outcome untouched. With
  // neither object there is nowhere to record a claim, and it succeeds.
  if ((gm && gm->isGameOver) || (level && level->resultTaken)) return false;
  if (level) {
    level->resultTaken = true;
    level->outcome = outcome;
  }
  if (gm) gm->isGameOver = true;
  return true;
}

bool LevelManager::boatStoppedInFinish() {
  GameManager* gm = GameManager::Instance(world());
  if (!gm || gm->isGameOver) return false;
  Fishing_Operation* fishing = Fishing_Operation::instance(world()).get();
  // The quota is tested before the claim, because a claim cannot be taken back: a boat that stops
  // short of it must be able to go on fishing.
  if (!fishing || fishing->TotalFishCollection < TargetFishCollection) return false;
  if (!claimLevelResult(world(), LevelOutcome::Won)) return false;
  engine::log("LevelComplete Here");
  if (InGameUI* ui = InGameUI::instance(world()).get()) ui->OnLevelComplete();
  return true;
}

void LevelManager::onCreate() {
  instance(world()) = this;
  // Seeded above zero by a positive LevelTime, so the first frame counts down and does not report
  // a time-out.
  temp_time = LevelTime;
  start_time = static_cast<int>(world().clock().time());

  const int boat = GlobalVariables::of(world()).i_CurrentTrainSelected;
  engine::SceneObject* ship = boat >= 0 && static_cast<std::size_t>(boat) < Ships.size()
                                  ? Ships[static_cast<std::size_t>(boat)].get()
                                  : nullptr;
  if (!ship) {
    engine::log("LevelManager: Ships has no boat for index " + std::to_string(boat) + " (" +
                std::to_string(Ships.size()) + " entries); the level does not start");
    setEnabled(false);
    return;
  }
  ship->setActive(true);

  CameraSmoothFollowWithRotation* follow = nullptr;
  if (engine::SceneObject* cam = world().findWithTag("MainCamera"))
    follow = cam->getComponent<CameraSmoothFollowWithRotation>();
  if (!follow) follow = CameraSmoothFollowWithRotation::Instance(world());
  if (follow)
    follow->setEnabled(true);
  else
    engine::log("LevelManager: the main camera has no CameraSmoothFollowWithRotation to enable");

  if (GameManager* gm = GameManager::Instance(world()))
    gm->isGameOver = false;
  else
    engine::log("LevelManager: no GameManager; the level runs without its game-over flag");
}

void LevelManager::onFrame() {
  GameManager* gm = GameManager::Instance(world());
  const bool over = gm && gm->isGameOver;
  InGameUI* ui = InGameUI::instance(world()).get();
  if (temp_time > 0) {
    if (!over) {
      // Worked out afresh from the clock, so rounding does not build up: LevelTime 120, start 10
      // and clock 75.6 give 120 + 10 - 75 = 55, shown as 00:55. Once the game is over this is
      // skipped, which keeps min and sec for the time bonus.
      temp_time = LevelTime + start_time - static_cast<int>(world().clock().time());
      // A frame that jumps past zero still shows 00:00, never a negative second.
      const int left = temp_time > 0 ? temp_time : 0;
      min = left / 60;
      sec = left % 60;
    }
    if (ui && ui->Time_text) ui->Time_text->text = ClockText(min, sec);
  } else if (!over && claimLevelResult(world(), LevelOutcome::TimeOut)) {
    engine::log("Timer OFF");
    if (SoundManager* sound = SoundManager::instance(world()).get()) sound->GameOverSound();
    if (ui) ui->OnLevelFail();
  }
}

}  // namespace trawler
