// The tweened path movers, hoMove and hoMoveCar, driven frame by frame.
#include "game/paths/ho_move.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <type_traits>

#include "engine/math/math.h"
#include "path_test_world.h"

using path_testing::distance;
using path_testing::Journal;
using path_testing::PathWorld;
using testing_support::LogCapture;
using trawler::hoMove;
using trawler::hoMoveCar;
using trawler::LoopType;
using trawler::PathManager;
using trawler::TimeValue;
using Texts = std::vector<std::string>;

namespace {

// Drives hoMove and hoMoveCar through whole journeys in small fixed frames and compares position,
// animation clip, tween count and the log of waypoint messages. mover() attaches a component that
// starts by itself; its callback overrides defaults before the first frame. As a mover reaches a
// waypoint it sends that waypoint's messages, and the journal records text, position and time of
// each, so tests can wait for a message with runUntil and then judge order and timing. Unless a
// test sets them, speed is 5 and the loop type is the repeating one.
class TweenedMovers : public PathWorld {
 protected:
  // A mover on `p` that starts by itself, with straight segments unless told otherwise.
  template <class M = hoMove>
  M& mover(engine::SceneObject& o, PathManager& p,
           const std::function<void(std::type_identity_t<M>&)>& set = {}) {
    // type_identity_t keeps the callback out of template deduction: a lambda is no std::function,
    // so deducing M from it would fail, and M comes from the default or from an explicit argument
    // such as mover<hoMoveCar>.
    M& m = o.addComponent<M>();
    m.pathContainer = &p;
    m.onStart = true;
    m.pathtype = trawler::PathType::linear;
    m.walkAnim = "walk";
    m.idleAnim = "idle";
    m._messages = arrivals(p.waypoints.size());
    if (set) set(m);
    return m;
  }
  glm::vec3 at(engine::SceneObject& o) const { return o.transform().position(); }
};

const std::vector<glm::vec3> kSquare = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
const std::vector<glm::vec3> kLine = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};

}  // namespace

TEST_F(TweenedMovers, TwoWaypointsInNoneModeMakeOneSegmentThenRestOnTheSecond) {
  engine::SceneObject& o = walker();
  mover(o, path("Pier", {{0, 0, 0}, {10, 0, 0}}), [](hoMove& m) { m.looptype = LoopType::none; });
  // Ten units at 5 per second take 2 s, so after 1 s the walker is between the waypoints and after
  // 3 s it has finished.
  runFor(1.0f);
  EXPECT_GT(at(o).x, 0.0f);
  EXPECT_LT(at(o).x, 10.0f);
  EXPECT_TRUE(playing(o, "walk"));
  runFor(2.0f);
  EXPECT_EQ(at(o), glm::vec3(10, 0, 0));
  EXPECT_TRUE(playing(o, "idle"));
  EXPECT_EQ(tweens.count(o), 0u);  // the path tween is killed
  EXPECT_EQ(journal(o).texts(), (Texts{"0", "1"}));
  runFor(2.0f);
  EXPECT_EQ(at(o), glm::vec3(10, 0, 0));
}

TEST_F(TweenedMovers, AThreeSecondStopStandsOnTheWaypointWithTheIdleClip) {
  engine::SceneObject& o = walker();
  mover(o, path("Lane", kLine), [](hoMove& m) {
    m.looptype = LoopType::none;
    m.StopAtPoint = {0.0f, 3.0f};  // shorter than the path: extended with 0
  });
  ASSERT_TRUE(runUntil([&] { return journal(o).heard.size() == 2; }, 5.0f));
  const float arrived = journal(o).heard[1].time;
  EXPECT_EQ(journal(o).heard[1].at, kLine[1]);
  // 2.875 s is one 0.125 s frame short of the stop's 3 s; the 0.375 s further down is three
  // frames, which passes the end and leaves the next segment time to show movement.
  runFor(2.875f);  // still inside the 3 s of game time
  EXPECT_EQ(at(o), kLine[1]);
  EXPECT_TRUE(playing(o, "idle"));
  runFor(0.375f);
  EXPECT_GT(at(o).x, 10.0f);
  EXPECT_TRUE(playing(o, "walk"));
  EXPECT_NEAR(now() - arrived, 3.25f, 1e-4f);
}

