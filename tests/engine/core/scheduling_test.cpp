/*
 * Checks delayed calls by name, routines and messages, all driven by stepping the world in frames
 * of 1/60 s. The fixture owns one Recorder whose journal shows which calls arrived and in what
 * order; local components and coroutines count the rest. Delays follow game time, which the time
 * scale can stop, while realSeconds runs on regardless. Frame counts are worked out from the
 * delays, often with a frame or more to spare for rounding.
 */
#include <gtest/gtest.h>

#include "support/recorder.h"

using engine::Routine;
using engine::World;
using testing_support::journal;
using testing_support::Recorder;

namespace {
class Scheduling : public ::testing::Test {
 protected:
  void SetUp() override {
    journal().clear();
    rec = &world.createObject("a").addComponent<Recorder>();
    rec->recordFrames = false;
    // This frame gets the recorder's start over with; the clear after it leaves the tests an empty
    // journal.
    world.frame(1.0f / 60);
    journal().clear();
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) world.frame(1.0f / 60);
  }
  World world;
  Recorder* rec = nullptr;
};

// Schedules `Haul` every frame it runs, like the fishing haul's flood of resets.
struct Flood : engine::ComponentOf<Flood> {
  int scheduled = 0, arrived = 0;
  bool hauling = true;
  bool receive(std::string_view op, const engine::Value&) override {
    if (op != "Reset") return false;
    ++arrived;
    hauling = false;
    return true;
  }
  void onFrame() override {
    // The first arrival ends the haul and with it the scheduling; the calls already queued still
    // come in.
    if (!hauling && scheduled > 0) return;
    callLater("Reset", 6.0f);
    ++scheduled;
  }
};
}  // namespace

TEST_F(Scheduling, EverySchedulingIsOneMoreCall) {
  // A name is no key: a repeated call neither replaces nor merges with an earlier one. The longest
  // delay is 6 frames, so 10 cover all of them.
  rec->callLater("Ping", 0.1f);
  rec->callLater("Ping", 0.1f);
  rec->callLater("Ping", 0.05f);
  EXPECT_TRUE(rec->hasPendingCall("Ping"));
  run(10);
  EXPECT_EQ(journal(), (std::vector<std::string>{"r:Ping", "r:Ping", "r:Ping"}));
  EXPECT_FALSE(rec->hasPendingCall("Ping"));
}

TEST_F(Scheduling, DueCallsRunInDueOrderThenSchedulingOrder) {
  struct Named : engine::ComponentOf<Named> {
    bool receive(std::string_view op, const engine::Value&) override {
      journal().push_back(std::string(op));
      return true;
    }
  };
  auto& n = world.createObject("n").addComponent<Named>();
  // The names are queued out of alphabetical and due order, and b before a with the same delay, so
  // only due time followed by scheduling order gives the expected list.
  n.callLater("late", 0.05f);
  n.callLater("b", 0.01f);
  n.callLater("a", 0.01f);
  n.callLater("early", 0.001f);
  run(5);  // all four are due within the first frames; several in one frame run in order
  EXPECT_EQ(journal(), (std::vector<std::string>{"early", "b", "a", "late"}));
}

TEST_F(Scheduling, TheHaulFloodDeliversOneCallPerFrameOfTheHaul) {
  auto& f = world.createObject("f").addComponent<Flood>();
  run(6 * 60 + 1);  // the first reset arrives in the frame whose game time reaches 6 s
  EXPECT_EQ(f.arrived, 1);
  // The count includes the frame of the arrival, so onFrame ran before the call was delivered. The
  // other 360 calls follow one a frame, within the 365 frames run next.
  EXPECT_EQ(f.scheduled, 6 * 60 + 1);
  run(6 * 60 + 5);
  EXPECT_EQ(f.arrived, f.scheduled);
}

TEST_F(Scheduling, CallsScheduledWhileRunningWaitForTheNextPass) {
  struct Chain : engine::ComponentOf<Chain> {
    int runs = 0;
    bool receive(std::string_view op, const engine::Value&) override {
      if (op != "Again") return false;
      ++runs;
      // Already due when it is queued, yet left for the next frame; if the current pass took it
      // up, this would never end.
      callLater("Again", 0.0f);
      return true;
    }
  };
  auto& c = world.createObject("c").addComponent<Chain>();
  c.callLater("Again", 0.0f);
  run(3);
  EXPECT_EQ(c.runs, 3);  // once a frame, never a loop within one frame
}

