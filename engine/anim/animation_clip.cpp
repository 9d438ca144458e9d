/*
 * Stores the curves that make up a clip and maps a running time onto the clip's range. The builder
 * calls check their input before changing anything, so a throw leaves the clip as it was.
 * wrapClipTime is a free function that takes length and wrap mode as arguments, so a caller can
 * pass a mode other than the clip's own.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/math/math.h"

namespace engine {

AnimationClip::AnimationClip(std::string name, ClipWrap wrap) : name_(std::move(name)), wrap_(wrap) {}

AnimationClip& AnimationClip::add(std::string path, Channel channel, AnimationCurve curve) {
  for (const ClipCurve& c : curves_)
    if (c.path == path && c.channel == channel)
      throw std::invalid_argument("animation clip '" + name_ + "': path '" + path +
                                  "' already has a curve on that channel");
  curves_.push_back({std::move(path), channel, std::move(curve)});
  return *this;
}

AnimationClip& AnimationClip::setLength(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0f)
    throw std::invalid_argument("animation clip '" + name_ + "': length must be finite and not negative");
  length_ = seconds;
  return *this;
}

float AnimationClip::length() const {
  // An explicit length of 0 counts as set; only the initial -1 falls through to the curves.
  if (length_ >= 0.0f) return length_;
  float end = 0.0f;
  for (const ClipCurve& c : curves_) end = std::max(end, c.curve.endTime());
  return end;
}

ClipTime wrapClipTime(float t, float length, ClipWrap wrap) {
  if (length <= 0.0f) return {0.0f, wrap == ClipWrap::Once};
  switch (wrap) {
    case ClipWrap::Once:
      if (t >= length) return {length, true};
      // A negative time also ends a Once clip, at its start: with length 2, t = -0.1 gives {0,
      // true} and t = 2.5 gives {2, true}.
      if (t < 0.0f) return {0.0f, true};
      return {t, false};
    case ClipWrap::ClampForever:
      return {math::clamp(t, 0.0f, length), false};
    case ClipWrap::PingPong:
      return {math::pingPong(t, length), false};
    case ClipWrap::Default:
    case ClipWrap::Loop:
      break;
  }
  return {math::repeat(t, length), false};
}

}  // namespace engine
