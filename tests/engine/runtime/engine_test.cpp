/*
 * Builds whole engines with in-memory preferences and drives them frame by frame. The tests check
 * that the world's services are filled in, that components get one call per frame, that host
 * answers wait for the next frame, and that a pinned device clock advances by the frames' time.
 * Each test owns its engine, so nothing carries over between them.
 */
#include "engine/runtime/engine.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/device_clock.h"

namespace {
struct Probe : engine::ComponentOf<Probe> {
  int frames = 0;
  void onFrame() override { ++frames; }
};
}  // namespace

TEST(Engine, OwnsEveryServiceAndRunsFrames) {
  engine::EngineOptions o;
  o.prefsInMemory = true;
  o.seed = 1;
  engine::Engine e(std::move(o));
  engine::Services& s = e.world().services();
  EXPECT_NE(s.prefs, nullptr);
  EXPECT_NE(s.input, nullptr);
  EXPECT_NE(s.events, nullptr);
  EXPECT_NE(s.physics, nullptr);
  EXPECT_NE(s.tweens, nullptr);
  EXPECT_NE(s.audio, nullptr);
  EXPECT_NE(s.animation, nullptr);
  EXPECT_NE(s.renderer, nullptr);
  EXPECT_NE(s.host, nullptr);
  auto& p = e.world().createObject("probe").addComponent<Probe>();
  for (int i = 0; i < 5; ++i) e.frame(e.fixedFrameDelta());
  EXPECT_EQ(p.frames, 5);
  EXPECT_EQ(e.framesRun(), 5u);
}

TEST(Engine, HostCallsBackArriveBetweenFrames) {
  engine::EngineOptions o;
  o.prefsInMemory = true;
  o.host = engine::HostKind::Script;
  engine::Engine e(std::move(o));
  // Records the text of the host's answer; the object's name and the operation together decide
  // where a delivery lands.
  struct Answer : engine::ComponentOf<Answer> {
    std::string got;
    bool receive(std::string_view op, const engine::Value& v) override {
      if (op != "RVCallBack") return false;
      got = v.text();
      return true;
    }
  };
  auto& a = e.world().createObject("ADSS").addComponent<Answer>();
  e.host().deliver("ADSS", "RVCallBack", "yes");
  // Delivery only queues the message. The component sees it during the next frame, never inside
  // the call to deliver.
  EXPECT_EQ(a.got, "");
  e.frame(e.fixedFrameDelta());
  EXPECT_EQ(a.got, "yes");
}

// A pinned device clock reads the moment it was given and runs with the frames, to the millisecond.
TEST(Engine, APinnedDeviceClockRunsWithTheFrames) {
  engine::EngineOptions o;
  o.prefsInMemory = true;
  o.seed = 1;
  o.deviceTime = engine::EngineOptions::DeviceTime{1'767'225'600'000, 28800};  // 2026-01-01 08:00 at UTC+8
  engine::Engine e(std::move(o));
  EXPECT_EQ(e.deviceClock().nowMs(), 1'767'225'600'000);
  EXPECT_EQ(e.deviceClock().localTime().hour, 8);
  // 180 frames of 1/60 s make 3000 ms. Cutting each frame's 16.67 ms down to 16 would give 2880,
  // so fractions must carry over.
  for (int i = 0; i < 180; ++i) e.frame(1.0f / 60.0f);
  EXPECT_EQ(e.deviceClock().nowMs(), 1'767'225'603'000);
}
