/*
 * Evaluates one easing curve at one moment, without keeping any state. The ends are settled first,
 * so the formulas see only values strictly between 0 and 1. The power and bounce families share
 * small helpers, and the in-out curves join two half-size pieces at t = 0.5.
 */
#include "engine/tween/easing.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// Plain multiplication also handles a negative base, which OutBack needs for t - 1.
float power(float x, int p) {
  float r = 1.0f;
  for (int i = 0; i < p; ++i) r *= x;
  return r;
}

float inPower(float t, int p) {
  return power(t, p);
}
float outPower(float t, int p) {
  return 1.0f - power(1.0f - t, p);
}
// The factor 2^(p-1) brings the first half to 0.5 at t = 0.5, where the second takes over. For p =
// 2, t = 0.25 gives 2 · 0.0625 = 0.125 and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
float inOutPower(float t, int p) {
  return t < 0.5f ? power(2.0f, p - 1) * power(t, p) : 1.0f - power(2.0f * (1.0f - t), p) / 2.0f;
}

// n is d squared, so the first arc reaches 1 at t = 1/d. Each later arc shifts t to its own lowest
// point and adds that point's height. For t = 0.5 the second arc applies: t becomes about -0.045,
// and the result is 0.0156 + 0.75 = 0.7656.
float outBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

float ease(Ease curve, float t) {
  // Every curve meets 0 and 1 at the ends; returning them exactly lets tweens land on their targets.
  if (!(t > 0.0f)) return 0.0f;  // also NaN
  if (t >= 1.0f) return 1.0f;
  // With t inside (0, 1), the square roots below get no negative argument and the spring's pow
  // gets a positive base.
  const float u = 1.0f - t;
  constexpr float back = 1.70158f;
  constexpr float backInOut = back * 1.525f;
  constexpr float elastic = 2.0f * kPi / 3.0f;
  constexpr float elasticInOut = 2.0f * kPi / 4.5f;

  switch (curve) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
      return (1.0f - std::cos(kPi * t)) / 2.0f;
    case Ease::InQuad:
      return inPower(t, 2);
    case Ease::OutQuad:
      return outPower(t, 2);
    case Ease::InOutQuad:
      return inOutPower(t, 2);
    case Ease::InCubic:
      return inPower(t, 3);
    case Ease::OutCubic:
      return outPower(t, 3);
    case Ease::InOutCubic:
      return inOutPower(t, 3);
    case Ease::InQuart:
      return inPower(t, 4);
    case Ease::OutQuart:
      return outPower(t, 4);
    case Ease::InOutQuart:
      return inOutPower(t, 4);
    case Ease::InQuint:
      return inPower(t, 5);
    case Ease::OutQuint:
      return outPower(t, 5);
    case Ease::InOutQuint:
      return inOutPower(t, 5);
    case Ease::InExpo:
      return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
      return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f : (2.0f - std::exp2(10.0f - 20.0f * t)) / 2.0f;
    case Ease::InCirc:
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.0f - u * u);
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                      : (std::sqrt(1.0f - 4.0f * u * u) + 1.0f) / 2.0f;
    case Ease::InBack:
      // Runs below 0 first: at t = 0.5 it is 0.3377 - 0.4254, about -0.088.
      return (back + 1.0f) * t * t * t - back * t * t;
    case Ease::OutBack:
      return 1.0f + (back + 1.0f) * power(t - 1.0f, 3) + back * power(t - 1.0f, 2);
    case Ease::InOutBack: {
      // x covers 0 to 1 over the first half and y covers -1 to 0 over the second, so each half is
      // a full back curve at half size.
      const float x = 2.0f * t;
      const float y = 2.0f * t - 2.0f;
      return t < 0.5f ? x * x * ((backInOut + 1.0f) * x - backInOut) / 2.0f
                      : (y * y * ((backInOut + 1.0f) * y + backInOut) + 2.0f) / 2.0f;
    }
    case Ease::InElastic:
      return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * elastic);
    case Ease::OutElastic:
      return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * elastic) + 1.0f;
    case Ease::InOutElastic: {
      // Both halves share this sine. At t = 0.5 it is -1, which makes either branch 0.5, so they
      // join without a jump.
      const float s = std::sin((20.0f * t - 11.125f) * elasticInOut);
      return t < 0.5f ? -std::exp2(20.0f * t - 10.0f) * s / 2.0f
                      : std::exp2(10.0f - 20.0f * t) * s / 2.0f + 1.0f;
    }
    case Ease::InBounce:
      return 1.0f - outBounce(u);
    case Ease::OutBounce:
      return outBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * t)) / 2.0f
                      : (1.0f + outBounce(2.0f * t - 1.0f)) / 2.0f;
    case Ease::Spring:
      // The power of u fades the swing and the last factor shrinks to 1, leaving t itself near the
      // end.
      return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(u, 2.2f) + t) * (1.0f + 1.2f * u);
  }
  // Reached only by a value that is not one of the enumerators; it is treated as linear.
  return t;
}

}  // namespace engine
