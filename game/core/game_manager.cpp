#include "game/core/game_manager.h"

#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/published.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/prefs/preference_store.h"
#include "game/core/boat_selection_link.h"
#include "game/core/global_variables.h"
#include "game/core/pref_keys.h"

namespace trawler {
namespace {
engine::PreferenceStore& prefsOf(const engine::Component& c) {
  return *c.world().services().prefs;
}
}  // namespace

BoatSelectionScreen* BoatSelectionScreen::Instance(engine::World& w) {
  return w.findComponent<BoatSelectionScreen>();
}

bool GameManager::receive(std::string_view op, const engine::Value& v) {
  static const engine::Operations<GameManager> ops{{"MainMenu", &GameManager::MainMenu}};
  return ops.call(*this, op, v);
}

void GameManager::onCreate() {
  engine::Ref<GameManager>& stored = engine::published<GameManager>(world());
  GameManager* existing = stored.get();
  if (existing && existing != this && !existing->destroyQueued()) {
    // A later scene's manager: it goes at the end of the frame, the first one stays.
    world().destroy(object());
  } else {
    world().keepAcrossLoads(object());
    stored = this;
  }
  myTransform = &transform();
  RegisterGameStates();
  GetFromPreferences();
  KeepScreenAwake();
}

void GameManager::RegisterGameStates() {
  engine::Ref<GameManager> self(this);
  GameStates::of(world()).RegisterStates(GAME_STATE::MAIN_MENU, [self] {
    if (GameManager* g = self.get()) g->MainMenu();
  });
}

void GameManager::MainMenu() {}

void GameManager::GetFromPreferences() {
  SetToPreferences();
  if (prefsOf(*this).hasKey(keys::TRAINS))
    GetCurrentValueFromDB();
  else
    SetInitialValueToPlayerPref();
  totalCoins = prefsOf(*this).getInt(keys::totalCoins);
  bestDistance = prefsOf(*this).getInt(keys::bestDistance);
  // The game never stores a negative balance (a purchase needs the coins); one from elsewhere is kept as it
  // is, as the stored balance leads, and only buys nothing until rewards lift it.
  if (totalCoins < 0)
    engine::log("The stored balance \"totalCoins\" is negative (" + std::to_string(totalCoins) +
                "); no boat can be bought until it is above the price");
}

void GameManager::SetToPreferences() {
  engine::PreferenceStore& p = prefsOf(*this);
  if (p.getInt(keys::PlayerPref) != 0) return;
  p.setInt(keys::TutorialComplete, 0);
  p.setInt(keys::totalCoins, 100);
  p.setInt(keys::bestDistance, 0);
  p.setInt(keys::PlayerPref, -1);
}

void GameManager::SetInitialValueToPlayerPref() {
  TRAINS.push_back("1");
  for (int i = 0; i < 7; ++i) TRAINS.push_back("0");
  SaveRecord();
}

void GameManager::GetCurrentValueFromDB() {
  TRAINS.clear();
  engine::PreferenceStore& p = prefsOf(*this);
  if (!p.hasKey(keys::TRAINS)) return;
  allTrainIDs = p.getString(keys::TRAINS);
  currentTrainIDs = SplitRecord(allTrainIDs);
  for (const std::string& piece : currentTrainIDs) TRAINS.push_back(piece);
  // A record shorter than the fleet (the game never writes one) would leave boats without an entry: pad it in
  // memory with "not owned"; the stored text changes only with the next save.
  const auto boats = static_cast<std::size_t>(GlobalVariables::iTotalTrainsAvalaiable);
  if (TRAINS.size() < boats) {
    engine::log("The boat record \"" + allTrainIDs + "\" has " + std::to_string(TRAINS.size()) +
                " entries; the missing boats count as not owned");
    TRAINS.resize(boats, "0");
  } else if (TRAINS.size() > boats) {
    engine::log("The boat record has " + std::to_string(TRAINS.size()) + " entries; those past boat " +
                std::to_string(boats - 1) + " are kept as they are and belong to no boat");
  }
  // Only "1" means owned; any other text is kept as it was stored and counts as not owned.
  std::size_t odd = 0;
  for (const std::string& entry : TRAINS)
    if (entry != "1" && entry != "0") ++odd;
  if (odd > 0)
    engine::log("The boat record has " + std::to_string(odd) +
                " entries other than \"1\" or \"0\"; they count "
                "as not owned");
}

std::string GameManager::BuildRecord(const std::vector<std::string>& entries) {
  std::string text;
  for (const std::string& e : entries) text += e + "#";
  while (!text.empty() && text.back() == '#') text.pop_back();
  return text;
}

std::vector<std::string> GameManager::SplitRecord(const std::string& text) {
  std::vector<std::string> pieces;
  std::string::size_type start = 0;
  while (true) {
    auto hash = text.find('#', start);
    if (hash == std::string::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, hash - start));
    start = hash + 1;
  }
}

