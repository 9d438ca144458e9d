/*
 * Counts rewarded videos in the preference store and unlocks a boat once the count is high enough.
 * The button leaves a callback with the ad bridge, and that callback raises the stored count. The
 * label rereads the count on each step, so the preference is all that the two sides share.
 */
#include "game/menus/watch_ad_manager.h"

#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/text.h"
#include "game/core/coins.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/host/adss.h"

namespace trawler {

bool WatchAdManager::receive(std::string_view op, const engine::Value& v) {
  static const engine::Operations<WatchAdManager> ops{{"WatchAdToUnlock", &WatchAdManager::WatchAdToUnlock}};
  return ops.call(*this, op, v);
}

void WatchAdManager::onCreate() {
  engine::PreferenceStore& prefs = *world().services().prefs;
  if (!prefs.hasKey(keys::videoCount)) prefs.setInt(keys::videoCount, 0);
}

void WatchAdManager::onStep() {
  if (engine::Text* label = _text.get()) {
    // Wide, so a stored count the game did not write cannot overflow the subtraction.
    const std::int64_t left =
        std::int64_t{kVideosNeeded} - world().services().prefs->getInt(keys::videoCount);
    label->text = "观看 " + std::to_string(left) + " 次视频解锁奖励";
  }
}

void WatchAdManager::WatchAdToUnlock() {
  ADSS* ads = ADSS::Ins(world());
  if (!ads) return;
  // Set before the ad is requested, so the reward is in place however soon the video ends.
  ads->rewardCallback = [w = &world()] { HandleShowResult(*w); };
  ads->ShowRewardVideoAd();
}

void WatchAdManager::HandleShowResult(engine::World& w) {
  engine::log("The ad was successfully shown.");
  CheckForVideoCount(w);
}

void WatchAdManager::CheckForVideoCount(engine::World& w) {
  engine::PreferenceStore& prefs = *w.services().prefs;
  const int count = saturatingAdd(prefs.getInt(keys::videoCount), 1);
  prefs.setInt(keys::videoCount, count);
  // A stored 4 becomes 5 and unlocks. Higher counts pass too, so if no game manager was there at
  // 5, the next video tries the unlock again.
  if (count >= kVideosNeeded)
    if (GameManager* g = GameManager::Instance(w))
      g->SetCurrentValueToDB(kUnlockedBoat, GAME_STATE::PLAYER_SELECTION);
}

}  // namespace trawler
