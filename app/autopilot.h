#pragma once
// Plays the running level as a person would, only through the player's inputs: the throttle, a finger on the
// steering wheel and taps on the HUD buttons. It goes to the nearest fishing spot not yet taken, keeping clear of
// obstacles, lets the anchor stop the boat, taps collect, waits for the release, and repeats until the quota is on
// board; then it drives into "EndStation", drops the anchor and stops there.
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace trawler::app {

class Autopilot : public engine::ComponentOf<Autopilot> {
 public:
  // Finger ids of its own, so a person's touches and the autopilot's never mix.
  static constexpr int kWheelFinger = 7;
  static constexpr int kTapFinger = 8;

  bool on = true;
  std::string state() const { return state_; }

 protected:
  void onFrame() override;
  void onDisable() override;

 private:
  enum class Phase { Idle, Cruise, Anchored, Hauling, Docking, Done };
  void reset();
  // Steers toward the target; `stopShort` keeps the bow that far from it (waiting outside a spot).
  void steerTo(const glm::vec3& target, float cruiseSpeed, float stopShort = 0.0f);
  float clearHeading(const glm::vec3& from, float wanted, float lookAhead);
  void holdWheel(float wantedAngle);
  void releaseWheel();
  void throttle(float value);
  bool tap(const char* name);
  engine::SceneObject* nearestSpot(const glm::vec3& from) const;

  Phase phase_ = Phase::Idle;
  std::string state_ = "idle";
  bool fingerDown_ = false;
  float fingerAngle_ = 0.0f;  // degrees, 0 at the top of the wheel, clockwise positive
  int tapCooldown_ = 0;
  int framesInPhase_ = 0;
  float avoidHeading_ = 0.0f;
  int avoidFrames_ = 0;
  const void* level_ = nullptr;  // the level manager of the level being played
  double lastHaul_ = -1.0e9;     // game time of the last tap on collect
};

}  // namespace trawler::app
