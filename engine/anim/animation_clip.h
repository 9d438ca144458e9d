#pragma once
// An animation built in code: curves over the local position, Euler rotation (degrees) and scale of
// transforms under the animated object, each addressed by a path of child names ("" is the object itself,
// "Body/Tail" its child Body's child Tail). Clips are immutable once shared.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_curve.h"

namespace engine {

enum class Channel {
  PositionX,
  PositionY,
  PositionZ,
  RotationX,
  RotationY,
  RotationZ,  // local Euler degrees
  ScaleX,
  ScaleY,
  ScaleZ,
};
constexpr int kChannelCount = 9;

// How a clip's time runs past its end. Default: the clip player's own wrap mode decides.
enum class ClipWrap { Default, Once, Loop, PingPong, ClampForever };

struct ClipCurve {
  std::string path;
  Channel channel;
  AnimationCurve curve;
};

class AnimationClip {
 public:
  explicit AnimationClip(std::string name, ClipWrap wrap = ClipWrap::Default);

  // Builder calls. Throws std::invalid_argument when the path already has a curve on that channel.
  AnimationClip& add(std::string path, Channel channel, AnimationCurve curve);
  // The clip's length; by default the latest key time of its curves.
  AnimationClip& setLength(float seconds);

  const std::string& name() const { return name_; }
  ClipWrap wrap() const { return wrap_; }
  float length() const;
  const std::vector<ClipCurve>& curves() const { return curves_; }

 private:
  std::string name_;
  ClipWrap wrap_;
  float length_ = -1.0f;
  std::vector<ClipCurve> curves_;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

// Where clip time `t` lands for a wrap mode (Default reads as Loop), and whether a Once clip has ended.
struct ClipTime {
  float time;
  bool ended;
};
ClipTime wrapClipTime(float t, float length, ClipWrap wrap);

}  // namespace engine