void GameManager::SaveRecord() {
  allTrainIDs = BuildRecord(TRAINS);
  prefsOf(*this).setString(keys::TRAINS, allTrainIDs);
}

void GameManager::SetCurrentValueToDB(int pIndex, GAME_STATE _gState) {
  if (_gState != GAME_STATE::PLAYER_SELECTION) return;
  if (!RecordOwned(pIndex)) return;
  if (BoatSelectionScreen* screen = BoatSelectionScreen::Instance(world())) screen->ResetData();
}

bool GameManager::RecordOwned(int pIndex) {
  if (pIndex < 0 || pIndex >= static_cast<int>(TRAINS.size())) {
    engine::log("No boat " + std::to_string(pIndex) + " in the ownership record; nothing recorded");
    return false;
  }
  TRAINS[pIndex] = "1";
  SaveRecord();
  return true;
}

const char* purchaseResultName(PurchaseResult result) {
  switch (result) {
    case PurchaseResult::Bought:
      return "bought";
    case PurchaseResult::NotEnoughCoins:
      return "not enough coins";
    case PurchaseResult::NotSaved:
      return "not saved";
    case PurchaseResult::NoSuchBoat:
      return "no such boat";
  }
  return "no such boat";
}

PurchaseResult GameManager::RequestToBuyTrain(int buyCost, int _trainID, GAME_STATE _gState) {
  auto report = [&](PurchaseResult result) {
    world().gameEvents().emit({"purchase",
                               {{"boat", _trainID},
                                {"cost", buyCost},
                                {"result", std::string(purchaseResultName(result))},
                                {"balance", totalCoins}}});
    return result;
  };
  if (_trainID < 0 || _trainID >= static_cast<int>(TRAINS.size())) {
    engine::log("No boat " + std::to_string(_trainID) + " to buy; nothing changed");
    return report(PurchaseResult::NoSuchBoat);
  }
  if (totalCoins < buyCost) {
    engine::log("Sorry you dont have enough coins");
    return report(PurchaseResult::NotEnoughCoins);
  }
  engine::log("Train buy Successful");
  // The coins and the record land together or not at all: a stop between the two writes must not lose coins.
  const int coinsBefore = totalCoins;
  const std::vector<std::string> recordBefore = TRAINS;
  engine::PreferenceStore::Transaction purchase = prefsOf(*this).transaction();
  totalCoins -= buyCost;
  prefsOf(*this).setInt(keys::totalCoins, totalCoins);
  if (_gState == GAME_STATE::PLAYER_SELECTION) RecordOwned(_trainID);
  if (!purchase.commit()) {
    // The store kept neither write; neither may the manager, or the screen would show a boat not saved.
    engine::log("The purchase could not be saved; the coins and the boat are as they were");
    totalCoins = coinsBefore;
    TRAINS = recordBefore;
    allTrainIDs = BuildRecord(recordBefore);
    return report(PurchaseResult::NotSaved);
  }
  return report(PurchaseResult::Bought);
}

void GameManager::KeepScreenAwake() {
  if (engine::Screen* screen = world().services().screen)
    screen->setSleepTimeout(engine::Screen::kNeverSleep);
}

}  // namespace trawler
