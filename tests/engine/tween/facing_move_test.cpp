// The stepwise mover's step: a straight move that turns the object to face where it is going, over a given
// time.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/math/math.h"
#include "tests/support/log_capture.h"
#include "tween_fixture.h"

using engine::Ease;
using tween_testing::TweenTest;

namespace {

class FacingMoves : public TweenTest {};

// Counts the operations the stepwise mover wires by name.
struct Step : engine::ComponentOf<Step> {
  int updates = 0;
  int completions = 0;
  // Returning false for other names tells the caller that the operation was not handled here.
  bool receive(std::string_view op, const engine::Value&) override {
    if (op == "LockAxis")
      ++updates;
    else if (op == "NextWaypoint")
      ++completions;
    else
      return false;
    return true;
  }
};

float heading(const engine::SceneObject& o) {
  return o.transform().eulerAngles().y;
}

}  // namespace

TEST_F(FacingMoves, TurnsTowardTheTravelDirectionOverTheTurnTimeWhileMoving) {
  struct Case {
    float turnSeconds;
    float at;       // seconds into the 2 s move
    float heading;  // degrees; the move heads +x (90) from a start facing +z (0)
  };
  // The turn has its own clock. A 1 s turn is halfway at 0.5 s and then holds 90; a 4 s turn is
  // only at 45 degrees when the 2 s move ends; a zero turn is complete by the first frame.
  for (const Case& c : {Case{1.0f, 0.5f, 45.0f}, Case{1.0f, 1.0f, 90.0f}, Case{1.0f, 1.5f, 90.0f},
                        Case{0.0f, 0.125f, 90.0f}, Case{4.0f, 2.0f, 45.0f}}) {
    SCOPED_TRACE(std::to_string(c.turnSeconds) + " s turn, at " + std::to_string(c.at));
    auto& o = make("walker");
    tweens.moveToFacing(o, {10, 0, 0}, c.turnSeconds, {.time = 2.0f, .ease = Ease::Linear});
    runFor(c.at);
    EXPECT_NEAR(heading(o), c.heading, 0.01f);
    // 10 units in 2 s is 5 units a second, whatever the turn time.
    EXPECT_NEAR(o.transform().position().x, 5.0f * c.at, 1e-4f);
    world.destroy(o);
    run(1);
  }
}

TEST_F(FacingMoves, CallsItsUpdateAndCompletionOperationsByNameAndEndsOnTheTarget) {
  auto& o = make("walker");
  auto& step = o.addComponent<Step>();
  // With speedBased, time is a speed: 6 units at 3 units a second take 2 s, which is 16 frames.
  auto h = tweens.moveToFacing(o, {0, 0, 6}, 0.5f,
                               {.time = 3.0f,
                                .speedBased = true,
                                .ease = Ease::Linear,
                                .onUpdateMessage = "LockAxis",
                                .onCompleteMessage = "NextWaypoint"});
  // Stops one frame short, so the single frame after it must be the one that lands and sends the
  // completion.
  runFor(2.0f - kFrame);
  EXPECT_FALSE(h.done());
  EXPECT_EQ(step.completions, 0);
  run(1);
  EXPECT_TRUE(h.done());
  EXPECT_EQ(o.transform().position(), glm::vec3(0, 0, 6));
  EXPECT_EQ(step.updates, 16);  // every frame of the 2 s at 8 frames a second, the landing included
  EXPECT_EQ(step.completions, 1);
}

TEST_F(FacingMoves, IsAMoveThatStoppingTheObjectsMovesEndsSilently) {
  auto& o = make("walker");
  auto& step = o.addComponent<Step>();
  auto h = tweens.moveToFacing(o, {10, 0, 0}, 0.0f, {.time = 1.0f, .onCompleteMessage = "NextWaypoint"});
  auto spin = tweens.rotateBy(o, {0, 0, 30}, {.time = 5.0f});
  run(2);
  // The moving-and-facing tween counts as a Position tween although it also turns the object, so
  // this ends it and leaves the rotation tween alone.
  tweens.stopAll(o, engine::TweenProperty::Position);
  // Together with the first 2 frames this passes the move's 8, so a move that had survived would
  // have reached x = 10 and sent its message.
  run(10);
  // A stopped tween reads as done, so done alone does not mean that the completion message was
  // sent.
  EXPECT_TRUE(h.done());
  EXPECT_EQ(step.completions, 0);
  EXPECT_LT(o.transform().position().x, 10.0f);
  EXPECT_FALSE(spin.done());
}

TEST_F(FacingMoves, AMoveOntoItsOwnTargetKeepsItsRotationAndABadTurnTimeIsReported) {
  testing_support::LogCapture capture;
  std::vector<std::string>& lines = capture.lines;
  auto& still = make("still", {3, 0, 3});
  still.transform().setEulerAngles({0, 30, 0});
  // Start and target coincide, so there is no direction to face and the 30 degrees must stay.
  tweens.moveToFacing(still, {3, 0, 3}, 0.0f, {.time = 0.5f});
  auto& bad = make("bad");
  // A negative turn time is reported and then acts as zero; the move itself still runs.
  tweens.moveToFacing(bad, {0, 0, -4}, -1.0f, {.time = 0.5f});
  run(5);
  EXPECT_NEAR(heading(still), 30.0f, 1e-3f);
  EXPECT_NEAR(heading(bad), 180.0f, 0.01f);  // turned at once
  // One line in all: the zero-length move must not be reported.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("turn time"), std::string::npos);
}

TEST_F(FacingMoves, InLocalSpaceItMovesAndFacesInTheParentsSpace) {
  auto& parent = make("deck", {100, 0, 0});
  parent.transform().setEulerAngles({0, 90, 0});
  auto& o = world.createObject("crew", &parent);
  // The deck is turned 90 degrees, so its local +z is the world's +x: local (0, 0, 4) is world
  // (104, 0, 0).
  tweens.moveToFacing(o, {0, 0, 4}, 0.0f, {.time = 1.0f, .space = engine::Space::Local});
  runFor(1.0f);
  EXPECT_NEAR(glm::length(o.transform().localPosition() - glm::vec3(0, 0, 4)), 0.0f, 1e-4f);
  // The difference is taken as an angle because a heading of 0 may read as almost 360.
  EXPECT_NEAR(engine::math::deltaAngle(o.transform().localEulerAngles().y, 0.0f), 0.0f, 0.01f);
  EXPECT_NEAR(glm::length(o.transform().position() - glm::vec3(104, 0, 0)), 0.0f, 1e-3f);
}
