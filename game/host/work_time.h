#pragma once
// The work-time rules, as pure functions of a clock moment and the device's offset from UTC, so any moment
// on any machine can be asked about.
//
// The "Beijing timestamp" is the seconds from the wall-clock moment 1970-01-01 08:00:00 to the device's local
// wall-clock time, with no time-zone conversion, rounded to the nearest second (halves to even) and held in
// a signed 32-bit int. Its date-time is 1970-01-01 00:00 UTC seen on the device's clock plus that many
// seconds. On a device at UTC+8 that is Beijing time; at another offset z it is UTC + 2z - 8 h, and the
// answers follow that shifted clock.
#include <cstdint>
#include <optional>

#include "engine/platform/device_clock.h"
#include "game/host/holiday_list.h"

namespace trawler::work_time {

// The Beijing timestamp of a wall-clock time; nullopt when it does not fit in 32 bits (after
// 2038-01-19 11:14:07 or before 1901-12-14 04:45:52 on that clock).
std::optional<std::int32_t> timeStampOf(const engine::LocalTime& wallClock);

// The date-time of a timestamp on a device at `utcOffsetSeconds`; nullopt outside the years 1 to 9999.
std::optional<engine::LocalTime> dateTimeOf(std::int64_t timeStamp, int utcOffsetSeconds);

// Before 07:00 or from 20:00 on.
bool isFreeTime(const engine::LocalTime& d);
// Saturday or Sunday.
bool isWeekendIn(const engine::LocalTime& d);

struct Answers {
  // The Beijing timestamp now; 0 when the clock is beyond the 32-bit range (then `beyondRange`).
  std::int32_t bjNow = 0;
  bool beyondRange = false;
  bool inFreeTime = false;
  bool isWeekend = false;
  bool isWorkDay = true;
};

// Every answer for the moment `epochMs` (ms since 1970-01-01 00:00 UTC) on a device at `utcOffsetSeconds`.
// A timestamp of 0 means "no time": not free time, not a weekend, a work day.
Answers answersAt(std::int64_t epochMs, int utcOffsetSeconds, const SpecialDayList& specialDays);

}  // namespace trawler::work_time
