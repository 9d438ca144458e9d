// The stepwise path mover, iMove, driven frame by frame.
#include "game/paths/i_move.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/math/math.h"
#include "path_test_world.h"

using path_testing::PathWorld;
using testing_support::LogCapture;
using trawler::AxisLock;
using trawler::iMove;
using trawler::LoopType;
using trawler::PathManager;
using trawler::TimeValue;
using Texts = std::vector<std::string>;

namespace {

// Checks iMove, which covers a path one step at a time: on reaching a waypoint it sends the
// messages, waits out a stop if one is set, then starts a tween to the next waypoint chosen by the
// loop type. mover() prepares a component that starts by itself, with speed 5 and the looping mode
// unless the callback says otherwise. The frame that starts the first step brings no movement,
// which is why several waits are 0.125 s longer than the travel they measure. Order, place and
// time are read from the journal that records the messages.
class StepMovers : public PathWorld {
 protected:
  iMove& mover(engine::SceneObject& o, PathManager& p, const std::function<void(iMove&)>& set = {}) {
    iMove& m = o.addComponent<iMove>();
    m.pathContainer = &p;
    m.onStart = true;
    m.walkAnim = "walk";
    m.idleAnim = "idle";
    m._messages = arrivals(p.waypoints.size());
    if (set) set(m);
    return m;
  }
  glm::vec3 at(engine::SceneObject& o) const { return o.transform().position(); }
};

const std::vector<glm::vec3> kBend = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};

}  // namespace

TEST_F(StepMovers, LoopStepsAtTheSpeedThenStandsOnTheFirstWaypointAgainAtOnce) {
  engine::SceneObject& o = walker();
  mover(o, path("Round", kBend));
  runFor(1.125f);
  EXPECT_NEAR(at(o).x, 5.0f, 1e-3f);  // 5 units per second (the first frame starts the step)
  EXPECT_TRUE(playing(o, "walk"));
  ASSERT_TRUE(runUntil([&] { return journal(o).heard.size() >= 5; }, 10.0f));
  const auto& heard = journal(o).heard;
  EXPECT_EQ(journal(o).texts(), (Texts{"0", "1", "2", "0", "1"}));
  for (std::size_t i = 0; i < heard.size(); ++i)
    EXPECT_EQ(heard[i].at, kBend[static_cast<std::size_t>(std::stoi(heard[i].what))]) << i;
  EXPECT_NEAR(heard[2].time - heard[1].time, 2.0f, 1e-4f);  // 10 units at 5 per second
  EXPECT_EQ(heard[3].time, heard[2].time);                  // put back on waypoint 0 at once
  EXPECT_NEAR(heard[4].time - heard[3].time, 2.0f, 1e-4f);
}

// Here `speed` is the seconds given to a step and not to the whole path: the 12-unit step takes 2
// s, where 2 units per second would have needed 6.
TEST_F(StepMovers, InTimeModeEveryStepTakesTheSameTimeWhateverItsLength) {
  engine::SceneObject& o = walker();
  mover(o, path("Uneven", {{0, 0, 0}, {2, 0, 0}, {2, 0, 12}}), [](iMove& m) {
    m.timeValue = TimeValue::time;
    m.speed = 2.0f;
    m.looptype = LoopType::none;
  });
  ASSERT_TRUE(runUntil([&] { return journal(o).heard.size() == 3; }, 10.0f));
  const auto& heard = journal(o).heard;
  EXPECT_NEAR(heard[2].time - heard[1].time, 2.0f, 1e-4f);  // 10 units
  runFor(2.0f);
  EXPECT_EQ(at(o), glm::vec3(2, 0, 12));  // `none`: rests on the last waypoint
  EXPECT_TRUE(playing(o, "idle"));
  EXPECT_EQ(journal(o).heard.size(), 3u);
}

TEST_F(StepMovers, PingPongTurnsAtBothEnds) {
  engine::SceneObject& o = walker();
  mover(o, path("Beat", kBend), [](iMove& m) {
    m.looptype = LoopType::pingPong;
    m.speed = 40.0f;
  });
  ASSERT_TRUE(runUntil([&] { return journal(o).heard.size() >= 7; }, 10.0f));
  Texts order = journal(o).texts();
  order.resize(7);
  EXPECT_EQ(order, (Texts{"0", "1", "2", "1", "0", "1", "2"}));
}

TEST_F(StepMovers, ALockedAxisKeepsItsStartValueWhileTheOthersFollowTheTravelDirection) {
  engine::SceneObject& o = walker();
  // Set before the mover starts, as this is the value the locked axis has to keep; the path itself
  // would turn it to 90.
  o.transform().setLocalEulerAngles({0, 30, 0});
  mover(o, path("Ramp", {{0, 0, 0}, {10, 5, 0}}), [](iMove& m) {
    m.orientToPath = true;
    m.lockAxis = AxisLock::Y;
    m.looptype = LoopType::none;
  });
  runFor(1.0f);
  const glm::vec3 e = o.transform().localEulerAngles();
  EXPECT_NEAR(e.y, 30.0f, 1e-3f);
  // Heading +x and climbing 5 in 10: the nose is up by atan(0.5), a negative turn about x.
  EXPECT_NEAR(engine::math::deltaAngle(e.x, -26.565f), 0.0f, 0.05f);
  EXPECT_NEAR(engine::math::deltaAngle(e.z, 0.0f), 0.0f, 0.05f);

  // A second walker on the same slope without the lock shows that the 30 above came from the lock
  // and not from a mover that doesn't turn about y.
  engine::SceneObject& free = walker("free");
  mover(free, path("Ramp2", {{0, 0, 0}, {10, 5, 0}}), [](iMove& m) {
    m.orientToPath = true;
    m.looptype = LoopType::none;
  });
  runFor(1.0f);
  EXPECT_NEAR(free.transform().localEulerAngles().y, 90.0f, 0.05f);  // unlocked: faces +x
}

