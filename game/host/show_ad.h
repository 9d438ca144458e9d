#pragma once
// An ad trigger, placed on screens: asks for adverts each time its object is enabled (the four switches
// are set per placement), offers button actions, and at creation starts the region and work-time lookups.
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace trawler {

class ShowAD : public engine::ComponentOf<ShowAD> {
 public:
  bool isEnableShow = false;  // custom-ad request when enabled
  bool isAddTodesk = false;   // add-to-home-screen action when enabled
  bool isJLShow = false;      // video request when enabled
  bool isDiffrentAD = false;  // the alternating request when enabled
  // The alternation counter, shared by every trigger of the run (a value of its session): 0 or 1 after its
  // first use.
  static std::int32_t& ADtpeyNum(engine::World& w);
  engine::Ref<engine::SceneObject> playGo;  // declared by the scenes; no operation uses it

  // Button actions.
  void ShowYS();
  void ShowCustomAd();
  void ShowStartGameAd();
  // Stores the "Total_Cash" reward in the bridge's slot, then asks for a rewarded video.
  void Show_JL();
  void AddToDesk();
  void 首页();  // loads the scene "Home"
  void CleanPackageData();
  // "ShowAD_YS" when the counter is even, "ShowJLVideo" when it is odd; then the counter flips.
  void ShowDiffrentTypeAD();

  // The reward of Show_JL: "Total_Cash" + 500 in the world's store. It outlives nothing: the slot it goes to
  // is the ad bridge's, in the same world.
  static std::function<void()> TotalCashReward(engine::World& w);

  bool receive(std::string_view operation, const engine::Value& argument) override;

 protected:
  void onCreate() override;
  void onEnable() override;
};

}  // namespace trawler
