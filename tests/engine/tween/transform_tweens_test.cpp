// Moves, scales, punches and rotations on an object's transform.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/math/math.h"
#include "tween_fixture.h"

using engine::Ease;
using engine::Space;
using tween_testing::Effect;
using tween_testing::TweenTest;

namespace {
// Adds nothing to TweenTest, so times here are counted in its frames of 0.125 s unless a test
// passes its own step.
class TransformTweens : public TweenTest {};
}  // namespace

TEST_F(TransformTweens, MoveToOnOneAxisLeavesTheOthers) {
  auto& o = make("o", {1, 2, 3});
  // Only y is named in the target, so the tween may write only y. If it wrote the whole vector,
  // the x of 7 set below would fall back to 1.
  auto h = tweens.moveTo(o, {.y = 10.0f}, {.time = 1.0f, .ease = Ease::Linear});
  runFor(0.5f);
  // Linear, so halfway from 2 to 10 is 2 + 8 * 0.5 = 6.
  EXPECT_FLOAT_EQ(o.transform().position().y, 6.0f);
  o.transform().setPosition({7, o.transform().position().y, 3});  // something else moves x meanwhile
  runFor(0.5f);
  EXPECT_EQ(o.transform().position(), glm::vec3(7, 10, 3));
  EXPECT_TRUE(h.done());
}

TEST_F(TransformTweens, WorldAndLocalSpaceUnderAParent) {
  struct Case {
    Space space;
    glm::vec3 target;
  };
  // The parent's quarter turn and doubled scale make the two spaces disagree: a move along world x
  // is a move along the child's local z. Holding world y and z therefore takes a conversion on the
  // way, hence the tolerances, while the local case must come out exact.
  for (const Case& c : {Case{Space::World, {50, 0, 0}}, Case{Space::Local, {5, 0, 0}}}) {
    SCOPED_TRACE(c.space == Space::World ? "world" : "local");
    auto& parent = make("parent", {100, 0, 0});
    parent.transform().setLocalScale(glm::vec3(2.0f));
    parent.transform().setLocalEulerAngles({0, 90, 0});
    auto& child = world.createObject("child", &parent);
    child.transform().setLocalPosition({1, 1, 1});
    const glm::vec3 startWorld = child.transform().position();
    tweens.moveTo(child, {.x = c.target.x}, {.time = 0.5f, .space = c.space});
    runFor(0.5f);
    if (c.space == Space::World) {
      EXPECT_NEAR(child.transform().position().x, 50.0f, 1e-4f);
      EXPECT_NEAR(child.transform().position().y, startWorld.y, 1e-4f);
      EXPECT_NEAR(child.transform().position().z, startWorld.z, 1e-4f);
    } else {
      EXPECT_EQ(child.transform().localPosition(), glm::vec3(5, 1, 1));
    }
    world.destroy(parent);
    run(1);
  }
}

TEST_F(TransformTweens, MoveFromPutsTheObjectAtTheStartAtOnceAndEndsWhereItWas) {
  // The slide-in of a panel placed 1000 units right of its place.
  auto& o = make("panel", {10, 20, 0});
  const glm::vec3 p = o.transform().position();
  // The given value is the start and the present place is the end. The jump to 1010 must come with
  // the call itself and not when the delay ends, or the panel would show in its final place for
  // two frames first.
  tweens.moveFrom(o, {.x = p.x + 1000.0f}, {.time = 0.5f, .delay = 0.25f});
  EXPECT_EQ(o.transform().position(), glm::vec3(1010, 20, 0));
  runFor(0.25f);
  EXPECT_EQ(o.transform().position(), glm::vec3(1010, 20, 0));  // still waiting
  // One frame into the four of the move: the x must lie strictly between the two ends.
  run(1);
  EXPECT_LT(o.transform().position().x, 1010.0f);
  EXPECT_GT(o.transform().position().x, 10.0f);
  runFor(0.5f);
  EXPECT_EQ(o.transform().position(), glm::vec3(10, 20, 0));
}

TEST_F(TransformTweens, MoveByAddsTheOffsetToWhereTheObjectIsAtTheStart) {
  auto& o = make("o", {1, 0, 0});
  // The end is worked out when the delay runs out, not at the call: the object is moved to y = 2
  // while waiting, so it ends at 2 + 5 = 7 and not at 5.
  tweens.moveBy(o, {0, 5, 0}, {.time = 0.5f, .delay = 0.25f});
  runFor(0.125f);
  o.transform().setPosition({1, 2, 0});
  // Covers the last 0.125 s of the delay, the 0.5 s of the move and one spare frame.
  runFor(0.75f);
  EXPECT_EQ(o.transform().position(), glm::vec3(1, 7, 0));
}

TEST_F(TransformTweens, ScaleFromZeroCallsItsCompletionByName) {
  auto& o = make("button");
  auto& effect = o.addComponent<Effect>();
  // With no messageTarget the message goes to the tweened object itself, where Effect turns the
  // name into a method call.
  tweens.scaleFrom(o, glm::vec3(0.0f), {.time = 0.5f, .onCompleteMessage = "TweenComplete"});
  EXPECT_EQ(o.transform().localScale(), glm::vec3(0.0f));
  runFor(0.375f);
  EXPECT_GT(o.transform().localScale().x, 0.5f);
  EXPECT_EQ(effect.completions, 0);
  runFor(0.125f);
  EXPECT_EQ(o.transform().localScale(), glm::vec3(1.0f));
  EXPECT_EQ(effect.completions, 1);
  // Frames after the end must not send the message again.
  run(4);
  EXPECT_EQ(effect.completions, 1);
}

