/*
 * Answers the work-time questions by pure arithmetic. answersAt turns the moment into local
 * wall-clock time, reduces that to a 32-bit timestamp, and expands the timestamp into a date
 * again; the hour, weekday and special-day rules then read that date, not the original local time.
 */
#include "game/host/work_time.h"

#include <limits>

namespace trawler::work_time {
namespace {

constexpr std::int64_t kBeijingEpochWallMs = 8 * 3'600'000;  // 1970-01-01 08:00:00 on the wall clock
// Far enough to keep the millisecond arithmetic below clear of overflow; the year check does the rest.
constexpr std::int64_t kTimeStampLimit = 400'000'000'000;

// Built-in division truncates toward zero, which would leave a negative remainder before the
// epoch. For -1500 and 1000 it gives -1, and this returns -2, so the rest is 500.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Milliseconds to whole seconds, to the nearest, halves to even.
std::int64_t roundHalfEven(std::int64_t ms) {
  std::int64_t seconds = floorDiv(ms, 1000);
  std::int64_t rest = ms - seconds * 1000;  // 0..999
  // A half moves only an odd second: 2500 ms stays at 2, 3500 ms becomes 4, and -1500 ms stays at
  // -2.
  if (rest > 500 || (rest == 500 && seconds % 2 != 0)) ++seconds;
  return seconds;
}

}  // namespace

std::optional<std::int32_t> timeStampOf(const engine::LocalTime& wallClock) {
  std::int64_t seconds = roundHalfEven(engine::DeviceClock::wallClockMs(wallClock) - kBeijingEpochWallMs);
  if (seconds < std::numeric_limits<std::int32_t>::min() ||
      seconds > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(seconds);
}

std::optional<engine::LocalTime> dateTimeOf(std::int64_t timeStamp, int utcOffsetSeconds) {
  if (timeStamp > kTimeStampLimit || timeStamp < -kTimeStampLimit) return std::nullopt;
  engine::LocalTime d = engine::DeviceClock::toLocal(timeStamp * 1000, utcOffsetSeconds);
  if (d.year < 1 || d.year > 9999) return std::nullopt;
  return d;
}

bool isFreeTime(const engine::LocalTime& d) {
  return d.hour < 7 || d.hour >= 20;
}

bool isWeekendIn(const engine::LocalTime& d) {
  return d.weekday == 0 || d.weekday == 6;
}

Answers answersAt(std::int64_t epochMs, int utcOffsetSeconds, const SpecialDayList& specialDays) {
  Answers a;
  std::optional<std::int32_t> stamp = timeStampOf(engine::DeviceClock::toLocal(epochMs, utcOffsetSeconds));
  if (!stamp) {
    // The other fields keep their defaults, so the caller must read beyondRange to tell this from
    // a true timestamp of 0.
    a.beyondRange = true;
    return a;
  }
  a.bjNow = *stamp;
  if (a.bjNow == 0) return a;
  // Always in range: a 32-bit timestamp lies in 1901..2038.
  const engine::LocalTime d = *dateTimeOf(a.bjNow, utcOffsetSeconds);
  a.isWeekend = isWeekendIn(d);
  a.inFreeTime = isFreeTime(d) || a.isWeekend;
  // A listed day overrides the weekend rule for isWorkDay only. A listed Saturday with holiday
  // false is a work day at 10:00, while isWeekend and inFreeTime stay true.
  if (const SpecialDay* day = specialDays.FindInfo(d))
    a.isWorkDay = !isFreeTime(d) && !day->holiday;
  else
    a.isWorkDay = !a.inFreeTime;
  return a;
}

}  // namespace trawler::work_time
