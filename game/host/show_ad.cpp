/*
 * Turns screen events into requests to the ad bridge. Creation starts the lookups of the area
 * manager, enabling runs the actions chosen by the placement's flags, and buttons reach the same
 * methods by name through receive. The bridge is looked up afresh in each method, and a missing
 * one skips the request. Triggers share one alternation counter, kept in the world's session
 * instead of in the component.
 */
#include "game/host/show_ad.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "game/core/pref_keys.h"
#include "game/host/adss.h"
#include "game/host/area_ad_mgr.h"

namespace trawler {

namespace {
struct AlternationSession {
  std::int32_t ADtpeyNum = 0;
};
}  // namespace

std::int32_t& ShowAD::ADtpeyNum(engine::World& w) {
  return w.session<AlternationSession>().ADtpeyNum;
}

void ShowAD::onCreate() {
  // The manager's own flags make both run their work once per run, however many triggers there are.
  if (AreaAdMgr* mgr = AreaAdMgr::Ins(world())) {
    mgr->RequestAdress();
    mgr->RequestSpecialDay();
  }
}

// The flags are independent, so one enable can send several requests, in this order. The last two
// actions run even without a bridge, because they do not depend on the pointer fetched here.
void ShowAD::onEnable() {
  ADSS* bridge = ADSS::Ins(world());
  if (isEnableShow && bridge) bridge->ShowCustomAd();
  if (isAddTodesk) AddToDesk();
  if (isJLShow && bridge) bridge->ShowJLVideo();
  if (isDiffrentAD) ShowDiffrentTypeAD();
}

void ShowAD::ShowYS() {
  if (ADSS* bridge = ADSS::Ins(world())) bridge->ShowCustomAd();
}

void ShowAD::ShowCustomAd() {
  ShowYS();
}

void ShowAD::ShowStartGameAd() {
  if (ADSS* bridge = ADSS::Ins(world())) bridge->StartGame();
}

std::function<void()> ShowAD::TotalCashReward(engine::World& w) {
  // Captures the world and not the trigger, so the reward can still be paid after the trigger's
  // object is gone.
  return [world = &w] {
    engine::PreferenceStore* prefs = world->services().prefs;
    if (!prefs) {
      engine::log("Total_Cash reward lost: no preference store");
      return;
    }
    // Saturates rather than wrapping to a negative balance.
    std::int64_t cash = std::int64_t{prefs->getInt(keys::Total_Cash)} + 500;
    // With 2147483600 stored, the sum is 2147484100 and the store receives 2147483647.
    prefs->setInt(keys::Total_Cash, static_cast<std::int32_t>(std::min<std::int64_t>(
                                        cash, std::numeric_limits<std::int32_t>::max())));
  };
}

void ShowAD::Show_JL() {
  ADSS* bridge = ADSS::Ins(world());
  if (!bridge) return;
  // The slot is filled before the request, so a reward reported during the call already finds this
  // callback.
  bridge->rewardCallback = TotalCashReward(world());
  bridge->ShowAD_JL();
}

void ShowAD::AddToDesk() {
  engine::log("1");
}

void ShowAD::首页() {
  world().loadScene("Home");
}

void ShowAD::CleanPackageData() {
  if (ADSS* bridge = ADSS::Ins(world())) bridge->CleanPackageData();
}

void ShowAD::ShowDiffrentTypeAD() {
  ADSS* bridge = ADSS::Ins(world());
  if (bridge) {
    // Compared with 0 and not with 1, because a negative odd counter gives a remainder of -1.
    if (ADtpeyNum(world()) % 2 != 0)
      bridge->ShowJLVideo();
    else
      bridge->ShowCustomAd();
  }
  // Kept to 0 or 1 even if a caller left the counter negative.
  std::int32_t& counter = ADtpeyNum(world());
  // Flips even when no bridge took the request. 0 becomes 1 and 1 becomes 0; -4 gives -3,
  // remainder -1, then 1. The 64-bit sum keeps the largest counter from overflowing.
  counter = static_cast<std::int32_t>(((std::int64_t{counter} + 1) % 2 + 2) % 2);
}

bool ShowAD::receive(std::string_view operation, const engine::Value& argument) {
  static const engine::Operations<ShowAD> ops{
      {"ShowYS", &ShowAD::ShowYS},
      {"ShowCustomAd", &ShowAD::ShowCustomAd},
      {"ShowStartGameAd", &ShowAD::ShowStartGameAd},
      {"Show_JL", &ShowAD::Show_JL},
      {"AddToDesk", &ShowAD::AddToDesk},
      {"首页", &ShowAD::首页},
      {"CleanPackageData", &ShowAD::CleanPackageData},
      {"ShowDiffrentTypeAD", &ShowAD::ShowDiffrentTypeAD},
  };
  return ops.call(*this, operation, argument) || Component::receive(operation, argument);
}

}  // namespace trawler
