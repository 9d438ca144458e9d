#pragma once
// The level's two rules: the fish quota and the countdown. Activates the chosen boat, starts the follow camera,
// shows the clock and fails the level when it runs out. The win is tested by the boat at the finish.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"

namespace trawler {

class LevelManager : public engine::ComponentOf<LevelManager> {
 public:
  // The running level's manager; empty once its scene is gone.
  static inline engine::Ref<LevelManager> instance;

  std::vector<engine::Ref<engine::SceneObject>> Ships;  // one inactive boat per boat index
  engine::Ref<engine::Image> GreenBar;                  // optional quota bar
  int TargetFishCollection = 5;                         // kilograms needed before the finish counts
  int LevelTime = 150;                                  // seconds
  int start_time = 0;                                   // game time at creation, whole seconds
  int min = 0;                                          // remaining minutes, as last computed
  int sec = 0;                                          // remaining seconds within the minute
  int temp_time = 0;                                    // remaining seconds, as last computed

  // "时间 MM:SS", each part padded to at least two digits (100 minutes reads 100:00).
  static std::string ClockText(int minutes, int seconds);

 protected:
  void onCreate() override;
  void onFrame() override;
};

}  // namespace trawler
