#pragma once
// The device's wall clock: the real time since the Unix epoch and the device's offset from universal time,
// as the C library's time-zone settings give it. Tests override both, then move time on by hand.
//
// This is wall-clock time for features that care about the calendar; the game clock (scaled, paused,
// fixed step) is a different thing and never reads it.
#include <cstdint>
#include <optional>

namespace engine {

// A broken-down civil time on some wall clock.
struct LocalTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int weekday = 4;  // 0 Sunday .. 6 Saturday
  int yearDay = 0;  // 0..365, 0 for 1 January
  int utcOffsetSeconds = 0;
};

class DeviceClock {
 public:
  // Milliseconds since 1970-01-01 00:00:00 UTC.
  std::int64_t nowMs() const;
  // The device's offset from UTC at this moment, in seconds east (UTC+8 is 28800).
  int utcOffsetSeconds() const;
  // Now, on the device's local wall clock.
  LocalTime localTime() const;

  // Freezes the clock at a moment and an offset; the real clock and time zone are ignored until cleared.
  void setOverride(std::int64_t epochMs, int utcOffsetSeconds);
  // Back to the real clock and the C library's time zone; also drops any advance().
  void clearOverride();
  bool overridden() const { return override_.has_value(); }
  // Moves this clock's reading on (or back, for a negative value). On the real clock it adds a skew.
  void advance(std::int64_t ms);

  // The civil time of a moment seen with the given offset. Any moment in the years -32767..32767.
  static LocalTime toLocal(std::int64_t epochMs, int utcOffsetSeconds);
  // The inverse for offset 0: milliseconds from 1970-01-01 00:00:00 to `t` on the same wall clock, ignoring
  // t.utcOffsetSeconds, t.weekday and t.yearDay. Fields out of their range carry over (hour 24 is next day).
  static std::int64_t wallClockMs(const LocalTime& t);
  // The C library's offset from UTC for a moment, in seconds east; 0 if the C library cannot tell.
  static int systemUtcOffsetSeconds(std::int64_t epochMs);

 private:
  struct Override {
    std::int64_t epochMs;
    int utcOffsetSeconds;
  };
  std::optional<Override> override_;
  std::int64_t skewMs_ = 0;
};

}  // namespace engine