TEST_F(StepMovers, SmoothRotationTurnsTowardTheTravelDirectionOverItsTime) {
  engine::SceneObject& o = walker();
  mover(o, path("Out", {{0, 0, 0}, {20, 0, 0}}), [](iMove& m) {
    m.orientToPath = true;
    m.smoothRotation = 1.0f;
    m.looptype = LoopType::none;
  });
  // After the start frame 0.5 s of a 1 s turn have passed, so half of the 90 degrees is done. The
  // trip takes 4 s, so both readings fall within the one step.
  runFor(0.625f);  // half a second into the step
  EXPECT_NEAR(o.transform().eulerAngles().y, 45.0f, 0.05f);
  runFor(1.0f);
  EXPECT_NEAR(o.transform().eulerAngles().y, 90.0f, 0.05f);
}

TEST_F(StepMovers, AStopStandsWithTheIdleClipThenTheNextStepStarts) {
  engine::SceneObject& o = walker();
  mover(o, path("Lane", kBend), [](iMove& m) {
    m.looptype = LoopType::none;
    m.StopAtPoint = {0.0f, 2.0f};
  });
  ASSERT_TRUE(runUntil([&] { return journal(o).heard.size() == 2; }, 5.0f));
  // One frame short of the 2 s stop; the 0.5 s that follow run past its end and into the next
  // step.
  runFor(1.875f);
  EXPECT_EQ(at(o), kBend[1]);
  EXPECT_TRUE(playing(o, "idle"));
  runFor(0.5f);
  EXPECT_GT(at(o).z, 0.0f);
  EXPECT_TRUE(playing(o, "walk"));
}

// Unlike hoMove, which changes pace in place, the step in progress is given up: the object lands
// on waypoint 1 and sets off for waypoint 2.
TEST_F(StepMovers, ChangeSpeedRestartsFromTheWaypointTheStepWasHeadingFor) {
  engine::SceneObject& o = walker();
  iMove& m = mover(o, path("Lane", kBend), [](iMove& mv) { mv.looptype = LoopType::none; });
  runFor(1.0f);  // half way to waypoint 1
  m.ChangeSpeed(10.0f);
  EXPECT_EQ(at(o), kBend[1]);                        // put there at once
  EXPECT_EQ(journal(o).texts(), (Texts{"0", "1"}));  // and its messages repeated
  EXPECT_EQ(tweens.count(o), 1u);                    // one step running, toward waypoint 2
  // No start frame is lost here, since ChangeSpeed has already begun the step: 0.5 s at 10 per
  // second gives the full 5 units.
  runFor(0.5f);
  EXPECT_NEAR(at(o).z, 5.0f, 1e-3f);  // at 10 units per second
}

TEST_F(StepMovers, RandomNeverPicksTheWaypointItStandsOn) {
  engine::SceneObject& o = walker();
  mover(o, path("Wander", {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}}), [](iMove& m) {
    m.looptype = LoopType::random;
    m.speed = 40.0f;
  });
  // With three waypoints a pick that ignored the current one would repeat about once in three, so
  // 29 moves in a row make a missing exclusion show up.
  ASSERT_TRUE(runUntil([&] { return journal(o).heard.size() >= 30; }, 30.0f));
  const Texts t = journal(o).texts();
  for (std::size_t i = 1; i < t.size(); ++i) EXPECT_NE(t[i], t[i - 1]) << i;
}

TEST_F(StepMovers, StopHoldsTheObjectAndResetPutsItOnTheFirstWaypoint) {
  engine::SceneObject& o = walker();
  iMove& m = mover(o, path("Lane", kBend), [](iMove& mv) { mv.sizeToAdd = 0.5f; });
  runFor(1.0f);
  m.Stop();
  const glm::vec3 held = at(o);
  runFor(3.0f);
  EXPECT_EQ(at(o), held);
  EXPECT_TRUE(playing(o, "idle"));
  EXPECT_EQ(tweens.count(o), 0u);
  m.currentPoint = 2;
  m.Reset();
  EXPECT_EQ(m.currentPoint, 0);
  // The height of 0.5 is sizeToAdd on top of waypoint 0.
  EXPECT_EQ(at(o), glm::vec3(0, 0.5f, 0));
}

TEST_F(StepMovers, MoveToPathTravelsToTheStartingWaypointInsteadOfJumping) {
  engine::SceneObject& o = walker();
  o.transform().setPosition({0, 0, -10});
  mover(o, path("Lane", kBend), [](iMove& m) {
    m.moveToPath = true;
    m.looptype = LoopType::none;
  });
  // The start frame plus 1 s at 5 per second: half of the 10 units to waypoint 0, so it travels
  // and is not placed there.
  runFor(1.125f);
  EXPECT_NEAR(at(o).z, -5.0f, 1e-3f);
  ASSERT_TRUE(runUntil([&] { return !journal(o).heard.empty(); }, 5.0f));
  EXPECT_EQ(journal(o).heard[0].at, kBend[0]);
}

TEST_F(StepMovers, WithoutAPathNothingMoves) {
  LogCapture log;
  engine::SceneObject& o = walker("Skipper");
  o.addComponent<iMove>().onStart = true;
  run(3);
  EXPECT_TRUE(log.hasPart("Skipper has no path! Please set Path Container."));
  EXPECT_EQ(tweens.count(o), 0u);
}
