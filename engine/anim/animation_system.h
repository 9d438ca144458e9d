#pragma once
// The animation service (World::services().animation) and the frame's "animation and particles" stage
// (World::stages().animation): once per frame, on game time, it advances every enabled animator, then every
// clip player, then every particle system, each list in the order the components were enabled. A paused
// game (time scale 0) therefore freezes poses and particles. Components join on enable and leave on
// disable; with no service they do nothing.
#include <cstddef>
#include <vector>

#include "engine/anim/pose_mixer.h"
#include "engine/core/services.h"

namespace engine {

class Animator;
class ClipPlayer;
class ParticleSystem;

class AnimationSystem : public FrameStage {
 public:
  AnimationSystem() = default;
  ~AnimationSystem() override;
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  void runStage(float gameDelta, float unscaledDelta) override;
  void advance(float gameDelta);

  std::size_t animatorCount() const { return animators_.size(); }
  std::size_t clipPlayerCount() const { return clipPlayers_.size(); }
  std::size_t particleSystemCount() const { return particles_.size(); }

  // Where nothing is drawn (a headless run), the objects that only drawing could see: animators and clip
  // players leave the parts made only of such objects unposed. Their state machines, clocks and every other
  // part run as ever. Empty (the default): everything is posed.
  void setUnseenTest(UnseenTest test) { unseen_ = std::move(test); }
  const UnseenTest* unseenTest() const { return unseen_ ? &unseen_ : nullptr; }

 private:
  friend class Animator;
  friend class ClipPlayer;
  friend class ParticleSystem;
  void attach(Animator& a);
  void detach(Animator& a);
  void attach(ClipPlayer& p);
  void detach(ClipPlayer& p);
  void attach(ParticleSystem& p);
  void detach(ParticleSystem& p);
  template <class T>
  void join(std::vector<T*>& list, T& c);
  template <class T>
  void leave(std::vector<T*>& list, T& c);

  std::vector<Animator*> animators_;
  std::vector<ClipPlayer*> clipPlayers_;
  std::vector<ParticleSystem*> particles_;
  UnseenTest unseen_;
};

}  // namespace engine
