#pragma once
// Plays the running level as a person would, only through the player's inputs: the throttle axis "Vertical"
// from a source of its own, a finger of its own on the steering wheel, and taps on the HUD buttons. It sails
// for the nearest fishing spot not yet taken, keeping clear of obstacles, lets the anchor stop the boat, taps
// collect, waits outside the next spot until the release is over, and repeats until the quota is on board;
// then it brings the boat into "EndStation", stops there and drops the anchor.
//
// It reads what a player sees: where the boat, spots, obstacles and finish are, how the boat moves, the catch
// and the quota, the collect button; and the boat's published handling figures, as a player knows their boat.
//
// The boat turns only with speed (the turning torque grows with the square of the forward speed) and slides
// sideways in a turn, so steering by the bearing runs it onto rocks. The pilot looks ahead instead: ten times
// a second it tries about a hundred manoeuvres of 3.2 s on a model of the boat and takes the first step of
// the best. Beyond that it judges by a table of how far the goal is from every place and heading around the
// obstacles, sailing ahead or astern on the arcs the boat turns at speed.
#include <memory>
#include <string>

#include "engine/core/component.h"

namespace trawler::app {

namespace pilot {
struct Mind;
}

class Autopilot : public engine::ComponentOf<Autopilot> {
 public:
  // Finger ids of its own, so a person's touches and the autopilot's never mix. Two for the wheel: one takes
  // a new grip while the other lets go.
  static constexpr int kWheelFingerA = 7;
  static constexpr int kWheelFingerB = 9;
  static constexpr int kTapFinger = 8;

  Autopilot();
  Autopilot(const Autopilot& other);  // a copy starts with a fresh mind
  ~Autopilot() override;

  bool on = true;
  // What it is doing: "idle", "to a spot", "waiting for the release", "hauling", "to the finish", "docking",
  // "out of spots", "no finish" or "done".
  std::string state() const { return state_; }

 protected:
  void onFrame() override;
  void onDisable() override;

 private:
  void letGo();

  std::unique_ptr<pilot::Mind> mind_;
  std::string state_ = "idle";
};

}  // namespace trawler::app