// Four waypoints give a first pass of four messages, and each later pass adds three, because the
// turning point belongs to both passes but speaks once: 4 + 3 + 3 = 10.
TEST_F(TweenedMovers, PingPongGoesBackAndForthAndSendsAnEndsMessagesOnceAsTheNextPassStarts) {
  engine::SceneObject& o = walker();
  mover(o, path("Beat", kSquare), [](hoMove& m) {
    m.looptype = LoopType::pingPong;
    m.speed = 20.0f;
  });
  ASSERT_TRUE(runUntil([&] { return journal(o).heard.size() >= 10; }, 20.0f));
  const std::vector<path_testing::Heard> heard(journal(o).heard.begin(), journal(o).heard.begin() + 10);
  Texts order;
  for (const auto& h : heard) order.push_back(h.what);
  EXPECT_EQ(order, (Texts{"0", "1", "2", "3", "2", "1", "0", "1", "2", "3"}));
  // Each text is the waypoint's index, so it also looks up where the object must have stood when
  // the message went out.
  for (const auto& h : heard) EXPECT_EQ(h.at, kSquare[static_cast<std::size_t>(std::stoi(h.what))]) << h.what;
}

TEST_F(TweenedMovers, PauseDuringAStopEndsItAndResumeStartsTheNextSegment) {
  engine::SceneObject& o = walker();
  hoMove& m = mover(o, path("Lane", kLine), [](hoMove& mv) {
    mv.looptype = LoopType::none;
    mv.StopAtPoint = {0.0f, 10.0f, 0.0f};
  });
  ASSERT_TRUE(runUntil([&] { return journal(o).heard.size() == 2; }, 5.0f));
  runFor(1.0f);
  m.Pause();
  EXPECT_TRUE(m.waiting());
  EXPECT_TRUE(playing(o, "idle"));
  runFor(3.0f);
  EXPECT_EQ(at(o), kLine[1]);  // held while paused
  m.Resume();
  EXPECT_TRUE(playing(o, "walk"));
  // Since the stop began 1 + 3 + 0.5 = 4.5 s have passed, far less than its 10 s, so movement here
  // shows that the pause cancelled the rest of the stop.
  runFor(0.5f);
  EXPECT_GT(at(o).x, 10.0f);  // the 10 s stop is over: the next segment runs
  ASSERT_TRUE(runUntil([&] { return journal(o).heard.size() == 3; }, 5.0f));
  EXPECT_EQ(journal(o).heard[2].at, kLine[2]);
}

TEST_F(TweenedMovers, PauseDuringASegmentHoldsTheObjectWhereItIs) {
  engine::SceneObject& o = walker();
  hoMove& m = mover(o, path("Lane", kLine), [](hoMove& mv) { mv.looptype = LoopType::none; });
  runFor(1.0f);
  m.Pause();
  const glm::vec3 held = at(o);
  runFor(2.0f);
  EXPECT_EQ(at(o), held);
  m.Resume();
  runFor(0.5f);
  // Half a second at 5 per second is 2.5 units. If the pause had counted as travel time, the 2 s
  // would have added another 10.
  EXPECT_NEAR(at(o).x - held.x, 2.5f, 1e-3f);
}

