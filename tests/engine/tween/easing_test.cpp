/*
 * Checks the easing function in four ways: exact end points for each curve, hand-worked values for
 * chosen curves, symmetry within each family, and the range of the output. The worked values
 * anchor a curve to its formula, and the symmetry checks extend that to its family's other
 * members. A curve that is wrong in the same way throughout a family would pass the symmetry
 * checks, so the worked values are needed too.
 */
#include "engine/tween/easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using engine::Ease;
using engine::ease;

namespace {

// Walks the enum's integer values, so it relies on Linear being first, Spring last and no gaps
// between. A curve placed outside that range would go untested.
std::vector<Ease> allCurves() {
  std::vector<Ease> out;
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::Spring); ++e)
    out.push_back(static_cast<Ease>(e));
  return out;
}

// One family's in, out and in-out curves.
struct Family {
  const char* name;
  Ease in, out, inOut;
  // When set, the test skips comparing in-out with halves of in and out, but still checks its
  // point symmetry.
  bool ownInOutConstants = false;  // back and elastic tune their in-out curve separately
};
const Family kFamilies[] = {
    {"sine", Ease::InSine, Ease::OutSine, Ease::InOutSine},
    {"quad", Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {"cubic", Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {"quart", Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {"quint", Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
    {"expo", Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {"circ", Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
    {"back", Ease::InBack, Ease::OutBack, Ease::InOutBack, true},
    {"elastic", Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, true},
    {"bounce", Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
};

}  // namespace

TEST(Easing, EveryCurveMeetsZeroAndOneExactlyAndClampsItsInput) {
  for (Ease e : allCurves()) {
    SCOPED_TRACE(static_cast<int>(e));
    EXPECT_EQ(ease(e, 0.0f), 0.0f);
    EXPECT_EQ(ease(e, 1.0f), 1.0f);
    EXPECT_EQ(ease(e, -0.5f), 0.0f);
    EXPECT_EQ(ease(e, 1.5f), 1.0f);
    // Comparisons with NaN are false, so a plain range clamp can let it through; it has to come
    // out as 0.
    EXPECT_EQ(ease(e, std::nanf("")), 0.0f);
  }
}

TEST(Easing, WorkedValues) {
  struct Case {
    Ease e;
    float t, expected;
  };
  // For example, InOutCubic at 0.25 is 4 × 0.25³ = 0.0625, and InBounce at 0.5 is 1 minus
  // OutBounce's 0.765625, which is 0.234375.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
      {Ease::InOutSine, 0.25f, (1.0f - std::sqrt(0.5f)) / 2.0f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuint, 0.75f, 0.984375f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InOutExpo, 0.5f, 0.5f},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutElastic, 0.1f, 1.25f},
      {Ease::Spring, 0.5f,
       (std::sin(0.5f * 3.14159265f * (0.2f + 2.5f * 0.125f)) * std::pow(0.5f, 2.2f) + 0.5f) * 1.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.e));
    EXPECT_NEAR(ease(c.e, c.t), c.expected, 1e-5f) << "t=" << c.t;
  }
}

// Out is In mirrored, In-Out is point-symmetric about (½, ½) and, where it shares the family's constants, In
// on the first half and Out on the second: this catches a wrong sign or constant in any one formula.
TEST(Easing, FamiliesAreConsistentMirrors) {
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(f.name);
    for (float t = 0.05f; t < 1.0f; t += 0.05f) {
      EXPECT_NEAR(ease(f.out, t), 1.0f - ease(f.in, 1.0f - t), 2e-5f) << "t=" << t;
      EXPECT_NEAR(ease(f.inOut, t), 1.0f - ease(f.inOut, 1.0f - t), 2e-5f) << "t=" << t;
      if (f.ownInOutConstants) continue;
      // For quad, t = 0.25 gives InQuad(0.5) / 2 = 0.125, and t = 0.75 gives (1 + OutQuad(0.5)) /
      // 2 = 0.875.
      const float half =
          t < 0.5f ? ease(f.in, 2.0f * t) / 2.0f : (1.0f + ease(f.out, 2.0f * t - 1.0f)) / 2.0f;
      EXPECT_NEAR(ease(f.inOut, t), half, 2e-5f) << "t=" << t;
    }
  }
}

TEST(Easing, OnlyBackElasticAndSpringLeaveTheUnitRange) {
  for (Ease e : allCurves()) {
    const bool overshoots = e == Ease::InBack || e == Ease::OutBack || e == Ease::InOutBack ||
                            e == Ease::InElastic || e == Ease::OutElastic || e == Ease::InOutElastic ||
                            e == Ease::Spring;
    // Starting from 0 and 1 means a curve that stays inside leaves both untouched; only an
    // excursion moves them.
    float lo = 0.0f, hi = 1.0f;
    for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
      lo = std::min(lo, ease(e, t));
      hi = std::max(hi, ease(e, t));
    }
    SCOPED_TRACE(static_cast<int>(e));
    // Fails both ways: when a tame curve strays and when an overshooting one does not. Leaving at
    // one end is enough, as InBack only dips below 0. The margin absorbs rounding.
    EXPECT_EQ(overshoots, lo < -1e-4f || hi > 1.0f + 1e-4f) << lo << " .. " << hi;
  }
}
