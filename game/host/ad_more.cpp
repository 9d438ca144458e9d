/*
 * Sets up the feature overlay, keeps its wallet and routes named operations to it. On start it
 * drops duplicates, finds its panels by child name, then initialises sign-in, wheel and stamina in
 * that order before starting the refill timer and wiring the coin buttons. Afterwards each frame
 * runs the action in `a`, if one is set. The wallet lives in the preference store under "Coin";
 * the text display is only a view of it, refreshed by coinTxtUpdate.
 */
#include "game/host/ad_more.h"

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/world.h"
#include "engine/platform/device_clock.h"
#include "engine/prefs/preference_store.h"
#include "game/core/coins.h"
#include "game/core/pref_keys.h"
#include "game/host/feature_lookup.h"

namespace trawler {

namespace {
// Session data, so the flag belongs to the world and outlives any one overlay object; onceGame
// returns it by reference so that signSceneInit can clear it.
struct SignInSession {
  bool onceGame = true;
};
}  // namespace

bool& AdMore::onceGame(engine::World& w) {
  return w.session<SignInSession>().onceGame;
}

void AdMore::onStart() {
  // One overlay a run. One built while another lives goes at once, so the first keeps all it holds: a wheel
  // prize waiting to be claimed, the panels the player left open, a running spin.
  std::vector<AdMore*> all = world().findComponents<AdMore>();
  if (!all.empty() && all.front() != this) {
    world().destroy(object());
    return;
  }

  // Comes before the preference check, so the overlay survives scene loads even when its features
  // stay off.
  world().keepAcrossLoads(object());
  if (!prefs()) {
    engine::log("AdMore: no preference store; the sign-in, wheel and stamina stay off");
    return;
  }

  签到 = feature::childPath(&object(), {"签到"});
  if (!签到) {
    missing("签到");
    return;
  }
  抽奖 = feature::childPath(&object(), {"抽奖"});
  if (!抽奖) {
    missing("抽奖");
    return;
  }
  // Stops at the first failure: a missing sign-in child also leaves the wheel, stamina, refill
  // timer and coin buttons without set-up.
  if (!signSceneInit() || !raffleInit() || !tiliInit()) return;

  // The routine waits 120 seconds before its first addTiLi, hence the direct call after it.
  startRoutine(refillTimer(), "addTiLi");
  addTiLi();
  coinTxtUpdate(0);
  wireCoinIncentives();
}

void AdMore::onFrame() {
  if (!a) return;
  // A copy: the spin step clears `a` when the disc stops.
  std::function<void()> action = a;
  action();
}

engine::Routine AdMore::refillTimer() {
  while (true) {
    co_await engine::seconds(kRefillTimerSeconds);
    addTiLi();
  }
}

void AdMore::coinTxtUpdate(int coin) {
  // With no store, 0 stays 0 and is shown as such. A nonzero `coin` is displayed but not saved.
  if (coin == 0)
    if (engine::PreferenceStore* store = prefs()) coin = store->getInt(keys::Coin);
  if (engine::Text* t = 金币Txt.get()) t->text = std::to_string(coin);
}

void AdMore::isShow(bool show) {
  if (engine::SceneObject* first = feature::childAt(&object(), 0)) first->setActive(show);
}

// Stores the new balance before emitting, so a listener that reads "Coin" sees the same figure as
// the event. Without a store nothing is paid or reported.
void AdMore::addCoin(const char* source, std::int64_t amount) {
  engine::PreferenceStore* store = prefs();
  if (!store) return;
  const std::int64_t balance = saturatingAdd(store->getInt(keys::Coin), amount);
  store->setInt(keys::Coin, balance);
  world().gameEvents().emit(
      {"reward", {{"source", std::string(source)}, {"coins", amount}, {"balance", balance}}});
}

bool AdMore::wireCoinIncentives() {
  // The listeners hold a Ref and test it on each click, because a button may outlive the overlay.
  engine::Ref<AdMore> self(this);
  bool complete = true;
  for (engine::SceneObject* o : {feature::childPath(&object(), {"主页", "金币", "金币激励"}),
                                 feature::childPath(&object(), {"金币不足", "金币激励"})}) {
    if (engine::Button* b = feature::buttonOf(o)) {
      b->onClick.addListener([self] {
        if (self) self->CoinIncentive();
      });
    } else {
      complete = false;
    }
  }
  // Both buttons are tried even if the first is absent; `missing` logs and supplies the false
  // result.
  return complete || missing("金币激励");
}

engine::PreferenceStore* AdMore::prefs() const {
  return world().services().prefs;
}

const engine::DeviceClock& AdMore::deviceClock() const {
  // The real clock when a run has none of its own.
  static const engine::DeviceClock real;
  // Looked up on every call, so a clock supplied by the run takes precedence over the static
  // fallback.
  const engine::DeviceClock* c = world().services().deviceClock;
  return c ? *c : real;
}

bool AdMore::missing(std::string_view what) const {
  engine::log("AdMore '" + object().name() + "': no scene object '" + std::string(what) +
              "' where the overlay expects it; the rest of its set-up is skipped");
  return false;
}

bool AdMore::receive(std::string_view operation, const engine::Value& argument) {
  // Built once, on the first call. judgeHaveTiLi needs a lambda to drop its bool result, and names
  // not in the table fall through to Component::receive.
  static const engine::Operations<AdMore> ops{
      {"isShow", &AdMore::isShow},
      {"coinTxtUpdate", &AdMore::coinTxtUpdate},
      {"InveteFun", &AdMore::InveteFun},
      {"addTiLi", &AdMore::addTiLi},
      {"judgeHaveTiLi", [](AdMore& self, const engine::Value&) { self.judgeHaveTiLi(); }},
      {"Spin", &AdMore::Spin},
      {"Claim", &AdMore::Claim},
  };
  return ops.call(*this, operation, argument) || Component::receive(operation, argument);
}

}  // namespace trawler
