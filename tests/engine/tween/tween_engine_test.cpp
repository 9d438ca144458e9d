// The engine's rules: clocks, delays, replacement, per-object control, loops, object lifetime, routines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/support/log_capture.h"
#include "tween_fixture.h"

using engine::Ease;
using engine::Ref;
using engine::Routine;
using engine::SceneObject;
using engine::TweenHandle;
using engine::TweenLoop;
using tween_testing::Effect;
using tween_testing::TweenTest;

namespace {
class Tweens : public TweenTest {};

using Values = std::vector<float>;
}  // namespace

TEST_F(Tweens, ValueTweenDeliversTheLinearValueEveryFrameByNameAndByFunction) {
  auto& o = make("image");
  auto& effect = o.addComponent<Effect>();
  Values direct;
  // Made between frames, the tween counts the whole first frame: 0.125 of 0.5 s gives 0.25, and
  // the start value 0 is never delivered. Four frames finish it, and the last two of the six must
  // add nothing.
  tweens.value(o, 0.0f, 1.0f,
               {.time = 0.5f,
                .ease = Ease::Linear,
                .onUpdate = [&](float v) { direct.push_back(v); },
                .onUpdateMessage = "OnUpdateProcess"});
  run(6);
  EXPECT_EQ(effect.updates, (Values{0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_EQ(direct, effect.updates);
}

TEST_F(Tweens, TheDelayHoldsTheTweenAndItTakesItsStartValuesWhenItEnds) {
  auto& o = make("o");
  Values seen;
  tweens.value(o, 2.0f, 4.0f, {.time = 0.5f, .delay = 0.25f, .ease = Ease::Linear, .onUpdate = [&](float v) {
                                 seen.push_back(v);
                               }});
  // The start is read when the delay ends, so the move runs from 6 to 10 and its middle is 6 + 4 *
  // 0.5 = 8. Read at the call, it would run from 0 and be at 5.
  auto move = tweens.moveTo(o, {.x = 10.0f}, {.time = 0.5f, .delay = 0.25f, .ease = Ease::Linear});
  run(1);
  EXPECT_TRUE(seen.empty());
  o.transform().setPosition({6, 0, 0});  // moved during the delay: the move starts from here
  // The delay ends on the first of these three frames with no time left over, so that frame
  // delivers the start value 2.0; the next two are a quarter and a half of the way to 4.
  run(3);
  EXPECT_EQ(seen, (Values{2.0f, 2.5f, 3.0f}));
  EXPECT_FLOAT_EQ(o.transform().position().x, 8.0f);
  EXPECT_FALSE(move.done());
}

TEST_F(Tweens, ATweenMadeDuringAFrameStartsWithNoTimePassed) {
  // Makes its tween from inside a frame. That frame's time passed before the tween existed and
  // must not count, so the first value is 0.0, where a tween made between frames would begin with
  // 0.25.
  struct Starter : engine::ComponentOf<Starter> {
    Values seen;
    void onStart() override {
      world().services().tweens->value(
          0.0f, 1.0f,
          {.time = 0.5f, .ease = Ease::Linear, .onUpdate = [this](float v) { seen.push_back(v); }});
    }
  };
  auto& s = make("s").addComponent<Starter>();
  run(3);
  EXPECT_EQ(s.seen, (Values{0.0f, 0.25f, 0.5f}));
}

TEST_F(Tweens, ANewTweenReplacesTheRunningOneOfTheSamePropertyWhenItStarts) {
  auto& o = make("o");
  auto first = tweens.moveTo(o, {.y = 100.0f}, {.time = 2.0f, .ease = Ease::Linear});
  auto grow = tweens.scaleTo(o, glm::vec3(2.0f), {.time = 2.0f});
  // Replacement waits for the delay to end. The first move reaches 50 after one of its two
  // seconds, and the second takes over from there: halfway to -100 is 50 - 150 * 0.5 = -25.
  auto second = tweens.moveTo(o, {.y = -100.0f}, {.time = 1.0f, .delay = 1.0f, .ease = Ease::Linear});
  runFor(0.5f);
  EXPECT_FALSE(first.done());  // made later, but not started yet
  runFor(0.5f);
  EXPECT_TRUE(first.done());
  EXPECT_FALSE(grow.done());  // another property
  const float whereFirstLeftIt = o.transform().position().y;
  EXPECT_NEAR(whereFirstLeftIt, 50.0f, 1e-3f);
  runFor(0.5f);
  EXPECT_NEAR(o.transform().position().y, whereFirstLeftIt + (-100.0f - whereFirstLeftIt) * 0.5f, 1e-3f);
  runFor(0.5f);
  EXPECT_EQ(o.transform().position().y, -100.0f);
}

TEST_F(Tweens, TheBannersTwoQueuedMovesPlayInTurn) {
  auto& banner = make("NEC", {960, 1300, 0});
  const engine::TweenOptions in{.time = 2.0f, .delay = 0.2f, .ease = Ease::InOutExpo};
  // Both delays count from the calls. The slide in ends at 0.2 + 2 = 2.2 s, so the slide out at
  // 2.4 s finds the banner at 200 and does not cut the first move short.
  const engine::TweenOptions out{.time = 2.0f, .delay = 2.4f, .ease = Ease::InOutExpo};
  auto slideIn = tweens.moveTo(banner, {.y = 200.0f}, in);
  auto slideOut = tweens.moveTo(banner, {.y = 1300.0f}, out);
  // Sixty-fourths add up exactly in binary, so the times noted below carry no rounding. The delays
  // end inside a frame, not on its edge.
  const float dt = 1.0f / 64;
  auto y = [&] { return banner.transform().position().y; };
  // The expected height at a share t of the slide. It takes the delay off the exact elapsed time,
  // so what is left of the frame in which the delay ends must count for the move. That is 0.003 s
  // for the slide in, but the curve is so steep in the middle that losing it would shift y by
  // about 10 units, far over the tolerance of 0.5.
  auto curve = [](float from, float to, float t) {
    return from + (to - from) * engine::ease(Ease::InOutExpo, t);
  };
  runFor(0.1875f, dt);
  EXPECT_EQ(y(), 1300.0f);
  runFor(1.0f, dt);  // t = 1.1875: about the middle of the slide in
  EXPECT_NEAR(y(), curve(1300.0f, 200.0f, (1.1875f - 0.2f) / 2.0f), 0.5f);
  runFor(1.0625f, dt);  // t = 2.25: in, and the second move still waits
  EXPECT_EQ(y(), 200.0f);
  EXPECT_TRUE(slideIn.done());
  EXPECT_FALSE(slideOut.done());
  runFor(1.1875f, dt);  // t = 3.4375: about the middle of the slide out, which started from 200
  EXPECT_NEAR(y(), curve(200.0f, 1300.0f, (3.4375f - 2.4f) / 2.0f), 0.5f);
  runFor(1.0f, dt);  // t = 4.4375
  EXPECT_EQ(banner.transform().position(), glm::vec3(960, 1300, 0));
  EXPECT_TRUE(slideOut.done());
}

TEST_F(Tweens, TweensOnUiElementsKeepRunningAtTimeScaleZeroWhileWorldTweensFreeze) {
  // The engine asks this function whether an object belongs to the UI, which picks the clock for
  // tweens that do not name one.
  tweens.setUiTest([](const SceneObject& o) { return o.compareTag("UI"); });
  struct Case {
    const char* name;
    bool ui;
    // Empty leaves the choice to the UI test; true or false overrules it either way, as the last
    // two cases check.
    std::optional<bool> unscaledOverride;
    bool moves;
  };
  const Case cases[] = {
      {"ui element", true, std::nullopt, true},
      {"world object", false, std::nullopt, false},
      {"world object told to use unscaled time", false, true, true},
      {"ui element told to use game time", true, false, false},
  };
  std::vector<SceneObject*> objects;
  for (const Case& c : cases) {
    auto& o = make(c.name);
    if (c.ui) o.setTag("UI");
    tweens.moveTo(o, {.x = 10.0f}, {.time = 0.5f, .delay = 0.25f, .useUnscaledTime = c.unscaledOverride});
    objects.push_back(&o);
  }
  // Set after the tweens were made, so they have to follow their clock as it runs. The delay must
  // pass on the same clock too: 0.25 + 0.5 s fit in the one second run below.
  world.clock().setTimeScale(0.0f);
  runFor(1.0f);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(objects[i]->transform().position().x, cases[i].moves ? 10.0f : 0.0f);
  }
}

TEST_F(Tweens, CountAndStopAllActOnOneObjectOnly) {
  auto& a = make("a");
  auto& b = make("b");
  auto& effect = a.addComponent<Effect>();
  tweens.moveTo(a, {.x = 10.0f}, {.time = 1.0f});
  tweens.scaleTo(a, glm::vec3(2.0f), {.time = 1.0f, .onCompleteMessage = "TweenComplete"});
  // Never gets past its delay here, yet it counts: a waiting tween belongs to the object like a
  // running one.
  tweens.value(a, 0.0f, 1.0f, {.time = 1.0f, .delay = 5.0f});
  tweens.moveTo(b, {.x = 10.0f}, {.time = 1.0f});
  EXPECT_EQ(tweens.count(a), 3u);
  EXPECT_EQ(tweens.count(b), 1u);
  runFor(0.25f);
  const glm::vec3 heldAt = a.transform().position();
  // Without the second argument the tweens just end: the position stays where the last frame left
  // it and no completion is sent.
  tweens.stopAll(a);
  EXPECT_EQ(tweens.count(a), 0u);
  EXPECT_EQ(tweens.count(b), 1u);
  runFor(1.0f);
  EXPECT_EQ(a.transform().position(), heldAt);
  EXPECT_EQ(effect.completions, 0);
  EXPECT_EQ(b.transform().position().x, 10.0f);
}

TEST_F(Tweens, StopAllWithCompletionLandsOnTheEndsAndCallsBack) {
  auto& a = make("a");
  auto& effect = a.addComponent<Effect>();
  // Still in its delay when stopAll comes, and it must land on its end all the same.
  tweens.moveTo(a, {.x = 10.0f}, {.time = 1.0f, .delay = 3.0f});
  tweens.scaleTo(a, glm::vec3(2.0f), {.time = 1.0f, .onCompleteMessage = "TweenComplete"});
  runFor(0.25f);
  tweens.stopAll(a, true);
  EXPECT_EQ(a.transform().position().x, 10.0f);
  EXPECT_EQ(a.transform().localScale(), glm::vec3(2.0f));
  EXPECT_EQ(effect.completions, 1);
  EXPECT_EQ(tweens.count(a), 0u);
}

TEST_F(Tweens, PausedTweensHoldUntilResumed) {
  auto& a = make("a");
  auto h = tweens.moveTo(a, {.x = 10.0f}, {.time = 1.0f, .ease = Ease::Linear});
  runFor(0.25f);
  // Time spent paused is not made up later. The tween has run 0.25 s (x = 2.5), runs 0.25 s more
  // (x = 5), is held again through its handle, and then needs the remaining 0.5 s to reach 10.
  tweens.pauseAll(a);
  EXPECT_TRUE(h.isPaused());
  EXPECT_FALSE(h.isPlaying());
  runFor(1.0f);
  EXPECT_FLOAT_EQ(a.transform().position().x, 2.5f);
  // A paused tween is still one of the object's tweens.
  EXPECT_EQ(tweens.count(a), 1u);
  tweens.resumeAll(a);
  runFor(0.25f);
  EXPECT_FLOAT_EQ(a.transform().position().x, 5.0f);
  h.pause();
  runFor(0.25f);
  h.resume();
  runFor(0.5f);
  EXPECT_EQ(a.transform().position().x, 10.0f);
  EXPECT_TRUE(h.done());
}

TEST_F(Tweens, LoopsPlayTheirCyclesAndPingPongEndsWhereItBegan) {
  struct Case {
    TweenLoop loop;
    int count;
    float endX;
    int updatesBeforeEnd;
  };
  // The count is in single passes, so a ping-pong of 2 is one trip there and one back and ends at
  // 0.
  for (const Case& c : {Case{TweenLoop::Loop, 3, 10.0f, 0}, Case{TweenLoop::PingPong, 2, 0.0f, 0}}) {
    SCOPED_TRACE(c.loop == TweenLoop::Loop ? "loop" : "ping-pong");
    auto& o = make("o");
    int completions = 0;
    auto h = tweens.moveTo(
        o, {.x = 10.0f},
        {.time = 0.5f, .ease = Ease::Linear, .loop = c.loop, .loopCount = c.count, .onComplete = [&] {
           ++completions;
         }});
    // The second pass has run 0.125 of its 0.5 s. A loop starts over from 0 and stands at 2.5; a
    // ping-pong is on its way back from 10 and stands at 7.5.
    runFor(0.625f);  // a quarter into the second cycle
    EXPECT_FLOAT_EQ(o.transform().position().x, c.loop == TweenLoop::Loop ? 2.5f : 7.5f);
    // Stops one frame short of the end: for three loops 1.5 - 0.625 - 0.125 = 0.75 s, for the
    // ping-pong 0.25 s. No completion may have come by then, so it is reported once for the whole
    // tween and not after each pass.
    runFor(0.5f * static_cast<float>(c.count) - 0.625f - kFrame);
    EXPECT_EQ(completions, 0);
    run(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(o.transform().position().x, c.endX);
    EXPECT_TRUE(h.done());
    world.destroy(o);
    run(1);
  }
}

TEST_F(Tweens, AnEndlessLoopRunsUntilStopped) {
  auto& o = make("o");
  bool completed = false;
  // With no loopCount the loop has no end: 30 s are 60 full turns and it still runs. Only the stop
  // below ends it, and that does not count as a completion.
  auto h = tweens.rotateBy(o, {0, 360, 0},
                           {.time = 0.5f, .loop = TweenLoop::Loop, .onComplete = [&] { completed = true; }});
  runFor(30.0f);
  EXPECT_FALSE(h.done());
  h.stop();
  run(1);
  EXPECT_TRUE(h.done());
  EXPECT_FALSE(completed);
  EXPECT_EQ(tweens.size(), 0u);
}

TEST_F(Tweens, DestroyingTheObjectMidTweenEndsItSilently) {
  auto& o = make("o");
  auto& listener = make("listener").addComponent<Effect>();
  // The messages go to a listener that outlives the object, so silence after the destruction means
  // that nothing was sent, not that nobody was there to hear it.
  auto h = tweens.value(o, 0.0f, 1.0f,
                        {.time = 1.0f,
                         .onUpdateMessage = "OnUpdateProcess",
                         .onCompleteMessage = "TweenComplete",
                         .messageTarget = &listener.object()});
  runFor(0.25f);
  const std::size_t updates = listener.updates.size();
  // The handle has to read as done straight away, with no frame in between.
  world.destroy(o);
  EXPECT_TRUE(h.done());
  EXPECT_EQ(tweens.count(o), 0u);
  run(10);
  EXPECT_EQ(listener.updates.size(), updates);
  EXPECT_EQ(listener.completions, 0);
  EXPECT_EQ(tweens.size(), 0u);
}

TEST_F(Tweens, AnInactiveObjectsTweensWaitForItToBeActiveAgain) {
  auto& o = make("o");
  tweens.moveTo(o, {.x = 10.0f}, {.time = 1.0f, .ease = Ease::Linear});
  runFor(0.25f);
  // Inactive time does not count. The tween holds at 2.5 for that second and then needs the 0.75 s
  // it had left.
  o.setActive(false);
  runFor(1.0f);
  EXPECT_FLOAT_EQ(o.transform().position().x, 2.5f);
  o.setActive(true);
  runFor(0.75f);
  EXPECT_EQ(o.transform().position().x, 10.0f);
}

TEST_F(Tweens, CallbacksMayStartAndStopTweensAndDestroyObjects) {
  auto& a = make("a");
  auto& doomed = make("doomed");
  auto& other = make("other");
  TweenHandle chained;
  auto others = tweens.moveTo(other, {.x = 10.0f}, {.time = 2.0f});
  auto doomeds = tweens.scaleTo(doomed, glm::vec3(3.0f), {.time = 1.0f});
  // The callback runs while the engine is updating, and it adds a tween, stops another and
  // destroys an object that has one. The engine's list changes under the running update, which
  // must cope with all three.
  tweens.moveTo(a, {.x = 5.0f}, {.time = 0.25f, .onComplete = [&] {
                                   chained = tweens.moveTo(a, {.y = 5.0f}, {.time = 0.25f});
                                   tweens.stopAll(other);
                                   world.destroy(doomed);
                                 }});
  runFor(0.25f);
  EXPECT_FALSE(chained.done());
  EXPECT_TRUE(others.done());
  EXPECT_TRUE(doomeds.done());
  // Only the chained move is left: the one whose callback made it no longer counts.
  EXPECT_EQ(tweens.count(a), 1u);
  runFor(0.5f);
  EXPECT_EQ(a.transform().position(), glm::vec3(5, 5, 0));
  EXPECT_EQ(tweens.size(), 0u);
}

TEST_F(Tweens, StoppingAllOfAnObjectFromACallbackStopsWhatTheCallbackStarted) {
  auto& a = make("a");
  TweenHandle chained;
  // The order inside the callback matters: the new move exists before stopAll runs, so it has to
  // be stopped although it has not had a frame yet. y stays 0, while x keeps the 5 it reached
  // before the callback.
  tweens.moveTo(a, {.x = 5.0f}, {.time = 0.25f, .onComplete = [&] {
                                   chained = tweens.moveTo(a, {.y = 5.0f}, {.time = 0.25f});
                                   tweens.stopAll(a);
                                 }});
  runFor(0.5f);
  EXPECT_TRUE(chained.done());
  EXPECT_EQ(a.transform().position(), glm::vec3(5, 0, 0));
}

TEST_F(Tweens, AnUpdateCallbackMayStopItsOwnTween) {
  auto& a = make("a");
  int updates = 0, completions = 0;
  // Declared before the tween is made because the callback captures it by reference and uses it in
  // a later frame, when it has been assigned.
  TweenHandle h;
  h = tweens.value(a, 0.0f, 1.0f,
                   {.time = 1.0f,
                    .onUpdate =
                        [&](float) {
                          // stop(true) calls this same function again with the end value. The
                          // counter is then 3, so the test fails and the stop is not repeated.
                          if (++updates == 2) h.stop(true);
                        },
                    .onComplete = [&] { ++completions; }});
  run(8);
  EXPECT_TRUE(h.done());
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(updates, 3);  // the two frames, then the landing that stop(true) reports
}

TEST_F(Tweens, ARoutineWaitsForATween) {
  // Plays two moves one after the other from a routine, with both ways of waiting: on the handle
  // itself and on a condition that asks the handle. Each log line records the position at the
  // moment the wait ends, so a wait that ended early would show in the text.
  struct Waiter : engine::ComponentOf<Waiter> {
    Ref<SceneObject> panel;
    std::vector<std::string> log;
    void onStart() override { startRoutine(slide(), "slide"); }
    Routine slide() {
      auto& tw = *world().services().tweens;
      TweenHandle in = tw.moveTo(*panel, {.y = 5.0f}, {.time = 0.5f});
      co_await engine::tweenDone(in);
      log.push_back("in at " + std::to_string(panel->transform().position().y));
      TweenHandle out = tw.moveTo(*panel, {.y = 0.0f}, {.time = 0.5f});
      auto outDone = [out] { return out.done(); };  // named: see tween_handle.h on GCC 12
      co_await engine::until(outDone);
      log.push_back("out at " + std::to_string(panel->transform().position().y));
    }
  };
  auto& panel = make("panel");
  auto& waiter = make("waiter").addComponent<Waiter>();
  // Set after addComponent but before the first frame, which works because onStart, where the
  // panel is first used, runs with the frame.
  waiter.panel = &panel;
  // Each move takes four frames, plus the one it is made in, which counts no time. Six leave room
  // for the routine to wake, but not for the second move to finish.
  run(6);
  EXPECT_EQ(waiter.log, (std::vector<std::string>{"in at 5.000000"}));
  run(6);
  EXPECT_EQ(waiter.log, (std::vector<std::string>{"in at 5.000000", "out at 0.000000"}));
}

TEST_F(Tweens, ABadTimeIsReportedAndReadAsZero) {
  // Has to exist before the bad call, since the report comes from moveTo itself and not from the
  // next frame.
  testing_support::LogCapture capture;
  std::vector<std::string>& lines = capture.lines;
  auto& o = make("o");
  tweens.moveTo(o, {.x = 4.0f}, {.time = -1.0f});
  // Fatal on purpose: the next line reads the first entry and must not run on an empty list.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("time must be a finite number of seconds"), std::string::npos);
  run(1);
  EXPECT_EQ(o.transform().position().x, 4.0f);
}

TEST_F(Tweens, HandlesOutliveTheirTweensAndTheEngine) {
  TweenHandle empty;
  EXPECT_TRUE(empty.done());
  EXPECT_FALSE(empty);
  auto& o = make("o");
  TweenHandle h;
  {
    // A second engine on the same world, set neither as its service nor as its stage. It is gone
    // at the closing brace while the handle lives on, so the handle must be able to tell that its
    // engine no longer exists.
    engine::TweenEngine local(world);
    h = local.moveTo(o, {.x = 1.0f});
    EXPECT_TRUE(h);
    EXPECT_TRUE(h.isPlaying());
  }
  EXPECT_TRUE(h.done());
  h.stop(true);  // harmless
}
