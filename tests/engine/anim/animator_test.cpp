/*
 * Drives Animator through small state machines and checks which state it is in, how the clips pose
 * the objects below it, and when it asks the service for updates. Most tests set parameters and
 * then step whole world frames, so the animation service updates the animators; the condition
 * tests call update directly to control the number of steps. A transition is taken during an
 * update, and the entered state starts at time 0 on that frame, which is why expected clip times
 * are one frame shorter than the time run. The last tests cover a service that goes away, machines
 * that compile must refuse, and a world with no service.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "anim_fixture.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "tests/support/log_capture.h"

using namespace engine;
using anim_testing::AnimWorld;

namespace {

// A shark whose tail swings 0 -> 40 degrees over one second while "isSwim1" is on.
std::shared_ptr<const CompiledController> sharkController() {
  auto swim = std::make_shared<AnimationClip>("swim");
  // The path is relative to the object that carries the animator, so the fixture must create Body
  // under the shark and Tail under Body by these exact names.
  swim->add("Body/Tail", Channel::RotationY, AnimationCurve::linear(0, 0, 1, 40));
  auto idle = std::make_shared<AnimationClip>("idle");
  // Idle animates the body and swim the tail, with no channel in common. In a blend, the state
  // that lacks a channel contributes the rest pose for it.
  idle->add("Body", Channel::PositionY, AnimationCurve::linear(0, 0, 1, 1));
  AnimatorController c;
  c.addParameter("isSwim1", ParameterType::Bool)
      .addParameter("speed", ParameterType::Float, 1.5f)
      .addParameter("lap", ParameterType::Int, 3)
      .addParameter("bite", ParameterType::Trigger)
      .addState("Idle", idle)
      .addState("Swim", swim)
      .addState("Bite", nullptr);
  // A zero duration switches within one update, with no fade in between. The way back below takes
  // half a second, which is what the cross-fade tests measure.
  c.addTransition("Idle", "Swim", 0.0f).conditions = {{"isSwim1", ConditionMode::If}};
  c.addTransition("Swim", "Idle", 0.5f).conditions = {{"isSwim1", ConditionMode::IfNot}};
  // An empty source name means the transition may be taken from any state.
  c.addTransition("", "Bite", 0.0f).conditions = {{"bite", ConditionMode::If}};
  // A transition with neither a condition nor an exit time is refused by compile, so this one
  // needs its exit time, even at 0.
  c.addTransition("Bite", "Idle", 0.0f).exitTime = 0.0f;
  return compile(c);
}

class AnimatorTest : public AnimWorld {
 protected:
  // The base class has already registered the service and the member initialiser has created the
  // shark, so the animator finds both in place. The hierarchy is built before the controller is
  // set, so the clip paths have objects to name.
  AnimatorTest() {
    auto& body = world.createObject("Body", &shark);
    tail = &world.createObject("Tail", &body).transform();
    animator = &shark.addComponent<Animator>();
    animator->setController(sharkController());
  }
  float tailAngle() const { return tail->localEulerAngles().y; }

  // Base members are constructed first, so the world is ready when this initialiser runs. The
  // reference stays bound to the same shark for the whole test.
  SceneObject& shark = world.createObject("shark");
  Transform* tail = nullptr;
  Animator* animator = nullptr;
};

// The values expected first are the defaults given to addParameter in sharkController; a Bool
// added without one starts false.
TEST_F(AnimatorTest, ParametersStartAtTheirDefaultsAndKeepTheirType) {
  EXPECT_TRUE(animator->hasParameter("isSwim1"));
  EXPECT_FALSE(animator->hasParameter("isSwim2"));
  EXPECT_FALSE(animator->getBool("isSwim1"));
  EXPECT_FLOAT_EQ(animator->getFloat("speed"), 1.5f);
  EXPECT_EQ(animator->getInteger("lap"), 3);

  animator->setBool("isSwim1", true);
  animator->setFloat("speed", 4.0f);
  animator->setInteger("lap", 7);
  EXPECT_TRUE(animator->getBool("isSwim1"));
  EXPECT_FLOAT_EQ(animator->getFloat("speed"), 4.0f);
  EXPECT_EQ(animator->getInteger("lap"), 7);

  // Capturing starts after the valid calls, so the line count below covers just the faulty ones.
  testing_support::LogCapture capture;
  std::vector<std::string>& lines = capture.lines;
  animator->setFloat("isSwim1", 2.0f);  // wrong type: ignored
  animator->setBool("Dancing", true);   // missing: ignored
  animator->setBool("Dancing", true);   // reported once
  EXPECT_TRUE(animator->getBool("isSwim1"));
  // Reading a missing bool gives false, and the earlier failed write has not created the
  // parameter.
  EXPECT_FALSE(animator->getBool("Dancing"));
  // Three faulty calls give two lines, because the repeated missing name is reported once.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("'isSwim1' is a bool, not a float"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("no parameter 'Dancing'"), std::string::npos) << lines[1];
}

TEST_F(AnimatorTest, ABoolTakesTheTransitionAndTheClipPosesTheTail) {
  // Ten frames in Idle, which has no curve for the tail, so the tail stays at its rest angle.
  run(0.5f);
  EXPECT_EQ(animator->currentState(), "Idle");
  EXPECT_NEAR(tailAngle(), 0.0f, 1e-3f);
  animator->setBool("isSwim1", true);
  // One frame is enough to enter Swim, but the swim clip is still at time 0 when that frame ends.
  run(0.05f);
  EXPECT_EQ(animator->currentState(), "Swim");
  // Five frames of 0.05 s put the clip at 0.25 s, and at 40 degrees per second the tail stands at
  // 10.
  run(0.25f);
  EXPECT_NEAR(tailAngle(), 40.0f * 0.25f, 1e-2f);
  // Leaving the swim: a half-second cross-fade back to idle, the tail easing to its rest angle.
  animator->setBool("isSwim1", false);
  run(0.05f);
  // While a fade runs, currentState still names the state being left and nextState the one being
  // entered.
  EXPECT_TRUE(animator->inTransition());
  EXPECT_EQ(animator->nextState(), "Idle");
  // Eleven frames, one more than the ten that the half-second fade needs, so that rounding in the
  // summed steps cannot leave it unfinished.
  run(0.55f);
  EXPECT_FALSE(animator->inTransition());
  EXPECT_EQ(animator->currentState(), "Idle");
  EXPECT_NEAR(tailAngle(), 0.0f, 1e-3f);
}

// Where nothing is drawn, a part that only drawing could see is left unposed while the states run on; once
// something else could see it, it is posed again from the next frame.
TEST_F(AnimatorTest, PartsNothingCanSeeStayUnposedWhileTheStatesRunOn) {
  // An empty component whose sole purpose is to make the tail's component list non-empty, so that
  // the test below counts it as seen.
  class Marker : public ComponentOf<Marker> {};
  // Body and Tail carry no components at first, so both count as unseen, while the shark has its
  // animator.
  animation.setUnseenTest([](const SceneObject& o) { return o.components().empty(); });
  animator->setBool("isSwim1", true);
  run(0.3f);
  EXPECT_EQ(animator->currentState(), "Swim");
  // Six frames ran: the first entered Swim and the other five advanced it, so the state's time
  // moved although the tail did not.
  EXPECT_NEAR(animator->stateTime(), 0.25f, 1e-4f);
  EXPECT_EQ(tailAngle(), 0.0f);
  tail->object().addComponent<Marker>();
  run(0.05f);
  // The pose comes from the state's running time, not from where posing stopped: at 0.3 s the tail
  // jumps straight to 12 degrees.
  EXPECT_NEAR(tailAngle(), 40.0f * 0.3f, 1e-2f);
}

TEST_F(AnimatorTest, CrossFadeBlendsTheTwoStates) {
  animator->setBool("isSwim1", true);
  run(1.0f);  // swim has played 0.95 s
  animator->setBool("isSwim1", false);
  run(0.3f);  // the fade starts on the first of these frames: 0.25 s into 0.5 s
  ASSERT_TRUE(animator->inTransition());
  // Swim (at 1.25 s, looped to 0.25: 10 degrees) weighs 0.5; idle leaves the tail at its rest angle.
  EXPECT_NEAR(tailAngle(), 5.0f, 1e-2f);
  // Idle (0.25 s in: body raised 0.25) weighs 0.5; swim leaves the body at rest.
  EXPECT_NEAR(tail->parent()->localPosition().y, 0.125f, 1e-3f);
}

TEST_F(AnimatorTest, ATriggerFiresOnceAndIsConsumed) {
  animator->setTrigger("bite");
  run(0.05f);
  EXPECT_EQ(animator->currentState(), "Bite");
  run(0.05f);  // Bite has no clip: its exit time is met at once
  EXPECT_EQ(animator->currentState(), "Idle");
  // Four more frames give a trigger that was still set time to lead back to Bite, since that
  // transition is open from any state.
  run(0.2f);
  EXPECT_EQ(animator->currentState(), "Idle") << "the trigger was used up";
}

TEST_F(AnimatorTest, ADisabledAnimatorHoldsItsPoseAndIgnoresUpdates) {
  animator->setBool("isSwim1", true);
  run(0.3f);
  const float held = tailAngle();
  const float time = animator->stateTime();
  animator->setEnabled(false);
  // Disabling takes the animator off the service's list, so world frames no longer reach it.
  EXPECT_EQ(animation.animatorCount(), 0u);
  // Parameters can still be set while disabled. The value is stored but no transition is searched,
  // so the fade to Idle begins on the first frame after enabling.
  animator->setBool("isSwim1", false);
  run(0.5f);
  animator->update(0.5f);  // a direct call is ignored too
  // Exact comparison is intended here: nothing may write the pose or the time while disabled, not
  // even with a rounding difference.
  EXPECT_EQ(tailAngle(), held);
  EXPECT_EQ(animator->currentState(), "Swim");
  EXPECT_EQ(animator->stateTime(), time);
  animator->setEnabled(true);  // carries on from where it was
  EXPECT_EQ(animation.animatorCount(), 1u);
  run(0.05f);
  EXPECT_TRUE(animator->inTransition());
}

TEST_F(AnimatorTest, PausedGameFreezesThePose) {
  animator->setBool("isSwim1", true);
  run(0.3f);
  const float held = tailAngle();
  // Frames keep running at a time scale of 0, but no game time passes, so the tail must keep the
  // very same angle.
  world.clock().setTimeScale(0.0f);
  run(0.5f);
  EXPECT_EQ(tailAngle(), held);
}

TEST_F(AnimatorTest, ACopyStartsInTheEntryStateWithTheParameterValues) {
  animator->setBool("isSwim1", true);
  // Two frames put the source animator in Swim, so finding the copy in Idle shows that the current
  // state is not copied along with the parameter values.
  run(0.1f);
  Animator& copy = *world.instantiate(shark).getComponent<Animator>();
  EXPECT_EQ(copy.currentState(), "Idle");
  EXPECT_TRUE(copy.getBool("isSwim1"));
  // The copy registers itself with the service as well, so both animators receive updates.
  EXPECT_EQ(animation.animatorCount(), 2u);
}

// A slot keeps the place of the parameter it was found at only while the animator and its controller are the
// ones it was found in: a copy, or a new controller with the parameter elsewhere or missing, looks it up
// again.
TEST_F(AnimatorTest, AParameterSlotFollowsTheAnimatorAndItsController) {
  // One slot is used for every call below, on purpose, so it carries a remembered place from one
  // animator and controller into the next.
  Animator::ParameterSlot slot;
  animator->setBool(slot, "isSwim1", true);
  EXPECT_TRUE(animator->getBool("isSwim1"));
  animator->setBool(slot, "isSwim1", false);
  EXPECT_FALSE(animator->getBool("isSwim1"));

  Animator& copy = *world.instantiate(shark).getComponent<Animator>();
  copy.setBool(slot, "isSwim1", true);
  EXPECT_TRUE(copy.getBool("isSwim1"));
  // The slot was last used on the first animator. Had its place been tied to that animator, the
  // write would have landed there.
  EXPECT_FALSE(animator->getBool("isSwim1"));

  AnimatorController moved;
  // The bool moves from first to second place and the float takes the first. A stale place would
  // write into speed, so its default of 2 is checked as well.
  moved.addParameter("speed", ParameterType::Float, 2.0f).addParameter("isSwim1", ParameterType::Bool);
  moved.addState("Idle", nullptr);
  copy.setController(compile(moved));
  copy.setBool(slot, "isSwim1", true);
  EXPECT_TRUE(copy.getBool("isSwim1"));
  EXPECT_FLOAT_EQ(copy.getFloat("speed"), 2.0f);

  testing_support::LogCapture capture;
  AnimatorController none;
  // The name is found again but with another type, so the write must be refused, leaving the float
  // at 0, and two calls through the slot log one line.
  none.addParameter("isSwim1", ParameterType::Float).addState("Idle", nullptr);
  copy.setController(compile(none));
  copy.setBool(slot, "isSwim1", true);
  copy.setBool(slot, "isSwim1", true);
  EXPECT_FLOAT_EQ(copy.getFloat("isSwim1"), 0.0f);
  ASSERT_EQ(capture.lines.size(), 1u);
  EXPECT_NE(capture.lines[0].find("'isSwim1' is a float, not a bool"), std::string::npos) << capture.lines[0];
}

class AnimatorConditions : public AnimWorld {};

// Checks one condition per row by letting it guard an immediate transition from A to B. The
// comparisons are strict: Greater does not fire at 0.5 against 0.5, nor at 3 against 3.
TEST_F(AnimatorConditions, TestTheirParameterAsTheirModeSays) {
  struct Case {
    ParameterType type;
    ConditionMode mode;
    float threshold, value;
    bool fires;
  };
  const Case cases[] = {
      {ParameterType::Float, ConditionMode::Greater, 0.5f, 0.6f, true},
      {ParameterType::Float, ConditionMode::Greater, 0.5f, 0.5f, false},
      {ParameterType::Float, ConditionMode::Less, 0.5f, 0.4f, true},
      {ParameterType::Int, ConditionMode::Equals, 3.0f, 3.0f, true},
      {ParameterType::Int, ConditionMode::Equals, 3.0f, 4.0f, false},
      {ParameterType::Int, ConditionMode::NotEqual, 3.0f, 4.0f, true},
      {ParameterType::Int, ConditionMode::Greater, 3.0f, 3.0f, false},
      {ParameterType::Bool, ConditionMode::IfNot, 0.0f, 0.0f, true},
      {ParameterType::Bool, ConditionMode::IfNot, 0.0f, 1.0f, false},
  };
  for (const Case& c : cases) {
    AnimatorController ctl;
    ctl.addParameter("p", c.type).addState("A", nullptr).addState("B", nullptr);
    ctl.addTransition("A", "B", 0.0f).conditions = {{"p", c.mode, c.threshold}};
    // Every row gets its own object and animator, so no state or parameter value carries over from
    // the row before.
    auto& a = world.createObject("a").addComponent<Animator>();
    a.setController(ctl);
    // The setter has to match the parameter's type, because a setter of another type is ignored
    // and the condition would then test the default.
    if (c.type == ParameterType::Float) a.setFloat("p", c.value);
    if (c.type == ParameterType::Int) a.setInteger("p", static_cast<int>(c.value));
    if (c.type == ParameterType::Bool) a.setBool("p", c.value != 0.0f);
    // A single direct update is enough: with a zero fade the state's name tells at once whether
    // the condition held.
    a.update(0.05f);
    EXPECT_EQ(a.currentState(), c.fires ? "B" : "A") << static_cast<int>(c.mode) << " " << c.value;
  }
}

// An animator whose transitions all failed skips the search until a parameter or its state changes: each kind
// of change after quiet frames is still met on the next frame, and a transition waiting on an exit time fires
// when the time comes with nothing else changed.
TEST_F(AnimatorConditions, AQuietAnimatorStillMeetsEachChange) {
  auto clip = std::make_shared<AnimationClip>("one second");
  // An empty path means the animator's own object. The clip gives state A a real length, so that
  // the exit-time case has something to wait for; without a clip an exit time is met at once.
  clip->add("", Channel::PositionY, AnimationCurve::linear(0, 0, 1, 1));
  struct Case {
    const char* name;
    std::function<void(AnimatorController&)> build;
    std::function<void(Animator&)> change;  // after the quiet frames; none for the exit time
  };
  const Case cases[] = {
      {"bool",
       [](AnimatorController& c) {
         c.addParameter("p", ParameterType::Bool);
         c.addTransition("A", "B", 0.0f).conditions = {{"p", ConditionMode::If}};
       },
       [](Animator& a) { a.setBool("p", true); }},
      {"float",
       [](AnimatorController& c) {
         c.addParameter("p", ParameterType::Float);
         c.addTransition("A", "B", 0.0f).conditions = {{"p", ConditionMode::Greater, 0.5f}};
       },
       [](Animator& a) { a.setFloat("p", 0.75f); }},
      {"int",
       [](AnimatorController& c) {
         c.addParameter("p", ParameterType::Int);
         c.addTransition("A", "B", 0.0f).conditions = {{"p", ConditionMode::Equals, 2.0f}};
       },
       [](Animator& a) { a.setInteger("p", 2); }},
      {"trigger, from any state",
       [](AnimatorController& c) {
         c.addParameter("p", ParameterType::Trigger);
         c.addTransition("", "B", 0.0f).conditions = {{"p", ConditionMode::If}};
       },
       [](Animator& a) { a.setTrigger("p"); }},
      {"float set to -0 from 0 (other bits, the same test) and then below 0",
       [](AnimatorController& c) {
         c.addParameter("p", ParameterType::Float);
         c.addTransition("A", "B", 0.0f).conditions = {{"p", ConditionMode::Less, 0.0f}};
       },
       [](Animator& a) {
         // Less than 0 is false for -0, so the animator must stay in A. The sign bit is checked
         // because 0 and -0 compare equal, and a setter that skipped equal values would lose it.
         // The later -1 must then still fire.
         a.setFloat("p", -0.0f);
         a.update(0.05f);
         ASSERT_EQ(a.currentState(), "A");
         EXPECT_TRUE(std::signbit(a.getFloat("p"))) << "the value keeps the bits it was given";
         a.setFloat("p", -1.0f);
       }},
      {"exit time", [](AnimatorController& c) { c.addTransition("A", "B", 0.0f).exitTime = 1.0f; }, nullptr},
  };
  for (const Case& c : cases) {
    AnimatorController ctl;
    ctl.addState("A", clip).addState("B", nullptr);
    c.build(ctl);
    auto& a = world.createObject("a").addComponent<Animator>();
    a.setController(ctl);
    // Half a second of updates with nothing changed. In the exit-time case this is half of A's
    // one-second clip, so A must still be current in every row.
    for (int i = 0; i < 10; ++i) a.update(0.05f);
    EXPECT_EQ(a.currentState(), "A") << c.name;
    if (c.change) {
      c.change(a);
      a.update(0.05f);
    } else {
      // Eleven more updates bring the total to 1.05 s, just past the exit time, with no parameter
      // touched.
      for (int i = 0; i < 11; ++i) a.update(0.05f);
    }
    EXPECT_EQ(a.currentState(), "B") << c.name;
  }
}

// A new controller is searched afresh, even in the same state with the same count of parameter changes.
TEST_F(AnimatorConditions, ANewControllerIsSearchedAfresh) {
  AnimatorController stays, leaves;
  stays.addParameter("p", ParameterType::Bool).addState("A", nullptr).addState("B", nullptr);
  stays.addTransition("A", "B", 0.0f).conditions = {{"p", ConditionMode::If}};
  // The default of 1 starts the bool as true, so this controller can leave A without a setter
  // call. The two controllers are otherwise alike, and the swap shows neither in the state's name
  // nor in a parameter change.
  leaves.addParameter("p", ParameterType::Bool, 1.0f).addState("A", nullptr).addState("B", nullptr);
  leaves.addTransition("A", "B", 0.0f).conditions = {{"p", ConditionMode::If}};
  auto& a = world.createObject("a").addComponent<Animator>();
  a.setController(stays);
  a.update(0.05f);
  // The first update finds no transition to take; the second is a quiet one that may skip the
  // search, which is the condition the swap has to undo.
  a.update(0.05f);
  ASSERT_EQ(a.currentState(), "A");
  a.setController(leaves);
  a.update(0.05f);
  EXPECT_EQ(a.currentState(), "B");
}

// The service must be unset in the world before it is destroyed, while the animator is still
// registered with it. Toggling the animator afterwards must not reach the dead service. There is
// no expectation at the end: getting through both calls is the test.
TEST(AnimationServiceLifetime, ComponentsOutlivingTheServiceStopCallingIt) {
  World world;
  auto animation = std::make_unique<AnimationSystem>();
  world.services().animation = animation.get();
  auto& a = world.createObject("a").addComponent<Animator>();
  EXPECT_EQ(animation->animatorCount(), 1u);
  world.services().animation = nullptr;
  animation.reset();
  a.setEnabled(false);
  a.setEnabled(true);
}

// Builds a sound machine anew for every row and spoils it in one way, so a throw can be tied to
// that one fault.
TEST(AnimatorController, RejectsFaultyMachines) {
  auto clip = std::make_shared<AnimationClip>("c");
  auto base = [&] {
    AnimatorController c;
    c.addParameter("on", ParameterType::Bool).addParameter("f", ParameterType::Float);
    c.addState("A", clip).addState("B", clip);
    return c;
  };
  struct Case {
    const char* what;
    std::function<void(AnimatorController&)> spoil;
  };
  // The rows with an unknown state give a valid condition, because a transition with neither
  // condition nor exit time is refused for that reason alone, as the last row shows.
  const Case cases[] = {
      {"no state", [](AnimatorController& c) { c.states.clear(); }},
      {"duplicate state", [&](AnimatorController& c) { c.addState("A", clip); }},
      {"duplicate parameter", [](AnimatorController& c) { c.addParameter("on", ParameterType::Int); }},
      {"unknown entry", [](AnimatorController& c) { c.entryState = "Z"; }},
      {"unknown target", [](AnimatorController& c) { c.addTransition("A", "Z").conditions = {{"on"}}; }},
      {"unknown source", [](AnimatorController& c) { c.addTransition("Z", "A").conditions = {{"on"}}; }},
      {"unknown parameter", [](AnimatorController& c) { c.addTransition("A", "B").conditions = {{"off"}}; }},
      {"float tested as bool", [](AnimatorController& c) { c.addTransition("A", "B").conditions = {{"f"}}; }},
      {"fires every frame", [](AnimatorController& c) { c.addTransition("A", "B"); }},
  };
  // Without this check a fault in the base machine would make every row below pass for the wrong
  // reason.
  EXPECT_NO_THROW(compile(base()));
  for (const Case& c : cases) {
    AnimatorController spoilt = base();
    c.spoil(spoilt);
    EXPECT_THROW(compile(spoilt), std::invalid_argument) << c.what;
  }
}

// The world has no animation service here, so a frame does not update the animator and its state's
// time stays at 0.
TEST(AnimatorWithoutService, DoesNothing) {
  World world;
  auto& a = world.createObject("a").addComponent<Animator>();
  AnimatorController c;
  c.addState("only", nullptr);
  a.setController(c);
  world.frame(0.1f);
  EXPECT_EQ(a.stateTime(), 0.0f);
}

}  // namespace
