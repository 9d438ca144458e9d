#pragma once
// The boat tells that it has come to rest inside the finish; what that means (a win, or nothing yet) is the
// level's rule, so the boat depends on nothing of the level's.
namespace trawler {

class FinishJudge {
 public:
  virtual ~FinishJudge() = default;
  // True when this stop ended the level as won.
  virtual bool boatStoppedInFinish() = 0;
};

}  // namespace trawler
