// How long a time-based path tween takes over a stretch between waypoints: its share of the path's length
// times the path's time, with the easing run over the stretch. The tweened path mover relies on this for
// `time` mode (speed = seconds for the whole path, whatever its stretches' lengths).
#include <gtest/gtest.h>

#include <vector>

#include "tween_fixture.h"

using engine::Ease;
using engine::PathShape;
using tween_testing::TweenTest;

namespace {

// 4 units along +x, then 6 along +z: 10 in all.
const engine::PathPoints kL = {{0, 0, 0}, {4, 0, 0}, {4, 0, 6}};

class PathStretches : public TweenTest {
 protected:
  engine::PathHandle kept(engine::PathPoints points, bool closed, float time, Ease ease = Ease::Linear) {
    return tweens.path(make("walker"),
                       {.points = std::move(points), .shape = PathShape::Linear, .closed = closed},
                       {.time = time, .ease = ease, .startPaused = true, .keepAfterComplete = true});
  }
};

}  // namespace

TEST_F(PathStretches, AStretchTakesThePathTimeInProportionToItsLength) {
  struct Case {
    int from, to;
    float seconds;
  };
  // A 5 s path: 2 s for the 4 units of the first leg, 3 s for the 6 of the second, 5 s for the whole.
  for (const Case& c : {Case{0, 1, 2.0f}, Case{1, 2, 3.0f}, Case{1, -1, 3.0f}, Case{-1, 1, 2.0f},
                        Case{-1, -1, 5.0f}, Case{0, 2, 5.0f}}) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    auto h = kept(kL, false, 5.0f);
    ASSERT_TRUE(h.restrict(c.from, c.to));
    h.play();
    runFor(c.seconds - kFrame);
    EXPECT_FALSE(h.done());
    run(1);
    EXPECT_TRUE(h.done());
    h.stop();
  }
}

TEST_F(PathStretches, TheClosingStretchOfAClosedPathTakesItsShareToo) {
  // A closed square of side 2 over 4 s: every side, the closing one included, takes 1 s.
  auto h = kept({{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}}, true, 4.0f);
  for (int from = 0; from < 4; ++from) {
    SCOPED_TRACE(from);
    ASSERT_TRUE(h.restrict(from, from == 3 ? -1 : from + 1));
    h.play();
    runFor(1.0f - kFrame);
    EXPECT_FALSE(h.done());
    run(1);
    EXPECT_TRUE(h.done());
  }
  EXPECT_EQ(h.lock()->object()->transform().position(), glm::vec3(0.0f));
}

TEST_F(PathStretches, TheEasingRunsOverTheStretchNotOverTheWholePath) {
  auto h = kept(kL, false, 5.0f, Ease::InQuad);
  ASSERT_TRUE(h.restrict(1, 2));
  h.play();
  runFor(1.5f);  // half of the stretch's 3 s: InQuad has covered a quarter of its 6 units
  const glm::vec3 at = h.lock()->object()->transform().position();
  EXPECT_NEAR(at.x, 4.0f, 1e-4f);
  EXPECT_NEAR(at.z, 1.5f, 1e-4f);
}

TEST_F(PathStretches, TheTimeScaleStretchesEveryStretchAlike) {
  // A mover's ChangeSpeed in time mode from 5 s to 10 s: scale 0.5, so the 2 s stretch takes 4 s.
  auto h = kept(kL, false, 5.0f);
  h.setTimeScale(0.5f);
  ASSERT_TRUE(h.restrict(0, 1));
  h.play();
  runFor(4.0f - kFrame);
  EXPECT_FALSE(h.done());
  run(1);
  EXPECT_TRUE(h.done());
}