TEST_F(TransformTweens, CompletionByNameCanGoToAnotherObject) {
  auto& o = make("o");
  auto& listener = make("listener").addComponent<Effect>();
  auto& own = o.addComponent<Effect>();
  // A messageTarget replaces the tweened object as receiver, it does not add a second one: the
  // Effect on the object itself stays at zero.
  tweens.scaleTo(o, glm::vec3(2.0f),
                 {.time = 0.25f, .onCompleteMessage = "TweenComplete", .messageTarget = &listener.object()});
  runFor(0.25f);
  EXPECT_EQ(listener.completions, 1);
  EXPECT_EQ(own.completions, 0);
}

TEST_F(TransformTweens, PunchSwingsTheScaleAndReturnsToTheStart) {
  auto& o = make("btn");
  o.transform().setLocalScale({1, 1, 1});
  tweens.punchScale(o, {0.25f, 0.25f, 0.0f}, {.time = 0.55f});
  float high = 1.0f, low = 1.0f;
  // 33 frames of 1/60 s are the 0.55 s of the punch, so the last pass must already finish it. The
  // z amplitude is 0, so z must stay exactly 1 throughout.
  for (int i = 0; i < 33; ++i) {
    world.frame(1.0f / 60);
    const glm::vec3 s = o.transform().localScale();
    high = std::max(high, s.x);
    low = std::min(low, s.x);
    EXPECT_EQ(s.x, s.y);
    EXPECT_EQ(s.z, 1.0f);
    EXPECT_LE(s.x, 1.25f + 1e-5f);
  }
  EXPECT_GT(high, 1.2f);  // swings out by about the amplitude
  EXPECT_LT(low, 0.9f);   // and back past the start
  EXPECT_EQ(o.transform().localScale(), glm::vec3(1.0f));
  EXPECT_EQ(tweens.count(o), 0u);
}

TEST_F(TransformTweens, RotateToGoesTheShortWayRound) {
  auto& o = make("o");
  o.transform().setLocalEulerAngles({0, 350, 0});
  // From 350 to 10 is 20 degrees through 360, so halfway the angle is 0; the long way round would
  // be at 180. Halfway may read as just under 360 too, which is why deltaAngle does the comparing.
  tweens.rotateTo(o, {.y = 10.0f}, {.time = 1.0f, .ease = Ease::Linear});
  runFor(0.5f);
  EXPECT_NEAR(engine::math::deltaAngle(o.transform().eulerAngles().y, 0.0f), 0.0f, 1e-3f);
  runFor(0.5f);
  EXPECT_NEAR(o.transform().eulerAngles().y, 10.0f, 1e-3f);
}

TEST_F(TransformTweens, RotateByTurnsTheFullAmountAboutTheOwnAxes) {
  auto& o = make("o");
  o.transform().setLocalEulerAngles({90, 0, 0});  // own up is world +z, forward world -y
  const glm::vec3 ownUp = o.transform().up();
  // 720 degrees in one second is 90 in a single frame of 0.125 s. The end looks the same as the
  // start, so only this midway check can tell a full turn from none.
  tweens.rotateBy(o, {0, 720, 0}, {.time = 1.0f, .ease = Ease::Linear, .space = Space::Local});
  runFor(0.125f);  // a quarter turn about its own up
  EXPECT_NEAR(glm::length(o.transform().up() - ownUp), 0.0f, 1e-4f);
  EXPECT_NEAR(engine::math::angleBetween(o.transform().forward(), glm::vec3(0, -1, 0)), 90.0f, 1e-2f);
  runFor(0.875f);  // two whole turns: back where it began
  EXPECT_NEAR(engine::math::angleBetween(o.transform().localRotation(), engine::math::fromEuler({90, 0, 0})),
              0.0f, 1e-2f);
}

TEST_F(TransformTweens, ZeroTimeLandsExactlyOnTheTargetOnTheFirstUpdateAfterTheDelay) {
  auto& now = make("now", {0.1f, 0.2f, 0.3f});
  auto& later = make("later");
  // The start and target are not exact in binary, so start + (target - start) may miss by a
  // rounding step. The exact comparison needs the target itself to be written at the end.
  tweens.moveTo(now, glm::vec3(0.7f, 1.3f, -2.9f), {.time = 0.0f, .ease = Ease::OutElastic});
  // The delay spans two frames: the first update still waits, and the second ends the delay and
  // lands in the same frame.
  tweens.scaleTo(later, glm::vec3(3.0f), {.time = 0.0f, .delay = 0.25f});
  run(1);
  EXPECT_EQ(now.transform().position(), glm::vec3(0.7f, 1.3f, -2.9f));
  EXPECT_EQ(later.transform().localScale(), glm::vec3(1.0f));
  run(1);
  EXPECT_EQ(later.transform().localScale(), glm::vec3(3.0f));
}

TEST_F(TransformTweens, NonZeroTimeEndsExactlyOnTheTarget) {
  auto& o = make("o", {0.1f, 0.0f, 0.0f});
  tweens.moveTo(o, {.x = 0.3f}, {.time = 0.3f, .ease = Ease::InOutSine});
  // 18 frames make 0.3 s; the two extra ones make sure that the end is passed and that the value
  // stays there.
  run(20, 1.0f / 60);
  EXPECT_EQ(o.transform().position().x, 0.3f);
}
