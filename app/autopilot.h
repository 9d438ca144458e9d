#pragma once
// Plays the running level as a person would, only through the player's inputs: the throttle, a finger on the
// steering wheel and taps on the HUD buttons. It goes to the nearest fishing spot not yet taken, keeping clear of
// obstacles, lets the anchor stop the boat, taps collect, waits outside the next spot until the release is over,
// and repeats until the quota is on board; then it drives into "EndStation" and stops there.
//
// The boat turns only with speed (the turning torque grows with the square of the forward speed) and slides
// sideways in a turn, so steering by the bearing alone runs it onto rocks. The pilot looks ahead instead: a
// few times a second it tries a few hundred short manoeuvres on a model of its boat, built from the boat's
// published handling figures, and takes the first step of the best one. A distance map around the obstacles
// tells it which way is shorter beyond its look-ahead.
#include <memory>
#include <string>

#include "engine/core/component.h"

namespace trawler::app {

namespace pilot {
struct Mind;
}

class Autopilot : public engine::ComponentOf<Autopilot> {
 public:
  // Finger ids of its own, so a person's touches and the autopilot's never mix. Two for the wheel: one hand
  // takes a new grip while the other lets go, as a person turns a wheel hand over hand.
  static constexpr int kWheelFingerA = 7;
  static constexpr int kWheelFingerB = 9;
  static constexpr int kTapFinger = 8;

  Autopilot();
  Autopilot(const Autopilot& other);  // a copy starts with a fresh mind
  ~Autopilot() override;

  bool on = true;
  // What it is doing, in a word or two ("to a spot", "hauling", "docking", "done", ...).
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
