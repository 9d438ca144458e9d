/*
 * Checks the conversion between epoch milliseconds and civil time, and a clock that can follow the
 * real time, be skewed or be frozen. The conversions are static and tested on tables of moments
 * with explicit offsets, printed as one string so that a mismatch shows all the fields at once.
 * The clock tests then go through override, advance and clear, and compare with the system clock
 * where no override is set. Tests that depend on the device's zone set TZ for their own scope.
 */
#include "engine/platform/device_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

constexpr std::int64_t kHourMs = 3'600'000;
constexpr int kBeijing = 8 * 3600;

std::int64_t realNowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The weekday counts from Sunday as 0 and the day of the year starts at 0, so 1 January 1970, a
// Thursday, ends in "w4 d0".
std::string show(const LocalTime& t) {
  char text[64];
  std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d.%03d w%d d%d", t.year, t.month, t.day,
                t.hour, t.minute, t.second, t.millisecond, t.weekday, t.yearDay);
  return text;
}

// Sets TZ for one test and puts the old value back.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    // The old value is copied into a string because the pointer from getenv may no longer be valid
    // after setenv.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
  }
  ~ScopedTimeZone() {
    // A TZ that was absent is removed again rather than set to empty, since the C library treats
    // the two differently.
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    // Makes the C library read the restored TZ now, so its cached zone does not leak into later
    // tests.
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

struct CivilCase {
  std::int64_t epochMs;
  int offsetSeconds;
  const char* expected;
};

// The rows sit on edges. -1 ms must round down to 23:59:59.999 of the day before, not towards
// zero. 1735689599999 with an offset of one second crosses into 2025 and keeps its .999.
// 2147483647000 is the last second a signed 32-bit time can hold.
const CivilCase kCivil[] = {
    {0, 0, "1970-01-01 00:00:00.000 w4 d0"},
    {-1, 0, "1969-12-31 23:59:59.999 w3 d364"},
    {-1, kBeijing, "1970-01-01 07:59:59.999 w4 d0"},
    // 2024-03-05 22:59 UTC is Wednesday 06:59 in Beijing.
    {1709679540000, kBeijing, "2024-03-06 06:59:00.000 w3 d65"},
    {1709679540000, 0, "2024-03-05 22:59:00.000 w2 d64"},
    {1709679540000, -5 * 3600, "2024-03-05 17:59:00.000 w2 d64"},
    {1709179200000, 0, "2024-02-29 04:00:00.000 w4 d59"},
    {1735689599999, 0, "2024-12-31 23:59:59.999 w2 d365"},
    {1735689599999, 1, "2025-01-01 00:00:00.999 w3 d0"},
    {2147483647000, 0, "2038-01-19 03:14:07.000 w2 d18"},
    {-2208988800000, 0, "1900-01-01 00:00:00.000 w1 d0"},
    {1704067200000, 19800, "2024-01-01 05:30:00.000 w1 d0"},
};

TEST(DeviceClock, CivilTimeOfAMomentAndBack) {
  for (const CivilCase& c : kCivil) {
    SCOPED_TRACE(c.expected);
    LocalTime t = DeviceClock::toLocal(c.epochMs, c.offsetSeconds);
    EXPECT_EQ(show(t), c.expected);
    EXPECT_EQ(t.utcOffsetSeconds, c.offsetSeconds);
    // The wall clock value reads the local fields as if they were UTC, so the offset stays in it:
    // -1 ms at 28800 s gives 28799999.
    EXPECT_EQ(DeviceClock::wallClockMs(t), c.epochMs + std::int64_t{c.offsetSeconds} * 1000);
  }
}

// Fields outside their ranges carry into the next larger one, and months count from 1, so month 0
// is the December before.
TEST(DeviceClock, WallClockFieldsCarryOver) {
  LocalTime t;
  t.year = 2023;
  t.month = 13;  // January 2024
  t.day = 31;
  t.hour = 24;  // 1 February
  EXPECT_EQ(show(DeviceClock::toLocal(DeviceClock::wallClockMs(t), 0)), "2024-02-01 00:00:00.000 w4 d31");
  t = LocalTime{};
  t.year = 2024;
  t.month = 0;  // December 2023
  t.day = 1;
  EXPECT_EQ(show(DeviceClock::toLocal(DeviceClock::wallClockMs(t), 0)), "2023-12-01 00:00:00.000 w5 d334");
}

TEST(DeviceClock, OverrideFreezesTimeAndOffsetUntilAdvanced) {
  DeviceClock clock;
  EXPECT_FALSE(clock.overridden());
  clock.setOverride(1709679540000, kBeijing);
  EXPECT_TRUE(clock.overridden());
  EXPECT_EQ(clock.nowMs(), 1709679540000);
  EXPECT_EQ(clock.nowMs(), 1709679540000) << "an override does not run on by itself";
  EXPECT_EQ(clock.utcOffsetSeconds(), kBeijing);
  EXPECT_EQ(show(clock.localTime()), "2024-03-06 06:59:00.000 w3 d65");
  EXPECT_EQ(clock.localTime().utcOffsetSeconds, kBeijing);

  clock.advance(60'000);
  EXPECT_EQ(show(clock.localTime()), "2024-03-06 07:00:00.000 w3 d65");
  // 07:00 plus 17 hours is exactly midnight, so the date, the weekday and the day of the year must
  // all move on by one.
  clock.advance(17 * kHourMs);
  EXPECT_EQ(show(clock.localTime()), "2024-03-07 00:00:00.000 w4 d66");
  clock.advance(-kHourMs);
  EXPECT_EQ(show(clock.localTime()), "2024-03-06 23:00:00.000 w3 d65");

  // A second override replaces both the moment and the offset, and nothing of the earlier advances
  // is left: epoch 0 at minus one hour is 23:00 the day before.
  clock.setOverride(0, -3600);
  EXPECT_EQ(show(clock.localTime()), "1969-12-31 23:00:00.000 w3 d364");
}

TEST(DeviceClock, ClearingReturnsToTheRealClock) {
  DeviceClock clock;
  clock.setOverride(0, kBeijing);
  clock.advance(kHourMs);
  clock.clearOverride();
  EXPECT_FALSE(clock.overridden());
  // The two clocks are read one after the other, so they are compared with five seconds to spare.
  EXPECT_NEAR(static_cast<double>(clock.nowMs()), static_cast<double>(realNowMs()), 5000.0);
}

TEST(DeviceClock, AdvanceOnTheRealClockSkewsIt) {
  DeviceClock clock;
  clock.advance(24 * kHourMs);
  EXPECT_NEAR(static_cast<double>(clock.nowMs() - realNowMs()), 24.0 * kHourMs, 5000.0);
  // Clearing also drops the skew of an advance made without any override.
  clock.clearOverride();
  EXPECT_NEAR(static_cast<double>(clock.nowMs()), static_cast<double>(realNowMs()), 5000.0);
}

struct ZoneCase {
  const char* tz;
  std::int64_t epochMs;
  int offsetSeconds;
};

TEST(DeviceClock, OffsetComesFromTheCLibraryTimeZone) {
  // POSIX zone rules, so the test needs no time-zone database; the sign is inverted in TZ.
  const ZoneCase cases[] = {
      {"UTC0", 1709679540000, 0},
      {"CST-8", 1709679540000, kBeijing},
      {"IST-5:30", 1709679540000, 19800},
      {"EST5EDT,M3.2.0,M11.1.0", 1704067200000, -5 * 3600},  // January: standard time
      {"EST5EDT,M3.2.0,M11.1.0", 1719792000000, -4 * 3600},  // July: daylight time
  };
  for (const ZoneCase& c : cases) {
    SCOPED_TRACE(c.tz);
    // Built inside the loop, so each row's zone is undone before the next row sets its own.
    ScopedTimeZone zone(c.tz);
    // The offset has to belong to the given moment, not to today: the same EST5EDT rule gives -5
    // hours for the January row and -4 for the July one.
    EXPECT_EQ(DeviceClock::systemUtcOffsetSeconds(c.epochMs), c.offsetSeconds);
  }
}

TEST(DeviceClock, RealClockUsesTheDeviceOffset) {
  ScopedTimeZone zone("CST-8");
  DeviceClock clock;
  EXPECT_EQ(clock.utcOffsetSeconds(), kBeijing);
  LocalTime local = clock.localTime();
  EXPECT_EQ(local.utcOffsetSeconds, kBeijing);
  double wallMs = static_cast<double>(DeviceClock::wallClockMs(local));
  EXPECT_NEAR(wallMs, static_cast<double>(realNowMs() + kBeijing * 1000LL), 5000.0);
}

}  // namespace
}  // namespace engine
