/*
 * Evaluates keyframed curves by wrapping the time into the keys' range, finding the two keys
 * around it and blending them with a cubic. The search relies on keys_ being sorted by time, which
 * both the constructor and addKey maintain. Both also run check first, so no key with a NaN time
 * can upset that order.
 */
#include "engine/anim/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/math/math.h"

namespace engine {
namespace {
void check(const Keyframe& k) {
  if (!std::isfinite(k.time) || !std::isfinite(k.value))
    throw std::invalid_argument("animation curve: a key needs a finite time and value (time " +
                                std::to_string(k.time) + ", value " + std::to_string(k.value) + ")");
  if (std::isnan(k.inTangent) || std::isnan(k.outTangent))
    throw std::invalid_argument("animation curve: a key's tangents must not be NaN (time " +
                                std::to_string(k.time) + ")");
}
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  for (const Keyframe& k : keys_) check(k);
  // Stable, so keys sharing a time keep their given order; the curve arrives at the first of them
  // and continues from the last, which makes a jump.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
  // Equal times would divide by zero, so the slope is then 0. From (0, 1) to (2, 5) it is 2.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::easeInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::constant(float value) {
  return AnimationCurve({{0.0f, value, 0.0f, 0.0f}});
}

void AnimationCurve::addKey(const Keyframe& key) {
  check(key);
  auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  keys_.insert(at, key);
}

float AnimationCurve::wrapTime(float t) const {
  const float start = keys_.front().time, end = keys_.back().time, span = end - start;
  if (t >= start && t <= end) return t;
  const CurveWrap w = t < start ? pre_ : post_;
  // With all keys at one time there is no range to repeat over, so every mode clamps. Callers must
  // ensure keys_ is not empty.
  if (w == CurveWrap::Clamp || span <= 0.0f) return t < start ? start : end;
  if (w == CurveWrap::Loop) return start + math::repeat(t - start, span);
  return start + math::pingPong(t - start, span);
}

float AnimationCurve::evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (keys_.size() == 1 || std::isnan(time)) return keys_.front().value;
  const float t = wrapTime(time);
  // The first key after t; t lies in [a.time, b.time].
  auto next =
      std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  if (next == keys_.begin()) return keys_.front().value;
  if (next == keys_.end()) return keys_.back().value;
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  const float span = b.time - a.time;
  if (span <= 0.0f) return b.value;
  // Tested before the blend, since an infinite tangent times a zero weight at s = 0 would give
  // NaN.
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;  // stepped
  const float s = (t - a.time) / span, s2 = s * s, s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  // Tangents are slopes per unit of time, so span scales them to the 0 to 1 range of s. For
  // easeInOut(0, 0, 2, 10) at t = 0.5, s is 0.25, h01 is 0.15625 and the result is 1.5625.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace engine
