#pragma once
// Easing curves: progress in [0, 1] in, eased progress out. Every curve gives exactly 0 at 0 and exactly 1
// at 1; back, elastic and spring leave [0, 1] in between (overshoot), the others stay inside it.
namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
  Spring,
};

// The eased value of t (clamped to [0, 1]). Formulas, with u = 1 - t:
//   sine     in 1 - cos(t·π/2)          out sin(t·π/2)               in-out (1 - cos(π·t)) / 2
//   quad..quint (power p = 2..5)
//            in t^p                     out 1 - u^p                  in-out t < ½: 2^(p-1)·t^p, else 1 -
//            (2u)^p / 2
//   expo     in 2^(10t - 10)            out 1 - 2^(-10t)             in-out t < ½: 2^(20t - 10) / 2,
//                                                                           else (2 - 2^(10 - 20t)) / 2
//   circ     in 1 - √(1 - t²)           out √(1 - u²)                in-out t < ½: (1 - √(1 - 4t²)) / 2,
//                                                                           else (√(1 - 4u²) + 1) / 2
//   back     c = 1.70158: in (c+1)·t³ - c·t²; out 1 + (c+1)·(t-1)³ + c·(t-1)²;
//            in-out with d = c·1.525: t < ½: (2t)²·((d+1)·2t - d) / 2, else ((2t-2)²·((d+1)·(2t-2) + d) + 2)
//            / 2
//   elastic  k = 2π/3: in -2^(10t - 10)·sin((10t - 10.75)·k); out 2^(-10t)·sin((10t - 0.75)·k) + 1;
//            in-out with m = 2π/4.5: t < ½: -2^(20t - 10)·sin((20t - 11.125)·m) / 2,
//                                    else 2^(10 - 20t)·sin((20t - 11.125)·m) / 2 + 1
//   bounce   out: four parabolic hops of 7.5625·x² + c split at 1/2.75, 2/2.75, 2.5/2.75 (c = 0, 0.75,
//            0.9375, 0.984375); in 1 - out(1 - t); in-out t < ½: (1 - out(1 - 2t)) / 2, else (1 + out(2t -
//            1)) / 2
//   spring   (sin(t·π·(0.2 + 2.5·t³))·u^2.2 + t)·(1 + 1.2·u): overshoots, then settles on 1
// Expo's and elastic's formulas miss 0 and 1 by a hair at the ends; the ends are returned exactly.
float ease(Ease curve, float t);

}  // namespace engine
