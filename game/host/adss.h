#pragma once
// The ad bridge: every advert the game asks for becomes a call of the host application, and the host's
// "RVCallBack" on the object "ADSS" runs the reward of the last rewarded video asked for.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/published.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace trawler {

class ADSS : public engine::ComponentOf<ADSS> {
 public:
  // The host calls back on the object of this name: it must not follow a rename of the class.
  static constexpr std::string_view kHostName = "ADSS";
  // The reward callback slot: every caller that asks for a rewarded video stores its reward here just
  // before asking. The last one stored wins; running it does not empty the slot.
  std::function<void()> rewardCallback;

  // The bridge of the process: the ADSS among the loaded objects, or a new persistent object "ADSS" with one.
  static ADSS* Ins(engine::World& w);

  // Calls the host method `ADName` with no arguments; every failure is ignored.
  void ShowAD(const std::string& ADName);
  void ShowCustomAd();       // "ShowAD_YS"
  void ShowAD_JL();          // "ShowAD_JL", the rewarded video
  void ShowRewardVideoAd();  // the same as ShowAD_JL
  void ShowJLVideo();        // "ShowJLVideo"
  void StartGame();          // "StartGame"
  void ShowAD_Panel();       // "ShowAD_Panel"
  void GameExit();           // "GameExit"
  void CleanPackageData();   // "CleanPackageData"
  // From the host: the video was watched. Runs the stored reward, if any.
  void RVCallBack();

  bool receive(std::string_view operation, const engine::Value& argument) override;

 private:
  static engine::Ref<ADSS>& instance(engine::World& w) { return engine::published<ADSS>(w); }
};

}  // namespace trawler
