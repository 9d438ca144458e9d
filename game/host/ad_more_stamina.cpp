// Stamina: one point per two minutes of wall-clock time up to 10, topped up by the free "video" button (+5)
// or bought with the feature wallet (+1 for 10 coins); and the coin-incentive buttons (+10 coins).
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/device_clock.h"
#include "engine/prefs/preference_store.h"
#include "game/core/coins.h"
#include "game/core/my_helper.h"
#include "game/core/pref_keys.h"
#include "game/host/ad_more.h"
#include "game/host/feature_lookup.h"

namespace trawler {
namespace {

constexpr int kIncentiveTiLi = 5;
constexpr int kCoinsPerTiLi = 10;
constexpr int kIncentiveCoins = 10;

// A signed 64-bit decimal integer and nothing else, as the refill writes it.
std::optional<std::int64_t> parseMilliseconds(std::string_view text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  // The whole text must be consumed: "120000" parses, while "12a" stops at the 'a' and gives
  // nothing. An empty text, a leading space or '+', and a number too large for 64 bits are refused
  // as well.
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace

bool AdMore::tiliInit() {
  engine::PreferenceStore* store = prefs();
  if (!store) return false;
  engine::Ref<AdMore> self(this);
  engine::Button* incentive = feature::buttonOf(feature::childPath(&object(), {"主页", "体力", "体力激励"}));
  if (!incentive) return missing("主页/体力/体力激励");
  incentive->onClick.addListener([self] {
    if (self) self->StaminaIncentive();
  });

  // The marker makes the seeding happen once, so a player who has spent down to 0 keeps 0 at the
  // next start. It runs before the panel lookups below, so a missing panel does not leave stamina
  // unseeded.
  if (store->getInt(keys::TiLiFirst) == 0) {
    store->setInt(keys::TiLiFirst, 1);
    store->setInt(keys::TiLi, defaultTiLi);
  }

  体力 = feature::childPath(&object(), {"体力"});
  if (!体力) return missing("体力");
  engine::SceneObject* box = feature::childAt(体力.get(), 0);
  engine::Button* home = feature::buttonOf(feature::childAt(feature::childAt(box, 0), 0));
  if (!home) return missing("体力: the home button (first child of its first child's first child)");
  home->onClick.addListener([self] {
    if (self) self->world().loadScene("Home");
  });
  engine::Button* video = feature::buttonOf(feature::childPath(box, {"视频体力"}));
  engine::Button* buy = feature::buttonOf(feature::childPath(box, {"金币体力"}));
  if (!video || !buy) return missing("体力: 视频体力, 金币体力");
  video->onClick.addListener([self] {
    if (self) self->StaminaIncentive();
  });
  buy->onClick.addListener([self] {
    if (self) self->StaminaPurchase();
  });
  return true;
}

void AdMore::StaminaIncentive() {
  engine::PreferenceStore* store = prefs();
  if (!store) return;
  // No upper limit: the cap binds the refill only.
  store->setInt(keys::TiLi, saturatingAdd(store->getInt(keys::TiLi), kIncentiveTiLi));
  showTiLi();
}

void AdMore::StaminaPurchase() {
  engine::PreferenceStore* store = prefs();
  if (!store) return;
  const std::int32_t coin = store->getInt(keys::Coin);
  // Widened to 64 bits so that a very negative stored balance cannot overflow the subtraction. A
  // balance of 10 gives 0 and buys; 9 gives -1 and opens the shortage panel with nothing changed.
  if (std::int64_t{coin} - kCoinsPerTiLi < 0) {
    if (engine::SceneObject* shortage = feature::childPath(&object(), {"金币不足"}))
      shortage->setActive(true);
    return;
  }
  // Stored before it is shown: a balance of exactly 10 leaves 0, and coinTxtUpdate takes 0 as a
  // request to read the stored "Coin", which must already hold the new value.
  store->setInt(keys::Coin, coin - kCoinsPerTiLi);
  coinTxtUpdate(coin - kCoinsPerTiLi);
  store->setInt(keys::TiLi, saturatingAdd(store->getInt(keys::TiLi), 1));
  showTiLi();
  if (体力)
    if (engine::Transform* notice = MyHelper::FindChild(&体力->transform(), "获得体力"))
      notice->object().setActive(true);
}

void AdMore::CoinIncentive() {
  engine::PreferenceStore* store = prefs();
  if (!store) return;
  const std::int32_t coin = saturatingAdd(store->getInt(keys::Coin), kIncentiveCoins);
  store->setInt(keys::Coin, coin);
  coinTxtUpdate(coin);
}

// Credits whole periods elapsed since "beforeTime", so time spent with the game closed counts too.
// With 300,000 ms elapsed and 5 points stored, g is 2, the count becomes 7 and "beforeTime" moves
// to now; the remaining 60,000 ms are not carried over.
void AdMore::addTiLi() {
  engine::PreferenceStore* store = prefs();
  if (!store) return;
  const std::int64_t now = deviceClock().nowMs();

  std::int64_t before = now;
  bool repair = false;
  // An absent key reads as "0", which parses, so it takes this branch and not the repair; elapsed
  // is then the full value of now.
  if (std::optional<std::int64_t> stored = parseMilliseconds(store->getString(keys::beforeTime, "0"))) {
    before = *stored;
  } else {
    // A damaged save: the period starts at this refill and nothing is credited for the lost moment.
    engine::log(
        "stamina: the stored \"beforeTime\" is not a decimal count of milliseconds; it is reset to now");
    repair = true;
  }

  // A clock set back before "beforeTime" gives a negative count, which credits nothing.
  std::int64_t elapsed = 0;
  // The builtin returns true when the difference does not fit in 64 bits, which an extreme stored
  // value can cause. The result is then pinned to the limit on the side of the true sign.
  if (__builtin_sub_overflow(now, before, &elapsed))
    elapsed =
        now > before ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
  // Division truncates toward zero: 119,999 ms gives 0 points and 120,000 gives 1.
  const std::int64_t g = elapsed / kRefillPeriodMs;
  engine::log("增加的体力" + std::to_string(g));

  const std::int32_t tili = store->getInt(keys::TiLi);
  // When nothing is credited "beforeTime" stays as it was, so a part period keeps growing across
  // calls: a call after 90 s adds nothing, and one 30 s later adds a point.
  if (g >= 1 && tili <= kRefillCap - 1) {
    // The sum is capped in 64 bits before the cast, because g can exceed the 32-bit range after a
    // long gap. For example, 8 points plus 5 periods is 13, stored as 10.
    store->setInt(keys::TiLi,
                  static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{tili} + g, kRefillCap)));
    store->setString(keys::beforeTime, std::to_string(now));
  } else if (repair) {
    store->setString(keys::beforeTime, std::to_string(now));
  }
  showTiLi();
}

// Checks and spends in one step: true means a point has already been taken, so the caller must not
// subtract another. With none left it opens the stamina panel and stores nothing. The stamina text
// is not refreshed here.
bool AdMore::judgeHaveTiLi() {
  engine::PreferenceStore* store = prefs();
  if (!store) return false;
  const std::int32_t tili = store->getInt(keys::TiLi);
  if (tili < 1) {
    if (体力) 体力->setActive(true);
    return false;
  }
  store->setInt(keys::TiLi, tili - 1);
  engine::log("当前体力" + std::to_string(tili - 1));
  return true;
}

void AdMore::showTiLi() {
  engine::PreferenceStore* store = prefs();
  if (engine::Text* t = 体力Txt.get()) t->text = std::to_string(store ? store->getInt(keys::TiLi) : 0);
}

}  // namespace trawler
