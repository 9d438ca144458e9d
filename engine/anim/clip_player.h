#pragma once
// A component that plays named clips on its object directly, without a state machine: play one at once,
// or cross-fade into it while the others fade out. Advanced by the animation service on game time while
// enabled; when no clip plays, the pose is left as it is.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/pose_mixer.h"
#include "engine/core/scene_object.h"

namespace engine {

class AnimationSystem;

class ClipPlayer : public ComponentOf<ClipPlayer> {
 public:
  ClipPlayer() = default;
  // A copy has the same clips and settings, with nothing playing.
  ClipPlayer(const ClipPlayer& o);
  ~ClipPlayer() override;

  // Adds a clip under its own name, or under `name`; a clip already under that name is replaced (and stops).
  // A null clip is ignored.
  void addClip(AnimationClipPtr clip);
  void addClip(AnimationClipPtr clip, std::string name);
  bool hasClip(std::string_view name) const;
  std::size_t clipCount() const { return slots_.size(); }

  // The clip play() and play-on-enable start; empty means the first one added.
  void setDefaultClip(std::string name) { defaultClip_ = std::move(name); }
  const std::string& defaultClip() const { return defaultClip_; }
  void setPlayOnEnable(bool on) { playOnEnable_ = on; }
  bool playOnEnable() const { return playOnEnable_; }
  // How clips whose own wrap is Default run past their end (default Loop).
  void setWrapMode(ClipWrap wrap) { wrap_ = wrap == ClipWrap::Default ? ClipWrap::Loop : wrap; }
  ClipWrap wrapMode() const { return wrap_; }
  void setSpeed(float speed) { speed_ = speed; }
  float speed() const { return speed_; }

  // Plays the clip at full weight and stops every other one. A clip already playing carries on from
  // where it is (it is not rewound); a stopped one starts from its beginning. False for an unknown name
  // (logged).
  bool play(std::string_view name);
  bool play();
  // Fades the clip in to full weight over `seconds` while every other playing clip fades out (and stops
  // at weight 0). `seconds` <= 0 is play().
  bool crossFade(std::string_view name, float seconds = 0.3f);
  void stop();
  void stop(std::string_view name);

  bool isPlaying(std::string_view name) const;
  bool isPlaying() const;
  float weight(std::string_view name) const;
  float time(std::string_view name) const;

  // One step of game time. Does nothing unless enabled on an active object.
  void update(float dt);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class AnimationSystem;
  struct Slot {
    std::string name;
    AnimationClipPtr clip;
    bool playing = false;
    float time = 0.0f;
    float weight = 0.0f;
    float target = 0.0f;
    float fadeRate = 0.0f;  // weight per second toward target; 0: not fading
  };
  Slot* find(std::string_view name);
  const Slot* find(std::string_view name) const;
  Slot* require(std::string_view name);
  ClipWrap wrapOf(const Slot& s) const;

  std::vector<Slot> slots_;
  std::string defaultClip_;
  bool playOnEnable_ = true;
  ClipWrap wrap_ = ClipWrap::Loop;
  float speed_ = 1.0f;
  PoseMixer mixer_;
  AnimationSystem* system_ = nullptr;
};

}  // namespace engine
