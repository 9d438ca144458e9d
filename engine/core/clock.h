#pragma once
// The game clock (scaled by the time scale) and the UI's unscaled clock, driven by the frame loop.
#include <cstdint>

namespace engine {

class Clock {
 public:
  // Game time; inside a physics step, the time of that step.
  float time() const { return static_cast<float>(inStep_ ? fixedTime_ : time_); }
  double preciseTime() const { return inStep_ ? fixedTime_ : time_; }
  // Frame time scaled; inside a physics step, the step length.
  float deltaTime() const { return inStep_ ? fixedDelta_ : delta_; }
  float unscaledTime() const { return static_cast<float>(unscaledTime_); }
  double preciseUnscaledTime() const { return unscaledTime_; }
  float unscaledDeltaTime() const { return unscaledDelta_; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s < 0.0f ? 0.0f : s; }
  float fixedDeltaTime() const { return fixedDelta_; }
  void setFixedDeltaTime(float s) { fixedDelta_ = s > 0.0f ? s : fixedDelta_; }
  std::uint64_t frameCount() const { return frame_; }
  bool inStep() const { return inStep_; }
  // Caps the physics steps of one frame so that a slow frame slows the game instead of spiralling.
  int maxStepsPerFrame() const { return maxSteps_; }
  void setMaxStepsPerFrame(int n) { maxSteps_ = n > 0 ? n : 1; }

  // Driven by the frame loop.
  void beginFrame(float unscaledDelta);
  bool beginStep();
  void endStep() { inStep_ = false; }

 private:
  double time_ = 0.0;
  double fixedTime_ = 0.0;
  double unscaledTime_ = 0.0;
  float delta_ = 0.0f;
  float unscaledDelta_ = 0.0f;
  float timeScale_ = 1.0f;
  float fixedDelta_ = 0.02f;
  int maxSteps_ = 10;
  int stepsThisFrame_ = 0;
  bool inStep_ = false;
  std::uint64_t frame_ = 0;
};

}  // namespace engine