// `speed` means units per second in one mode and seconds for the whole path in the other, so
// raising it from 5 to 10 doubles the pace in the first and halves it in the second: 40 / 5 = 8
// units per second becomes 40 / 10 = 4.
TEST_F(TweenedMovers, ChangeSpeedScalesThePaceInBothModes) {
  struct Case {
    const char* name;
    TimeValue mode;
    float paceBefore, paceAfter;  // units per second on a 40-unit path with speed 5, then 10
  };
  for (const Case& c : {Case{"speed: 5 then 10 units per second", TimeValue::speed, 5.0f, 10.0f},
                        Case{"time: the 5 s path becomes a 10 s one", TimeValue::time, 8.0f, 4.0f}}) {
    SCOPED_TRACE(c.name);
    engine::SceneObject& o = walker();
    hoMove& m = mover(o, path("Long", {{0, 0, 0}, {40, 0, 0}}), [&](hoMove& mv) {
      mv.looptype = LoopType::none;
      mv.timeValue = c.mode;
    });
    runFor(1.0f);
    float x = at(o).x;
    runFor(0.5f);
    EXPECT_NEAR(at(o).x - x, c.paceBefore * 0.5f, 1e-3f);
    m.ChangeSpeed(10.0f);
    x = at(o).x;
    runFor(0.5f);
    EXPECT_NEAR(at(o).x - x, c.paceAfter * 0.5f, 1e-3f);
    EXPECT_EQ(m.speed, 10.0f);
    // Path and walker are removed, and a frame run, so that the next case starts without them.
    world.destroy(m.pathContainer->object());
    world.destroy(o);
    run(1);
  }
}

TEST_F(TweenedMovers, ChangeSpeedRejectsASpeedThatCannotBeUsed) {
  LogCapture log;
  engine::SceneObject& o = walker();
  hoMove& m = mover(o, path("Lane", kLine), [](hoMove& mv) { mv.timeValue = TimeValue::time; });
  run(1);
  m.ChangeSpeed(0.0f);
  // NaN needs a case of its own: it compares false with everything, so a check written as `speed
  // <= 0` would let it pass.
  m.ChangeSpeed(std::nanf(""));
  EXPECT_EQ(m.speed, 5.0f);
  EXPECT_EQ(log.lines.size(), 2u);
  EXPECT_TRUE(log.hasPart("ChangeSpeed needs a path time above 0 seconds"));
}

TEST_F(TweenedMovers, MoveToPathWaitsThenGlidesOntoThePathAndFollowsIt) {
  engine::SceneObject& o = walker();
  o.transform().setPosition({0, 0, -10});
  hoMove& m = mover(o, path("Dock", kLine), [](hoMove& mv) {
    mv.looptype = LoopType::none;
    mv.moveToPath = true;
    mv.carStartForWait = 2.0f;
    mv.pathtype = trawler::PathType::curved;
  });
  runFor(2.0f);
  EXPECT_EQ(at(o), glm::vec3(0, 0, -10));  // still waiting
  runFor(0.5f);
  EXPECT_GT(at(o).z, -10.0f);  // gliding
  // The glide is not part of the path, so no message goes out until waypoint 0 is reached.
  EXPECT_TRUE(journal(o).heard.empty());
  ASSERT_TRUE(runUntil([&] { return journal(o).heard.size() == 3; }, 10.0f));
  const auto& heard = journal(o).heard;
  EXPECT_EQ(heard[0].at, kLine[0]);  // reached the first waypoint, then the path
  EXPECT_GE(heard[0].time, 4.0f);    // 2 s of waiting, then at least 10 units at 5 per second
  EXPECT_EQ(heard[2].at, kLine[2]);
  EXPECT_FALSE(m.moveToPath);
}

