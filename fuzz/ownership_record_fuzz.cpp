// The boat ownership record: the text rules of saving and loading, and a game manager loading any stored
// record and balance from a store, then buying and unlocking boats by index, valid or not.
//
// Input: 4 bytes of balance, 4 bytes of boat indices (signed), then the stored "TRAINS" text. Shorter inputs
// leave the balance at 0 and use no indices.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "game/core/game_manager.h"
#include "game/core/game_states.h"
#include "game/core/global_variables.h"
#include "game/core/pref_keys.h"

namespace {

using trawler::GameManager;

void check(bool ok) {
  if (!ok) std::abort();
}

std::string withoutTrailingHashes(std::string text) {
  while (!text.empty() && text.back() == '#') text.pop_back();
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::setStderr(false);
    return true;
  }();
  (void)quiet;

  std::int32_t coins = 0;
  std::vector<int> boats;
  std::size_t at = 0;
  if (size >= 8) {
    std::memcpy(&coins, data, sizeof coins);
    for (std::size_t i = 4; i < 8; ++i) boats.push_back(static_cast<std::int8_t>(data[i]));
    at = 8;
  }
  const std::string text(reinterpret_cast<const char*>(data) + at, size - at);

  // The text rules: loading keeps every piece, empty ones too; saving drops only the trailing '#'.
  const std::vector<std::string> pieces = GameManager::SplitRecord(text);
  check(pieces.size() == static_cast<std::size_t>(std::count(text.begin(), text.end(), '#')) + 1);
  check(GameManager::BuildRecord(pieces) == withoutTrailingHashes(text));

  // A manager on a store that holds this record and balance.
  std::unique_ptr<engine::PreferenceStore> prefs = engine::PreferenceStore::inMemory();
  prefs->setInt(trawler::keys::PlayerPref, -1);
  prefs->setInt(trawler::keys::totalCoins, coins);
  prefs->setString(trawler::keys::TRAINS, text);
  {
    engine::World world;
    world.services().prefs = prefs.get();
    GameManager& manager = world.createObject("GameManager").addComponent<GameManager>();
    check(manager.totalCoins == coins);
    check(manager.TRAINS.size() >=
          static_cast<std::size_t>(trawler::GlobalVariables::iTotalTrainsAvalaiable));
    check(std::equal(pieces.begin(), pieces.end(), manager.TRAINS.begin()));

    for (std::size_t i = 0; i < boats.size(); ++i) {
      const int boat = boats[i];
      const std::int32_t before = manager.totalCoins;
      if (i % 2 == 0) {
        const trawler::PurchaseResult result =
            manager.RequestToBuyTrain(1000, boat, trawler::GAME_STATE::PLAYER_SELECTION);
        const bool bought = before >= 1000 && boat >= 0 && boat < static_cast<int>(manager.TRAINS.size());
        check((result == trawler::PurchaseResult::Bought) == bought);
        check(manager.totalCoins == (bought ? before - 1000 : before));
      } else {
        manager.SetCurrentValueToDB(boat, trawler::GAME_STATE::PLAYER_SELECTION);
      }
      if (boat >= 0 && boat < static_cast<int>(manager.TRAINS.size()) && manager.totalCoins != before)
        check(manager.TRAINS[static_cast<std::size_t>(boat)] == "1");
      check(prefs->getInt(trawler::keys::totalCoins) == manager.totalCoins);
    }
    // What is stored is what the manager holds, whenever it has saved.
    if (prefs->getString(trawler::keys::TRAINS) != text)
      check(prefs->getString(trawler::keys::TRAINS) == GameManager::BuildRecord(manager.TRAINS));
    world.frame(1.0f / 60.0f);
  }
  return 0;
}
