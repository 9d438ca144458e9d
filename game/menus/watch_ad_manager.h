#pragma once
// The watch-videos button of the boat selection: five rewarded videos, counted across sessions under
// "videoCount", unlock boat 1. The label shows how many are still needed.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

namespace trawler {

class WatchAdManager : public engine::ComponentOf<WatchAdManager> {
 public:
  static constexpr int kVideosNeeded = 5;
  static constexpr int kUnlockedBoat = 1;

  engine::Ref<engine::Text> _text;

  // The button: stores this counter's reward in the ad bridge's slot, then asks for a rewarded video.
  void WatchAdToUnlock();
  // The reward. It needs nothing of this component, so a video that ends after the screen has gone
  // still counts.
  static void HandleShowResult(engine::World& w);
  static void CheckForVideoCount(engine::World& w);

  bool receive(std::string_view op, const engine::Value& v) override;

 protected:
  void onCreate() override;
  void onStep() override;
};

}  // namespace trawler