TEST_F(TweenedMovers, LoopStartsOverOnTheFirstWaypointDirectlyOrAlongTheClosingStretch) {
  struct Case {
    bool closePath;
    float minGap, maxGap;  // seconds between the last waypoint's message and the first one's
  };
  // The right angle is at waypoint 1, so the stretch from waypoint 2 back to 0 lies on x == z, a
  // line the two legs touch only at its ends.
  const std::vector<glm::vec3> triangle = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
  // The closing stretch is sqrt(200), about 14.14 units, and takes some 1.41 s at 10 per second;
  // the bounds leave room for whole frames of 0.125 s. Without it the jump is instant and both
  // messages carry the same time.
  for (const Case& c : {Case{false, 0.0f, 0.0f}, Case{true, 1.25f, 1.75f}}) {
    SCOPED_TRACE(c.closePath ? "closed" : "open");
    engine::SceneObject& o = walker();
    PathManager& p = path("Round", triangle);
    mover(o, p, [&](hoMove& m) {
      m.speed = 10.0f;
      m.closePath = c.closePath;
    });
    ASSERT_TRUE(runUntil([&] { return journal(o).heard.size() >= 3; }, 5.0f));
    const float last = journal(o).heard[2].time;
    bool offTheLegs = false;  // seen on the hypotenuse, which only the closing stretch travels
    // The time limit ends the loop when the message fails to come, leaving the assertion after it
    // to report that.
    while (journal(o).heard.size() < 4 && now() < last + 3.0f) {
      run(1);
      const glm::vec3 a = at(o);
      if (a.x > 0.5f && a.x < 9.5f && std::abs(a.x - a.z) < 0.01f) offTheLegs = true;
    }
    ASSERT_EQ(journal(o).heard.size(), 4u);
    EXPECT_EQ(journal(o).heard[3].what, "0");
    const float gap = journal(o).heard[3].time - last;
    EXPECT_GE(gap, c.minGap);
    EXPECT_LE(gap, c.maxGap);
    EXPECT_EQ(offTheLegs, c.closePath);
    run(1);
    // The next pass has left from the first waypoint along the first leg: two frames of travel at most.
    EXPECT_EQ(at(o).z, 0.0f);
    EXPECT_LE(at(o).x, 2.5f);
    world.destroy(p.object());
    world.destroy(o);
    run(1);
  }
}

TEST_F(TweenedMovers, RandomOrderVisitsEveryWaypointOncePerPassStartingWhereItStands) {
  const std::vector<glm::vec3> spots = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}, {5, 0, 20}};
  engine::SceneObject& o = walker();
  mover(o, path("Wander", spots), [](hoMove& m) {
    m.looptype = LoopType::random;
    m.speed = 40.0f;
  });
  const std::size_t n = spots.size();
  const std::size_t passes = 4;
  // A pass visits n waypoints; the last one's message opens the next pass, so passes share their ends.
  ASSERT_TRUE(runUntil([&] { return journal(o).heard.size() >= passes * (n - 1) + 1; }, 30.0f));
  const auto& heard = journal(o).heard;
  EXPECT_EQ(heard[0].what, "0");
  std::set<Texts> orders;
  for (std::size_t p = 0; p < passes; ++p) {
    Texts visit;
    // With n = 5, pass p starts at index 4p and takes five entries, so its last one is read again
    // as the first of pass p + 1; four passes need 4 * 4 + 1 = 17 messages.
    for (std::size_t i = 0; i < n; ++i) visit.push_back(heard[p * (n - 1) + i].what);
    Texts sorted = visit;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (Texts{"0", "1", "2", "3", "4"})) << "pass " << p;
    orders.insert(visit);
  }
  // Not left to luck: a pass begins where the previous one ended, so two passes in a row cannot
  // have the same order.
  EXPECT_GT(orders.size(), 1u);  // a new order each pass
  for (const auto& h : heard) EXPECT_EQ(h.at, spots[static_cast<std::size_t>(std::stoi(h.what))]) << h.what;
}

TEST_F(TweenedMovers, ACarRunsItsLoopsThenOneMorePassAndParksOutOfSight) {
  engine::SceneObject& o = walker("car");
  hoMoveCar& car = mover<hoMoveCar>(o, path("Road", kLine), [](hoMoveCar& m) {
    m.numberOfLoop = 2;
    m.speed = 20.0f;
  });
  ASSERT_TRUE(runUntil([&] { return at(o) == hoMoveCar::kParkingPlace; }, 20.0f));
  // Two loops counted down, the second switching to `none` and disabling the component, then one more pass.
  EXPECT_EQ(journal(o).texts(), (Texts{"0", "1", "2", "0", "1", "2", "0", "1", "2"}));
  EXPECT_EQ(car.looptype, LoopType::none);
  EXPECT_FALSE(car.enabled());
  // Ends at 0 and not below, although three passes were made: the extra one is not counted.
  EXPECT_EQ(car.numberOfLoop, 0);
  EXPECT_TRUE(playing(o, "idle"));
  EXPECT_EQ(tweens.count(o), 0u);
  runFor(2.0f);
  EXPECT_EQ(at(o), hoMoveCar::kParkingPlace);
}

