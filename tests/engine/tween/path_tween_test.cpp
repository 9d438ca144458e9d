// Paths and the path tween, as the path movers play them: whole, or stretch by stretch, time- or speed-based.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/math/math.h"
#include "engine/tween/path_curve.h"
#include "tests/support/log_capture.h"
#include "tween_fixture.h"

using engine::Ease;
using engine::PathCurve;
using engine::PathShape;
using engine::Ref;
using engine::Routine;
using engine::SceneObject;
using tween_testing::TweenTest;

namespace {

// An L: 4 units along +x, then 6 along +z.
const engine::PathPoints kL = {{0, 0, 0}, {4, 0, 0}, {4, 0, 6}};
// A square of side 2, open or closed.
const engine::PathPoints kSquare = {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}};

class PathTweens : public TweenTest {};

}  // namespace

// A curve's parameter counts waypoints: 1 is the second point, and on a closed path the segment
// count is the first point again. distanceAt and paramAt convert between that and arc length and
// must undo each other.
TEST(PathCurveTest, MeasuresByArcLengthAndPassesExactlyThroughItsPoints) {
  struct Case {
    const char* name;
    PathShape shape;
    bool closed;
    std::size_t segments;
    float length;  // 0: only longer than the straight path
  };
  // Four points make 3 segments when open and 4 when closed, so sides of 2 give lengths of 6 and
  // 8.
  for (const Case& c : {Case{"straight", PathShape::Linear, false, 3, 6.0f},
                        Case{"straight closed", PathShape::Linear, true, 4, 8.0f},
                        Case{"curved closed", PathShape::Curved, true, 4, 0.0f}}) {
    SCOPED_TRACE(c.name);
    PathCurve curve(kSquare, c.shape, c.closed);
    EXPECT_EQ(curve.segmentCount(), c.segments);
    if (c.length > 0.0f) {
      EXPECT_FLOAT_EQ(curve.length(), c.length);
    } else {
      // Straight lines are the shortest way through the corners, so a curve through the same
      // points must exceed 8.
      EXPECT_GT(curve.length(), 8.0f);
    }
    for (std::size_t i = 0; i < kSquare.size(); ++i)
      EXPECT_EQ(curve.pointAt(static_cast<float>(i)), kSquare[i]);
    if (c.closed) {
      EXPECT_EQ(curve.pointAt(static_cast<float>(c.segments)), kSquare[0]);
    }
    for (float d : {0.0f, 1.3f, 3.9f, curve.length()})
      EXPECT_NEAR(curve.distanceAt(curve.paramAt(d)), d, 1e-4f) << d;
  }
}

TEST(PathCurveTest, ACurveBendsThroughItsPointsWhereStraightSegmentsWouldNot) {
  PathCurve straight(kL, PathShape::Linear, false);
  PathCurve curved(kL, PathShape::Curved, false);
  EXPECT_EQ(straight.pointAt(0.5f), glm::vec3(2, 0, 0));
  // The first leg lies on z = 0, so any z here comes from the curve bending for the third point.
  // Either side is accepted.
  EXPECT_GT(std::abs(curved.pointAt(0.5f).z), 0.05f);
  EXPECT_EQ(curved.pointAt(1.0f), kL[1]);
}

TEST(PathCurveTest, FewerThanTwoPointsMakeAnEmptyPath) {
  PathCurve one({{1, 2, 3}}, PathShape::Curved, true);
  // No segments and no length, yet pointAt still returns the lone point instead of failing.
  EXPECT_EQ(one.segmentCount(), 0u);
  EXPECT_EQ(one.length(), 0.0f);
  EXPECT_EQ(one.pointAt(0.5f), glm::vec3(1, 2, 3));
}

TEST_F(PathTweens, ATimeBasedPathMovesAtAnEvenPaceAndEndsOnTheLastPoint) {
  auto& o = make("boat");
  tweens.path(o, {.points = kL, .shape = PathShape::Linear}, {.time = 1.0f, .ease = Ease::Linear});
  runFor(0.5f);  // half of the 10 units: 1 past the corner
  EXPECT_NEAR(glm::length(o.transform().position() - glm::vec3(4, 0, 1)), 0.0f, 1e-4f);
  runFor(0.5f);
  EXPECT_EQ(o.transform().position(), kL.back());
}

