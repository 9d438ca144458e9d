#pragma once
// A traffic boat's lookout: while the player's boat lies in its way — ahead of the bow, within `range` and
// close enough to either side to be hit — the boat's path mover holds, and it goes on once the way is clear.
// So a boat crossing the lanes never runs down a boat at anchor; a player who sails into it still crashes.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace trawler {

class TweenedMover;

class TrafficLookout : public engine::ComponentOf<TrafficLookout> {
 public:
  float range = 14.0f;  // ahead of the bow's centre, in units
  float beam = 3.4f;    // this boat's width
  bool holding() const { return holding_; }

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  bool inTheWay() const;

  engine::Ref<TweenedMover> mover_;
  bool holding_ = false;
};

}  // namespace trawler
