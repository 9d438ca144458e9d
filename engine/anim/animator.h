#pragma once
// A component that runs a state machine of clips on its object, steered by named parameters (bool, float,
// int, trigger). The animation service advances it once per frame on game time while it is enabled; a
// disabled animator holds its pose and its state, and carries on from there when enabled again.
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/pose_mixer.h"
#include "engine/core/block_pool.h"
#include "engine/core/scene_object.h"

namespace engine {

class AnimationSystem;

class Animator : public ComponentOf<Animator> {
 public:
  Animator();
  // A copy shares the controller and carries the parameter values; it starts in the entry state.
  Animator(const Animator& o);
  ~Animator() override;

  // Takes a state machine: parameters at their defaults, the entry state from its start. The first form
  // checks it and throws std::invalid_argument naming the fault; the second shares one already checked.
  void setController(const AnimatorController& controller);
  void setController(std::shared_ptr<const CompiledController> controller);
  bool hasController() const { return controller_ != nullptr; }

  // Parameters. Setting one that does not exist, or as the wrong type, is logged (once per name) and
  // ignored; reading one gives false / 0.
  bool hasParameter(std::string_view name) const;
  void setBool(std::string_view name, bool value);
  // A parameter found by name once and then set by its place, for a component that sets it every frame; it is
  // looked up again (and a fault logged as above) once the animator or its controller is not the one it was
  // found in.
  struct ParameterSlot {
    std::uint64_t stamp = 0;
    int index = -1;
  };
  void setBool(ParameterSlot& slot, std::string_view name, bool value) {
    // Inline while the slot holds: a crowd's members set theirs every frame, mostly to the value it has.
    if (slot.stamp == stamp_ && slot.index >= 0) {
      store(slot.index, value);
      return;
    }
    findAndSetBool(slot, name, value);
  }
  bool getBool(std::string_view name) const;
  void setFloat(std::string_view name, float value);
  float getFloat(std::string_view name) const;
  void setInteger(std::string_view name, int value);
  int getInteger(std::string_view name) const;
  // A trigger stays set until a transition that tests it fires, or until reset.
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);

  // The state playing ("" without a controller) and, during a cross-fade, the one fading in.
  std::string_view currentState() const;
  std::string_view nextState() const;
  bool inTransition() const { return next_ >= 0; }
  // Seconds the current state has played (scaled by its speed).
  float stateTime() const { return time_; }
  void setSpeed(float speed) { speed_ = speed; }
  float speed() const { return speed_; }

  // One step of game time: advance, take a transition whose conditions hold, then pose the object.
  // Does nothing unless the animator is enabled on an active object.
  void update(float dt);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class AnimationSystem;
  int parameterFor(std::string_view name, ParameterType type, bool reportMissing) const;
  bool holds(const CompiledController::Transition& t) const;
  // The transition to take now, or null; `timed` is set when a transition it looked at waits on an exit time.
  const CompiledController::Transition* transitionToTake(bool& timed) const;
  void fire(const CompiledController::Transition& t);
  void findAndSetBool(ParameterSlot& slot, std::string_view name, bool value);
  // Every parameter write goes through here, so that a change of any value is counted.
  void store(int index, float value) {
    float& v = values_[static_cast<std::size_t>(index)];
    if (std::bit_cast<std::uint32_t>(v) == std::bit_cast<std::uint32_t>(value)) return;
    v = value;
    ++revision_;
  }
  float sampleTime(int state, float time) const;
  void report(std::string_view name, const std::string& message) const;

  std::shared_ptr<const CompiledController> controller_;
  // Unique in the process to this animator with its current controller: what a ParameterSlot was found in.
  std::uint64_t stamp_;
  pool::PooledVector<float> values_;  // a few floats: a pool block is half a heap block
  float speed_ = 1.0f;

  int current_ = -1;
  int next_ = -1;
  float time_ = 0.0f;
  float nextTime_ = 0.0f;
  float fadeElapsed_ = 0.0f;
  float fadeDuration_ = 0.0f;
  // The parameter values' changes, counted; and the state and count at which no transition held and none
  // waited on an exit time. Until one of the two moves on, none can hold, so the frame skips the search.
  std::uint64_t revision_ = 0;
  std::uint64_t quietRevision_ = 0;
  int quietState_ = -1;
  PoseMixer mixer_;
  // Names already reported; made on the first report, which most animators never give.
  mutable std::unique_ptr<std::vector<std::string>> reported_;
  AnimationSystem* system_ = nullptr;
};

}  // namespace engine
