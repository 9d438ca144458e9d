/*
 * Checks AnimationCurve through fixed numbers: what it evaluates to on, between and outside its
 * keys, how added keys are ordered, and which keys it refuses. The first test is a table. Every
 * row holds its own copy of a curve, a time and the value worked out by hand, so a new case needs
 * just a new row.
 */
#include "engine/anim/animation_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace engine;

namespace {

struct Case {
  const char* what;
  AnimationCurve curve;
  float time;
  float expected;
};

// Takes the curve by value, so the shared const ramp stays clamped for the other rows. The first
// mode governs times before the first key, the second times after the last.
AnimationCurve wrapped(AnimationCurve c, CurveWrap pre, CurveWrap post) {
  c.setPreWrap(pre);
  c.setPostWrap(post);
  return c;
}

TEST(AnimationCurve, EvaluatesAtKeysBetweenThemAndPastThem) {
  const AnimationCurve ramp = AnimationCurve::linear(0, 0, 2, 10);    // 5 per second
  const AnimationCurve ease = AnimationCurve::easeInOut(0, 0, 1, 1);  // smoothstep
  // Keys read time, value, in tangent, out tangent. A span uses the out tangent of its left key
  // and the in tangent of its right one.
  const AnimationCurve sloped({{0, 0, 0, 2}, {1, 0, 2, 0}});          // leaves and arrives rising
  const AnimationCurve three({{0, 0, 1, 1}, {1, 1, 1, 1}, {2, 3, 2, 2}});
  // Wrapped rows fold the time into the ramp's 0 to 2 span. Looping takes -0.5 to 1.5, giving 7.5,
  // while ping-pong mirrors it to 0.5, giving 2.5. Ping-pong repeats every 4 seconds, so 4.5 is
  // 0.5 again.
  const Case cases[] = {
      {"linear at first key", ramp, 0.0f, 0.0f},
      {"linear between", ramp, 0.5f, 2.5f},
      {"linear at last key", ramp, 2.0f, 10.0f},
      {"clamped before", ramp, -3.0f, 0.0f},
      {"clamped after", ramp, 7.0f, 10.0f},
      {"ease midpoint", ease, 0.5f, 0.5f},
      {"ease quarter", ease, 0.25f, 0.15625f},
      {"tangents shape the span", sloped, 0.5f, 0.0f},  // h10*2 + h11*2 = 0.25 - 0.25
      {"tangents quarter", sloped, 0.25f, 0.1875f},
      {"middle key", three, 1.0f, 1.0f},
      {"second span", three, 1.5f, 1.875f},
      {"loop after", wrapped(ramp, CurveWrap::Clamp, CurveWrap::Loop), 2.5f, 2.5f},
      {"loop before", wrapped(ramp, CurveWrap::Loop, CurveWrap::Clamp), -0.5f, 7.5f},
      {"ping-pong after", wrapped(ramp, CurveWrap::Clamp, CurveWrap::PingPong), 2.5f, 7.5f},
      {"ping-pong before", wrapped(ramp, CurveWrap::PingPong, CurveWrap::Clamp), -0.5f, 2.5f},
      {"ping-pong second lap", wrapped(ramp, CurveWrap::Clamp, CurveWrap::PingPong), 4.5f, 2.5f},
      {"loop leaves the other side clamped", wrapped(ramp, CurveWrap::Clamp, CurveWrap::Loop), -1.0f, 0.0f},
      {"empty curve", AnimationCurve(), 1.0f, 0.0f},
      {"one key", AnimationCurve::constant(4.0f), -9.0f, 4.0f},
      {"keys are sorted", AnimationCurve({{2, 10, 5, 5}, {0, 0, 5, 5}}), 1.0f, 5.0f},
      {"infinite tangent steps", AnimationCurve({{0, 1, 0, INFINITY}, {1, 5, 0, 0}}), 0.9f, 1.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.curve.evaluate(c.time), c.expected, 1e-5f) << c.what;
}

TEST(AnimationCurve, AddKeyKeepsTimeOrder) {
  AnimationCurve c = AnimationCurve::linear(0, 0, 1, 1);
  // Added last but timed between the two keys, so it must land at index 1 and leave the end time
  // at 1.
  c.addKey({0.5f, 3.0f, 0, 0});
  ASSERT_EQ(c.keys().size(), 3u);
  EXPECT_EQ(c.keys()[1].time, 0.5f);
  EXPECT_NEAR(c.evaluate(0.5f), 3.0f, 1e-6f);
  EXPECT_EQ(c.endTime(), 1.0f);
}

TEST(AnimationCurve, RejectsKeysThatAreNotFinite) {
  EXPECT_THROW(AnimationCurve({{NAN, 0, 0, 0}}), std::invalid_argument);
  EXPECT_THROW(AnimationCurve({{0, INFINITY, 0, 0}}), std::invalid_argument);
  AnimationCurve c;
  // The default curve is empty, so the NaN in tangent is the sole cause of the throw. An infinite
  // out tangent is accepted, as the step row above shows.
  EXPECT_THROW(c.addKey({0, 0, NAN, 0}), std::invalid_argument);
}

}  // namespace