TEST_F(PathTweens, ASpeedBasedPathTakesItsLengthOverTheSpeedAndFollowsItsTimeScale) {
  auto& o = make("boat");
  // time is the speed here: 10 units at 5 a second take 2 s. After 1 s the boat has gone 4 along x
  // and 1 along z.
  auto h = tweens.path(o, {.points = kL, .shape = PathShape::Linear},
                       {.time = 5.0f, .speedBased = true, .ease = Ease::Linear});
  runFor(1.0f);
  EXPECT_NEAR(o.transform().position().x, 4.0f, 1e-4f);
  EXPECT_NEAR(o.transform().position().z, 1.0f, 1e-4f);
  EXPECT_FALSE(h.done());
  h.setTimeScale(2.0f);  // a mover's ChangeSpeed from 5 to 10
  // The remaining 5 units at the doubled speed of 10 take 0.5 s.
  runFor(0.5f);
  EXPECT_EQ(o.transform().position(), kL.back());
  EXPECT_TRUE(h.done());
}

TEST_F(PathTweens, AKeptPausedPathPlaysStretchByStretch) {
  auto& o = make("walker");
  // startPaused holds the object until play, and keepAfterComplete keeps the tween alive after
  // each stretch so that the same handle can be restricted and played again.
  auto h = tweens.path(o, {.points = kSquare, .shape = PathShape::Curved, .closed = true},
                       {.time = 4.0f, .ease = Ease::Linear, .startPaused = true, .keepAfterComplete = true});
  runFor(1.0f);
  EXPECT_EQ(o.transform().position(), glm::vec3(0.0f));  // created paused
  struct Stretch {
    int from, to;
    glm::vec3 end;
  };
  // As an end, -1 means the end of the path, which on a closed one is waypoint 0 again; that is
  // how the closing side is played.
  for (const Stretch& s : {Stretch{0, 1, kSquare[1]}, Stretch{1, 2, kSquare[2]}, Stretch{2, 3, kSquare[3]},
                           Stretch{3, -1, kSquare[0]}}) {
    SCOPED_TRACE(s.from);
    ASSERT_TRUE(h.restrict(s.from, s.to));
    h.play();
    // Playing a new stretch makes a completed tween count as unfinished again.
    EXPECT_FALSE(h.done());
    runFor(0.5f);
    EXPECT_FALSE(h.done());  // each stretch is a quarter of the closed square: about 1 s
    // 1.125 s in all leaves some slack over the stretch's length. The extra time must not carry
    // the walker past the waypoint, since the end is compared exactly.
    runFor(0.625f);
    EXPECT_TRUE(h.done());
    EXPECT_EQ(o.transform().position(), s.end);
    EXPECT_EQ(tweens.count(o), 1u);  // kept, complete
  }
  // A kept tween does not leave by itself; stop is what releases it.
  h.stop();
  run(1);
  EXPECT_EQ(tweens.count(o), 0u);
}

TEST_F(PathTweens, ARoutineWalksThePathWaitingForEachStretch) {
  struct Mover : engine::ComponentOf<Mover> {
    std::vector<std::string> visits;
    void onStart() override { startRoutine(walk(), "walk"); }
    Routine walk() {
      // The path is left open, so there are three sides to walk. Each takes 2 / 2 = 1 s, and with
      // the 0.5 s stops the whole walk is about 4.5 s, inside the 6 s run below.
      engine::PathHandle h = world().services().tweens->path(
          object(), {.points = kSquare, .shape = PathShape::Linear},
          {.time = 2.0f, .speedBased = true, .startPaused = true, .keepAfterComplete = true});
      for (int p = 0; p + 1 < static_cast<int>(kSquare.size()); ++p) {
        // The stretch is set before play, and the wait comes after it, when the handle no longer
        // counts as done from the previous stretch.
        h.restrict(p, p + 1);
        h.play();
        co_await engine::tweenDone(h);
        // The casts below cut off fractions, so a stop at 1.999 would be noted as 1; the visits
        // come out right only if each stretch lands exactly.
        const glm::vec3 at = transform().position();
        visits.push_back(std::to_string(static_cast<int>(at.x)) + "," +
                         std::to_string(static_cast<int>(at.z)));
        co_await engine::seconds(0.5f);  // a stop at the waypoint
      }
    }
  };
  auto& m = make("m").addComponent<Mover>();
  runFor(6.0f);
  EXPECT_EQ(m.visits, (std::vector<std::string>{"2,0", "2,2", "0,2"}));
}

