#pragma once
// The one game manager of the run: first-run seeding, the coin balance, the boat ownership record, the
// level's shared game-over flag, and buying boats.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/published.h"
#include "engine/core/ref.h"
#include "game/core/game_states.h"

namespace trawler {

// What a request to buy a boat came to; the screen that asked shows it.
enum class PurchaseResult { Bought, NotEnoughCoins, NotSaved, NoSuchBoat };
const char* purchaseResultName(PurchaseResult result);

class GameManager : public engine::ComponentOf<GameManager> {
 public:
  int totalCoins = 0;
  int bestDistance = 0;
  bool isGameOver = false;
  std::vector<std::string> TRAINS;           // entry i is "1" when boat i is owned
  std::string allTrainIDs;                   // the record's text as last loaded or saved
  std::vector<std::string> currentTrainIDs;  // the pieces of the record's text as last loaded
  std::string downloadNow_texture;           // cross-promotion picture for the boat selection; empty: none
  engine::Ref<engine::Transform> myTransform;
  bool isMusicPause = false;
  bool isSoundPause = false;

  // The stored manager; when none is stored or it is gone, the first live one, which is then stored.
  static GameManager* Instance(engine::World& w) { return engine::publishedOrFirst<GameManager>(w); }
  static void SetInstance(engine::World& w, GameManager* manager) {
    engine::published<GameManager>(w) = manager;
  }

  // Takes the coins and records the boat in one committed transaction, or changes nothing.
  [[nodiscard]] PurchaseResult RequestToBuyTrain(int buyCost, int _trainID, GAME_STATE _gState);
  void SetCurrentValueToDB(int pIndex, GAME_STATE _gState);
  void MainMenu();

  // The record's stored text: each entry followed by '#', then every trailing '#' removed.
  static std::string BuildRecord(const std::vector<std::string>& entries);
  // Split at every '#', empty pieces kept.
  static std::vector<std::string> SplitRecord(const std::string& text);

  bool receive(std::string_view op, const engine::Value& v) override;

 protected:
  void onCreate() override;

 private:
  void RegisterGameStates();
  void GetFromPreferences();
  void SetToPreferences();
  void GetCurrentValueFromDB();
  void SetInitialValueToPlayerPref();
  void SaveRecord();
  bool RecordOwned(int pIndex);
  void KeepScreenAwake();
};

}  // namespace trawler
