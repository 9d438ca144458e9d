#pragma once
// What a player sees at the level's moments, read from the published state of the level's components and
// never fed back into them: the clock turns red in the last 30 seconds and pulses in the last 10, a ring
// fills over the haul's six seconds where the collect button was, a catch or a netted shark flies into the
// catch counter (a shark with a splash astern), the boat's speed, the failed panel's
// reason (a crash or the time running out), and a splash with a camera shake where the boat crashed.
// Its randomness is its own generator, so the game's draws (catches, sharks) stay as they are.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
class Text;
class SceneObject;
}  // namespace engine

namespace trawler {

class LevelFeedback : public engine::ComponentOf<LevelFeedback> {
 public:
  static constexpr float kWarnSeconds = 30.0f;   // the clock turns red
  static constexpr float kPulseSeconds = 10.0f;  // and pulses
  static constexpr float kHaulSeconds = 6.0f;    // the ring fills over the haul
  static constexpr float kShakeSeconds = 0.6f;

  engine::Ref<engine::Text> clock;
  engine::Ref<engine::Image> haulRing;  // on its track, which it shows and hides
  engine::Ref<engine::Text> speed;
  engine::Ref<engine::Text> counter;         // the catch against the quota
  engine::Ref<engine::SceneObject> message;  // where a catch is announced
  engine::Ref<engine::SceneObject> failedPanel;
  engine::Ref<engine::Text> failedReason;
  glm::vec4 clockColour{1.0f};

  static const char* crashReason() { return "撞上障碍物，渔船沉没了"; }
  static const char* timeReason() { return "时间到了，没能按时返航"; }

 protected:
  void onFrame() override;
  void onLateFrame() override;

 private:
  void showClock();
  void showHaul(float dt);
  void showSpeed();
  void showFailure();
  void showCatches();
  void fly(const std::string& text, const glm::vec4& colour);
  void splash(const glm::vec3& at, const char* name);

  std::mt19937 random_{20240611u};
  float haulTime_ = -1.0f;
  bool crashSeen_ = false;
  int fishSeen_ = 0;
  int sharksSeen_ = 0;
  float counterPulse_ = 0.0f;
  float shakeLeft_ = 0.0f;
  glm::vec3 shakeOffset_{0.0f};
  engine::Ref<engine::SceneObject> shaken_;
};

// A line that flies from where a catch is announced into the HUD's counter and fades there.
class HudFlyer : public engine::ComponentOf<HudFlyer> {
 public:
  static constexpr float kFlight = 1.1f;
  glm::vec2 from{0.0f};  // offset from the counter, in canvas units; it flies to the counter
  float age = 0.0f;

 protected:
  void onFrame() override;
};

// The splash: white drops thrown up and out from where it began, falling back, fading; and a ring of foam
// spreading on the water. It removes itself when spent.
class SplashEffect : public engine::ComponentOf<SplashEffect> {
 public:
  static constexpr float kLife = 1.6f;
  std::vector<glm::vec3> velocities;  // one per child drop
  float age = 0.0f;

 protected:
  void onFrame() override;
};

}  // namespace trawler
