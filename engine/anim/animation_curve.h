#pragma once
// A value over time: keyframes with in and out tangents, cubic Hermite between them, and a wrap mode
// before the first and after the last key. Evaluation is clamped to the keys' time range by default.
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at the key
  float outTangent = 0.0f;  // slope leaving it; an infinite tangent holds the value until the next key
};

enum class CurveWrap { Clamp, Loop, PingPong };

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys are sorted by time. Throws std::invalid_argument for a key whose time or value is not finite.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve linear(float t0, float v0, float t1, float v1);
  // From (t0, v0) to (t1, v1), starting and ending with zero slope.
  static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);
  static AnimationCurve constant(float value);

  // Inserts in time order (after keys of the same time). Throws like the constructor.
  void addKey(const Keyframe& key);
  const std::vector<Keyframe>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }
  float startTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
  float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

  void setPreWrap(CurveWrap w) { pre_ = w; }
  void setPostWrap(CurveWrap w) { post_ = w; }
  CurveWrap preWrap() const { return pre_; }
  CurveWrap postWrap() const { return post_; }

  // 0 for a curve without keys; the key's value for a single key.
  float evaluate(float time) const;

 private:
  float wrapTime(float time) const;
  std::vector<Keyframe> keys_;
  CurveWrap pre_ = CurveWrap::Clamp;
  CurveWrap post_ = CurveWrap::Clamp;
};

}  // namespace engine
