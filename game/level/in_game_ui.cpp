/*
 * Handles the level's buttons by name and closes a level: it works out the coins, adds them to the
 * balance, fills the result panel and emits one event. OnLevelComplete and OnLevelFail expect the
 * caller to have claimed the result; they do not check it, so a second call would pay a second
 * time. The figures come from the fishing, shark and level components, and a missing one counts as
 * zero. Winning also moves the current level on and can unlock the next.
 */
#include "game/level/in_game_ui.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "game/boat/boat_controller.h"
#include "game/boat/sound_manager.h"
#include "game/core/coins.h"
#include "game/core/game_manager.h"
#include "game/core/global_variables.h"
#include "game/core/pref_keys.h"
#include "game/level/fishing_operation.h"
#include "game/level/level_manager.h"
#include "game/level/shark_catch_net.h"

namespace trawler {
namespace {

// An unset or vanished reference is skipped, so a scene can do without a panel.
void show(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (engine::SceneObject* p = o.get()) p->setActive(on);
}

void write(const engine::Ref<engine::Text>& t, int value) {
  if (engine::Text* p = t.get()) p->text = std::to_string(value);
}

int caughtFish(engine::World& w) {
  Fishing_Operation* f = Fishing_Operation::instance(w).get();
  return f ? f->TotalFishCollection : 0;
}

// claimLevelResult refuses claims while this flag is up, so the buttons that leave a result panel
// take it down.
void setGameOver(engine::World& w, bool over) {
  if (GameManager* gm = GameManager::Instance(w)) gm->isGameOver = over;
}

// Adds the level's coins to the balance and stores it at once; returns the new balance.
int payOut(engine::World& w, int coins) {
  // The manager's running total is preferred to the stored one. The sum then goes back to both, so
  // they agree after a payout.
  GameManager* gm = GameManager::Instance(w);
  engine::PreferenceStore* prefs = w.services().prefs;
  // Without a manager the stored balance is the one to add to, so the coins are not lost.
  int balance = gm ? gm->totalCoins : (prefs ? prefs->getInt(keys::totalCoins) : 0);
  balance = addCoins(balance, coins);
  if (gm) gm->totalCoins = balance;
  if (prefs)
    prefs->setInt(keys::totalCoins, balance);
  else
    engine::log("InGameUI: no preference store; the balance " + std::to_string(balance) + " is not saved");
  engine::log("TOTAL COINS :" + std::to_string(balance));
  return balance;
}

// The balance passed in is the one after the payout, so it already contains the payout field.
void reportLevelEnd(engine::World& w, LevelOutcome outcome, int fish, int sharks, int payout, int balance) {
  w.gameEvents().emit({"level",
                       {{"name", w.activeScene().name},
                        {"outcome", std::string(outcomeName(outcome))},
                        {"catch", fish},
                        {"sharks", sharks},
                        {"payout", payout},
                        {"balance", balance}}});
}

int sharksNetted(engine::World& w) {
  SharkCatchNet* net = SharkCatchNet::instance(w).get();
  return net ? net->BigFishCount : 0;
}

}  // namespace

bool InGameUI::receive(std::string_view op, const engine::Value& v) {
  static const engine::Operations<InGameUI> ops{
      {"OnClick", &InGameUI::OnClick},         {"AnchorDown", &InGameUI::AnchorDown},
      {"AnchorUp", &InGameUI::AnchorUp},       {"OnLevelComplete", &InGameUI::OnLevelComplete},
      {"OnLevelFail", &InGameUI::OnLevelFail},
  };
  return ops.call(*this, op, v);
}

void InGameUI::onCreate() {
  instance(world()) = this;
  GameManager* gm = GameManager::Instance(world());
  engine::log("TotalCoins COINS :" + std::to_string(gm ? gm->totalCoins : 0));
}

void InGameUI::OnClick(std::string name) {
  engine::World& w = world();
  // Leaving the level always restores game time: a level left from behind the pause panel must not leave
  // the next scene frozen.
  auto toLoading = [&w](const char* scene) {
    w.clock().setTimeScale(1.0f);
    // The destination is stored before the load, so it is in place when the Loading scene comes
    // up.
    GlobalVariables::of(w).sSceneToBeLoaded = scene;
    w.loadScene("Loading");
  };
  if (name == "Pause") {
    show(PausePopUp, true);
    w.clock().setTimeScale(0.0f);
  } else if (name == "pClose") {
    w.clock().setTimeScale(1.0f);
    show(PausePopUp, false);
  } else if (name == "pRetry") {
    w.clock().setTimeScale(1.0f);
    // A retry reloads the active scene directly, without passing through Loading.
    w.loadScene(w.activeScene().name);
  } else if (name == "pHome") {
    toLoading("Menu");
  } else if (name == "pSound") {
    // Recognised; sound settings live with the sound effects.
  } else if (name == "Horn") {
    if (SoundManager* s = SoundManager::instance(world()).get()) s->BlowHorn();
  } else if (name == "LC_Next") {
    setGameOver(w, false);
    toLoading("Upgrade");
  } else if (name == "LC_Close" || name == "LF_Close") {
    setGameOver(w, false);
    toLoading("Menu");
  } else if (name == "LF_Retry") {
    setGameOver(w, false);
    w.clock().setTimeScale(1.0f);
    w.loadScene(w.activeScene().name);
  }
}

void InGameUI::AnchorDown() {
  if (BoatController* b = BoatController::instance(world()).get()) b->isAnchorDown = true;
}

void InGameUI::AnchorUp() {
  if (BoatController* b = BoatController::instance(world()).get()) b->isAnchorDown = false;
}

void InGameUI::OnLevelComplete() {
  if (SoundManager* s = SoundManager::instance(world()).get()) s->GameOverSound();
  show(LC_PopUp, true);
  // The counter moves on before the unlock test further down, which relies on it naming the next
  // level. Past iTotalLevels it starts again at 1.
  GlobalVariables::of(world()).iCurrentLevel += 1;
  if (GlobalVariables::of(world()).iCurrentLevel > GlobalVariables::iTotalLevels)
    GlobalVariables::of(world()).iCurrentLevel = 1;

  const int fish = caughtFish(world());
  const int sharks = sharksNetted(world());
  LevelManager* level = LevelManager::instance(world()).get();
  // Uses the minutes and seconds last shown by LevelManager, which stop changing once the game is
  // over: 1:30 gives 90.
  const int secondsLeft = level ? level->min * 60 + level->sec : 0;

  // For example, 12 kg of fish, 3 sharks and 90 seconds left pay 12000 + 300 + 90 = 12390 coins.
  CollectedCoinsINLEVEL = fish * 1000 + sharks * 100 + secondsLeft;
  const int balance = payOut(world(), CollectedCoinsINLEVEL);
  write(LC_Distance, secondsLeft);
  write(LC_Coins, sharks * 100);
  write(LC_FISHCOINS, fish * 1000);
  write(LC_CollectedCoinsINLevel, fish * 1000 + sharks * 100 + secondsLeft);

  if (engine::PreferenceStore* prefs = world().services().prefs) {
    const std::string_view key = GlobalVariables::sTotalUnlockedLevels;
    const int unlocked = prefs->getInt(key);
    // iCurrentLevel is already the next level here. Winning level 3 with 3 unlocked compares 3
    // with 4 and stores 4; replaying level 2 with 4 unlocked compares 4 with 3 and stores nothing.
    if (unlocked < GlobalVariables::of(world()).iCurrentLevel) prefs->setInt(key, unlocked + 1);
  }
  reportLevelEnd(world(), LevelOutcome::Won, fish, sharks, CollectedCoinsINLEVEL, balance);
}

void InGameUI::OnLevelFail() {
  const int fish = caughtFish(world());
  // A failed level pays half the winning rate for fish and nothing for sharks or time, so 4 kg
  // give 2000 coins. The sharks still go into the report.
  CollectedCoinsINLEVEL = fish * 500;
  const int balance = payOut(world(), CollectedCoinsINLEVEL);
  show(LF_PopUp, true);
  write(LF_Coins, CollectedCoinsINLEVEL);
  write(LF_CollectedCoinsINLevel, CollectedCoinsINLEVEL);
  const LevelManager* level = LevelManager::instance(world()).get();
  // A failure nobody claimed (a message sent by hand) counts as the clock's.
  const LevelOutcome outcome = level && level->resultTaken ? level->outcome : LevelOutcome::TimeOut;
  // Emitted last, when the payout and the new balance are both known.
  reportLevelEnd(world(), outcome, fish, sharksNetted(world()), CollectedCoinsINLEVEL, balance);
}

}  // namespace trawler