TEST_F(PathTweens, FacingAlongThePathWithALockedAxisAndALockedPosition) {
  auto& o = make("boat", {0, 3, 0});
  o.transform().setEulerAngles({0, 0, 20});
  // The path lies at y = 0 and the boat starts at 3 with a roll of 20 degrees, so a lock that
  // failed would show at once. 20 units in 2 s put it 5 units along the first leg at 0.5 s and 5
  // along the second at 1.5 s.
  tweens.path(o,
              {.points = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}},
               .shape = PathShape::Linear,
               .orientToPath = true,
               .lockRotation = {.z = true},
               .lockPosition = {.y = true}},
              {.time = 2.0f, .ease = Ease::Linear});
  runFor(0.5f);  // on the first leg, heading +z
  EXPECT_NEAR(engine::math::deltaAngle(o.transform().eulerAngles().y, 0.0f), 0.0f, 0.1f);
  EXPECT_NEAR(o.transform().eulerAngles().z, 20.0f, 1e-3f);
  EXPECT_EQ(o.transform().position().y, 3.0f);
  runFor(1.0f);  // on the second leg, heading +x
  EXPECT_NEAR(o.transform().eulerAngles().y, 90.0f, 0.1f);
  EXPECT_NEAR(o.transform().eulerAngles().z, 20.0f, 1e-3f);
  EXPECT_EQ(o.transform().position().y, 3.0f);
}

TEST_F(PathTweens, BadPathsAndStretchesAreReported) {
  testing_support::LogCapture capture;
  std::vector<std::string>& lines = capture.lines;
  auto& o = make("o");
  // A single point cannot make a path: the call reports it and returns a handle that is already
  // done.
  auto lone = tweens.path(o, {.points = {{1, 1, 1}}});
  auto h = tweens.path(o, {.points = kL}, {.startPaused = true});
  // kL has waypoints 0 to 2, so 3 is refused with a report and a false result.
  const bool outside = h.restrict(0, 3);
  EXPECT_TRUE(lone.done());
  EXPECT_FALSE(outside);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("at least 2 points"), std::string::npos);
  EXPECT_NE(lines[1].find("no stretch from waypoint 0 to 3"), std::string::npos);
  // The refusal leaves the tween usable, and -1 at both ends selects the whole path.
  EXPECT_TRUE(h.restrict(-1, -1));
}

TEST_F(PathTweens, StoppingTheMovesOfAnObjectLeavesItsOtherTweens) {
  auto& o = make("o");
  auto along = tweens.path(o, {.points = kL});
  // Still waiting out its delay when the stop comes; pending moves have to be ended as well as
  // running ones.
  auto move = tweens.moveBy(o, {0, 1, 0}, {.delay = 5.0f});
  auto spin = tweens.rotateBy(o, {0, 90, 0});
  tweens.stopAll(o, engine::TweenProperty::Position);
  EXPECT_TRUE(along.done());
  EXPECT_TRUE(move.done());
  EXPECT_FALSE(spin.done());
}

TEST_F(PathTweens, ASpeedBasedMoveTakesTheDistanceOverTheSpeed) {
  auto& o = make("o");
  auto h = tweens.moveTo(o, glm::vec3(3, 4, 0), {.time = 2.0f, .speedBased = true, .ease = Ease::Linear});
  // The distance is 5 (a 3-4-5 triangle), and at 2 units a second that takes 2.5 s; this stops one
  // frame of 0.125 s before the end.
  runFor(2.375f);
  EXPECT_FALSE(h.done());
  runFor(0.125f);
  EXPECT_TRUE(h.done());
  EXPECT_EQ(o.transform().position(), glm::vec3(3, 4, 0));
}