// No loop count is set, so `none` by itself is enough to make a car park instead of resting on its
// last waypoint, as a plain hoMove does.
TEST_F(TweenedMovers, ACarInNoneModeParksAfterItsOnePass) {
  engine::SceneObject& o = walker("car");
  mover<hoMoveCar>(o, path("Road", kLine), [](hoMoveCar& m) {
    m.looptype = LoopType::none;
    m.speed = 20.0f;
  });
  ASSERT_TRUE(runUntil([&] { return at(o) == hoMoveCar::kParkingPlace; }, 5.0f));
  EXPECT_EQ(journal(o).texts(), (Texts{"0", "1", "2"}));
}

TEST_F(TweenedMovers, WithoutAUsablePathNothingMovesAndTheFaultIsLogged) {
  LogCapture log;
  engine::SceneObject& none = walker("Skiff");
  none.addComponent<hoMove>().onStart = true;
  engine::SceneObject& shortPath = walker("Dinghy");
  mover(shortPath, path("Stub", {{3, 0, 3}}));
  run(5);
  EXPECT_EQ(none.transform().position(), glm::vec3(0.0f));
  // Still at the origin and not on the lone waypoint at (3, 0, 3): the path is refused before the
  // object is placed.
  EXPECT_EQ(shortPath.transform().position(), glm::vec3(0.0f));
  EXPECT_TRUE(log.hasPart("Skiff has no path! Please set Path Container."));
  EXPECT_TRUE(log.hasPart("Dinghy: path Stub needs at least 2 waypoints, it has 1"));
}

TEST_F(TweenedMovers, AWaypointMessageThatSwitchesThePathLeavesOneMoveRunning) {
  LogCapture log;
  engine::SceneObject& o = walker();
  PathManager& b = path("B", {{0, 0, 50}, {10, 0, 50}});
  hoMove& m = mover(o, path("A", kLine), [](hoMove& mv) {
    mv.looptype = LoopType::none;
    mv.speed = 10.0f;
    mv._messages[1].message[0] = "Switch";
  });
  // Assigned after mover() because it needs m. SetPath then runs from inside the mover's own
  // message sending, while the move along the old path is still in progress.
  journal(o).onSwitch = [&] { m.SetPath(&b); };
  bool overlapped = false;
  ASSERT_TRUE(runUntil(
      [&] {
        // Sampled at each check and kept once true, so an overlap of two tweens seen on the way is
        // still known at the end.
        overlapped = overlapped || tweens.count(o) > 1;
        return at(o) == glm::vec3(10, 0, 50) && tweens.count(o) == 0;
      },
      10.0f));
  // Gives a leftover of path A time to show itself by moving the walker off the end of B.
  runFor(2.0f);
  EXPECT_FALSE(overlapped);
  EXPECT_EQ(at(o), glm::vec3(10, 0, 50));
  // The streamed text is evaluated only on failure, so front() isn't called on an empty list.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  EXPECT_EQ(m.pathContainer.get(), &b);
}

