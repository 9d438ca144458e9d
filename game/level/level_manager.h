#pragma once
// The level's two rules: the fish quota and the countdown. Activates the chosen boat, starts the follow
// camera, shows the clock and fails the level when it runs out; judges the boat's stop at the finish.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/published.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "game/boat/finish_judge.h"

namespace trawler {

// How a level ended; the level's report names it (docs/scripting.md).
enum class LevelOutcome { Won, TimeOut, Crash };
const char* outcomeName(LevelOutcome outcome);

class LevelManager : public engine::ComponentOf<LevelManager>, public FinishJudge {
 public:
  // The running level's manager; empty once its scene is gone.
  static engine::Ref<LevelManager>& instance(engine::World& w) { return engine::published<LevelManager>(w); }

  std::vector<engine::Ref<engine::SceneObject>> Ships;  // one inactive boat per boat index
  engine::Ref<engine::Image> GreenBar;                  // optional quota bar
  int TargetFishCollection = 5;                         // kilograms needed before the finish counts
  int LevelTime = 150;                                  // seconds
  int start_time = 0;                                   // game time at creation, whole seconds
  int min = 0;                                          // remaining minutes, as last computed
  int sec = 0;                                          // remaining seconds within the minute
  int temp_time = 0;                                    // remaining seconds, as last computed
  // Set by the level's one result (time-out, crash or win) and never cleared: the result buttons clear the
  // game-over flag before the next scene takes over, and hooks later in that frame must not end it again.
  bool resultTaken = false;
  LevelOutcome outcome = LevelOutcome::TimeOut;  // the result taken, once resultTaken is set

  // "时间 MM:SS", each part padded to at least two digits (100 minutes reads 100:00).
  static std::string ClockText(int minutes, int seconds);

  // The boat rests in the finish: with the quota on board and the level still running, the level is won.
  bool boatStoppedInFinish() override;

 protected:
  void onCreate() override;
  void onFrame() override;
};

// Claims the running level's one result for the caller: false when the level already has one (the game-over
// flag is set, or the level manager has been ended, even if the flag was cleared since). Otherwise marks the
// level ended with that outcome, sets the game-over flag and returns true: the caller then runs its result.
bool claimLevelResult(engine::World& w, LevelOutcome outcome);

}  // namespace trawler
