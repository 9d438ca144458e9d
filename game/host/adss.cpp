/*
 * Forwards named requests to the platform host and runs the stored reward action when RVCallBack
 * arrives. The request methods all end in ShowAD, which passes the name to the host bridge, and
 * receive lets the same methods be called by name.
 */
#include "game/host/adss.h"

#include "engine/core/operations.h"
#include "engine/core/world.h"
#include "engine/platform/host_bridge.h"
#include "game/core/my_helper.h"

namespace trawler {

// The stored reference is tested on each call, so a destroyed instance is replaced by another live
// one or a new object.
ADSS* ADSS::Ins(engine::World& w) {
  engine::Ref<ADSS>& ins = instance(w);
  if (!ins) ins = MyHelper::Create<ADSS>(w);
  return ins.get();
}

void ADSS::ShowAD(const std::string& ADName) {
  // No host (a desktop build without one) is one more failure to ignore.
  if (engine::HostBridge* host = world().services().host) host->call(ADName);
}

void ADSS::ShowCustomAd() {
  ShowAD("ShowAD_YS");
}
void ADSS::ShowAD_JL() {
  ShowAD("ShowAD_JL");
}
// The host sees the name "ShowAD_JL" here, the same as for a direct ShowAD_JL call.
void ADSS::ShowRewardVideoAd() {
  ShowAD_JL();
}
void ADSS::ShowJLVideo() {
  ShowAD("ShowJLVideo");
}
void ADSS::StartGame() {
  ShowAD("StartGame");
}
void ADSS::ShowAD_Panel() {
  ShowAD("ShowAD_Panel");
}
void ADSS::GameExit() {
  ShowAD("GameExit");
}
void ADSS::CleanPackageData() {
  ShowAD("CleanPackageData");
}

void ADSS::RVCallBack() {
  // The action stays in the slot after it runs, so a further call runs it again unless it has been
  // replaced.
  if (!rewardCallback) return;
  // A copy: the action may store a new one in the slot while it runs.
  std::function<void()> reward = rewardCallback;
  reward();
}

bool ADSS::receive(std::string_view operation, const engine::Value& argument) {
  static const engine::Operations<ADSS> ops{
      {"ShowAD", &ADSS::ShowAD},
      {"ShowCustomAd", &ADSS::ShowCustomAd},
      {"ShowAD_JL", &ADSS::ShowAD_JL},
      {"ShowRewardVideoAd", &ADSS::ShowRewardVideoAd},
      {"ShowJLVideo", &ADSS::ShowJLVideo},
      {"StartGame", &ADSS::StartGame},
      {"ShowAD_Panel", &ADSS::ShowAD_Panel},
      {"GameExit", &ADSS::GameExit},
      {"CleanPackageData", &ADSS::CleanPackageData},
      {"RVCallBack", &ADSS::RVCallBack},
  };
  // The base class gets the operation only when the table's call returns false.
  return ops.call(*this, operation, argument) || Component::receive(operation, argument);
}

}  // namespace trawler