TEST_F(TweenedMovers, ACloneStartsItsOwnMoveAndLeavesTheOriginalsAlone) {
  engine::SceneObject& o = walker();
  hoMove& m =
      mover(o, path("Long", {{0, 0, 0}, {100, 0, 0}}), [](hoMove& mv) { mv.looptype = LoopType::none; });
  runFor(1.0f);
  engine::SceneObject& copy = world.instantiate(o);
  hoMove& c = *copy.getComponent<hoMove>();
  EXPECT_FALSE(c.tween());  // no share in the original's tween
  c.ChangeSpeed(50.0f);
  const float x = at(o).x;
  runFor(0.5f);
  // Half a second at 5 per second; a tween shared with the clone would have run at 50 and covered
  // 25 units.
  EXPECT_NEAR(at(o).x - x, 2.5f, 1e-3f);  // the original keeps its pace
  EXPECT_EQ(tweens.count(copy), 1u);
  EXPECT_EQ(m.speed, 5.0f);
}

TEST_F(TweenedMovers, StopResetAndKill) {
  engine::SceneObject& o = walker();
  hoMove& m = mover(o, path("Lane", kLine), [](hoMove& mv) { mv.sizeToAdd = 1.0f; });
  runFor(1.0f);
  m.Stop();
  const glm::vec3 stopped = at(o);
  EXPECT_TRUE(playing(o, "idle"));
  runFor(1.0f);
  EXPECT_EQ(at(o), stopped);
  EXPECT_EQ(tweens.count(o), 0u);

  m.currentPoint = 2;
  m.Reset();
  EXPECT_EQ(m.currentPoint, 0);
  EXPECT_EQ(at(o), glm::vec3(0, 1, 0));  // on the first waypoint, raised

  m.StartMove();
  runFor(1.0f);
  const std::size_t heard = journal(o).heard.size();
  m.Kill();
  const glm::vec3 killed = at(o);
  // The line is 20 units or 4 s long, so 5 s would have covered what was left of the pass,
  // messages included.
  runFor(5.0f);
  EXPECT_EQ(at(o), killed);  // nothing moves it, and it does not race through the waypoints' messages
  EXPECT_EQ(journal(o).heard.size(), heard);
}

TEST_F(TweenedMovers, RidesRaisedAboveTheWaypointsFacingAlongThePath) {
  engine::SceneObject& o = walker();
  mover(o, path("Bend", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}), [](hoMove& m) {
    m.looptype = LoopType::none;
    m.sizeToAdd = 2.0f;
    m.orientToPath = true;
  });
  run(1);
  EXPECT_EQ(at(o), glm::vec3(0, 2, 0));
  EXPECT_NEAR(o.transform().eulerAngles().y, 90.0f, 0.01f);  // facing the next waypoint, +x
  ASSERT_TRUE(runUntil([&] { return journal(o).heard.size() == 2; }, 5.0f));
  EXPECT_EQ(journal(o).heard[1].at, glm::vec3(10, 2, 0));
  runFor(1.0f);
  // deltaAngle is used because a heading just short of +z reads as almost 360, which a plain
  // comparison with 0 would reject.
  EXPECT_NEAR(engine::math::deltaAngle(o.transform().eulerAngles().y, 0.0f), 0.0f, 0.5f);  // heading +z
}

TEST_F(TweenedMovers, InLocalModeTheMoverFollowsThePathWithItsParent) {
  engine::SceneObject& ship = world.createObject("Ship");
  ship.transform().setPosition({100, 0, 0});
  PathManager& deck = path("Deck", {{100, 0, 0}, {110, 0, 0}}, &ship);
  engine::SceneObject& o = walker("deckhand");
  o.transform().setParent(&ship.transform(), false);
  mover(o, deck, [](hoMove& m) {
    m.looptype = LoopType::none;
    m.local = true;
  });
  runFor(1.0f);
  ship.transform().setPosition({200, 0, 0});  // the ship sails on, the path and the walker with it
  ASSERT_TRUE(runUntil([&] { return journal(o).heard.size() == 2; }, 5.0f));
  // In the ship's frame the path runs from 0 to 10. The walker ends at 10 there and at 200 + 10 =
  // 210 in the world; targets fixed in world space would have left it at 110.
  EXPECT_EQ(o.transform().localPosition(), glm::vec3(10, 0, 0));
  EXPECT_EQ(at(o), glm::vec3(210, 0, 0));
}