TEST_F(Scheduling, TimeScaleZeroFreezesCallsAndWaits) {
  int resumed = 0;
  // The captures live in the lambda and not in the coroutine's frame, so the lambda must stay a
  // named local for as long as the routine may resume.
  auto r = [&]() -> Routine {
    co_await engine::seconds(0.5f);
    ++resumed;
  };
  rec->startRoutine(r(), "wait");
  rec->callLater("Ping", 0.5f);
  // 15 frames use up 0.25 s of the 0.5 s. The 600 frozen ones add nothing, and the last 16 cover
  // the remaining 15 with one to spare.
  run(15);
  world.clock().setTimeScale(0.0f);
  run(600);
  EXPECT_EQ(resumed, 0);
  EXPECT_TRUE(journal().empty());
  world.clock().setTimeScale(1.0f);
  run(16);
  EXPECT_EQ(resumed, 1);
  EXPECT_EQ(journal(), (std::vector<std::string>{"r:Ping"}));
}

TEST_F(Scheduling, UnscaledWaitsRunWhilePaused) {
  int resumed = 0;
  auto r = [&]() -> Routine {
    co_await engine::realSeconds(0.25f);
    ++resumed;
  };
  world.clock().setTimeScale(0.0f);
  rec->startRoutine(r());
  run(16);
  EXPECT_EQ(resumed, 1);
}

TEST_F(Scheduling, RoutinesResumeAfterTheirWaits) {
  std::vector<int> seen;
  bool gate = false;
  auto child = [&]() -> Routine {
    seen.push_back(10);
    co_await engine::nextFrame();
    seen.push_back(11);
  };
  auto r = [&]() -> Routine {
    seen.push_back(1);
    co_await engine::seconds(0.0f);  // lasts until the next frame
    seen.push_back(2);
    co_await engine::until([&] { return gate; });
    seen.push_back(3);
    // The child starts within the same frame, so 3 and 10 appear together; the parent goes on only
    // after the child has ended.
    co_await child();
    seen.push_back(4);
  };
  rec->startRoutine(r(), "main");
  EXPECT_EQ(seen, (std::vector<int>{1}));
  run(1);
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  run(3);
  gate = true;
  run(1);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 10}));
  run(3);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 10, 11, 4}));
}

TEST_F(Scheduling, StoppedByNameOrAllAtOnceOrWithTheOwner) {
  int a = 0, b = 0;
  // The counter is passed as a parameter, so the coroutine's frame holds the reference and needs
  // nothing from the lambda.
  auto loop = [](int& n) -> Routine {
    while (true) {
      ++n;
      co_await engine::nextFrame();
    }
  };
  // Starting runs the body to its first wait at once, so both counters are at 1 before any frame.
  rec->startRoutine(loop(a), "a");
  rec->startRoutine(loop(b), "b");
  run(1);
  rec->stopRoutine("a");
  run(1);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 3);
  rec->stopAllRoutines();
  run(1);
  EXPECT_EQ(b, 3);

  rec->startRoutine(loop(a), "again");
  rec->callLater("Ping", 0.0f);
  world.destroy(rec->object());
  run(2);
  EXPECT_EQ(world.scheduler().routineCount(), 0u);
  // Destroying the recorder can write entries of its own, so the journal need not be empty.
  EXPECT_TRUE(journal().empty() || journal().back() != "r:Ping");
}

TEST_F(Scheduling, ARoutineMayStopItself) {
  int n = 0;
  Recorder* self = rec;
  auto r = [&]() -> Routine {
    ++n;
    // The routine is still running when it is stopped: it carries on to its next wait and is never
    // resumed, so the second increment is not reached.
    self->stopAllRoutines();
    co_await engine::nextFrame();
    ++n;
  };
  rec->startRoutine(r(), "self");
  run(2);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(world.scheduler().routineCount(), 0u);
}

TEST_F(Scheduling, MessagesByNameReachEveryComponentOfTheObject) {
  auto& o = rec->object();
  auto& second = o.addComponent<Recorder>();
  second.label = "s";
  journal().clear();
  EXPECT_TRUE(o.sendMessage("Ping"));
  EXPECT_TRUE(o.sendMessage("Say", "hi"));
  // Add is accepted but changes the counter instead of writing to the journal, so it is missing
  // from the list below.
  EXPECT_TRUE(o.sendMessage("Add", 3));
  // The result is false when no component takes the message.
  EXPECT_FALSE(o.sendMessage("Missing"));
  EXPECT_EQ(journal(), (std::vector<std::string>{"r:Ping", "s:Ping", "r:Say hi", "s:Say hi"}));
  EXPECT_EQ(rec->counter, 3);
}
