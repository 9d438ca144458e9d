// The work-time rules on an overridden device clock: the Beijing timestamp, free time, weekends and the
// 2024 special days, at UTC+8 and at UTC-5, where the answers follow the shifted clock UTC + 2z - 8 h.
#include "game/host/work_time.h"

#include <gtest/gtest.h>

#include <limits>

#include "game/host/area_ad_mgr.h"
#include "tests/game/host/host_test_world.h"

namespace trawler {
namespace {

using test::momentOf;

// The timestamp takes the device's wall clock, UTC + z, as Beijing time and subtracts 8 h; reading
// it back adds z again. At UTC-5, Wednesday 10:00 becomes 02:00 and then Tuesday 21:00, which is
// the time the rules judge.
struct TimeCase {
  const char* what;
  int year, month, day, hour, minute, second;  // the device's own wall clock
  double offsetHours;
  // None of the three answers follows from the others: a make-up Sunday at 10:00 is all three, a
  // holiday Tuesday at 10:00 is none.
  bool inFreeTime, isWeekend, isWorkDay;
};

// At UTC-5 the rules see the device's wall clock minus 13 hours; each row names the time they see.
const TimeCase kCases[] = {
    {"Wed 06:59", 2024, 3, 6, 6, 59, 0, 8, true, false, false},
    {"Wed 07:00", 2024, 3, 6, 7, 0, 0, 8, false, false, true},
    {"Wed 19:59", 2024, 3, 6, 19, 59, 0, 8, false, false, true},
    {"Wed 20:00", 2024, 3, 6, 20, 0, 0, 8, true, false, false},
    {"Sat 2024-03-09 10:00", 2024, 3, 9, 10, 0, 0, 8, true, true, false},
    {"make-up Sun 2024-02-04 10:00", 2024, 2, 4, 10, 0, 0, 8, true, true, true},
    {"make-up Sun 2024-02-04 21:00", 2024, 2, 4, 21, 0, 0, 8, true, true, false},
    {"holiday Tue 2024-10-01 10:00", 2024, 10, 1, 10, 0, 0, 8, false, false, false},
    {"2025-10-01 is not in the list: an ordinary Wednesday", 2025, 10, 1, 10, 0, 0, 8, false, false, true},
    {"2023-10-07 is not in the list: an ordinary Saturday", 2023, 10, 7, 10, 0, 0, 8, true, true, false},
    {"last second of the 32-bit range", 2038, 1, 19, 11, 14, 7, 8, false, false, true},
    {"past the range: as for time 0 although it is 22:00", 2038, 1, 19, 22, 0, 0, 8, false, false, true},
    {"first second of the 32-bit range, a Saturday", 1901, 12, 14, 4, 45, 52, 8, true, true, false},
    {"wall clock 1970-01-01 08:00 is timestamp 0", 1970, 1, 1, 8, 0, 0, 8, false, false, true},

    {"UTC-5 Wed 19:59 is Wed 06:59", 2024, 3, 6, 19, 59, 0, -5, true, false, false},
    {"UTC-5 Wed 20:00 is Wed 07:00", 2024, 3, 6, 20, 0, 0, -5, false, false, true},
    {"UTC-5 Thu 08:59 is Wed 19:59", 2024, 3, 7, 8, 59, 0, -5, false, false, true},
    {"UTC-5 Thu 09:00 is Wed 20:00", 2024, 3, 7, 9, 0, 0, -5, true, false, false},
    {"UTC-5 Wed 10:00 is Tue 21:00", 2024, 3, 6, 10, 0, 0, -5, true, false, false},
    {"UTC-5 Sat 23:00 is Sat 2024-03-09 10:00", 2024, 3, 9, 23, 0, 0, -5, true, true, false},
    {"UTC-5 Sun 23:00 is make-up Sun 2024-02-04 10:00", 2024, 2, 4, 23, 0, 0, -5, true, true, true},
    {"UTC-5 Tue 23:00 is holiday 2024-10-01 10:00", 2024, 10, 1, 23, 0, 0, -5, false, false, false},
    {"UTC-5 2025-10-01 23:00 is an ordinary Wednesday 10:00", 2025, 10, 1, 23, 0, 0, -5, false, false, true},
};

class WorkTime : public test::HostTestWorld {};

TEST_F(WorkTime, AnswersFollowTheDeviceClock) {
  for (const TimeCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // momentOf turns the row's wall clock into a UTC moment, and the override's offset turns it
    // back, so the device reads the row's own time.
    clock.setOverride(momentOf(c.year, c.month, c.day, c.hour, c.minute, c.second, c.offsetHours),
                      static_cast<int>(c.offsetHours * 3600));
    EXPECT_EQ(AreaAdMgr::InFreeTime(*world), c.inFreeTime);
    EXPECT_EQ(AreaAdMgr::IsWeekend(*world), c.isWeekend);
    EXPECT_EQ(AreaAdMgr::IsWorkDay(*world), c.isWorkDay);
  }
}

TEST_F(WorkTime, BeijingTimestampIsTheWallClockWithoutConversion) {
  struct Row {
    std::int64_t epochMs;
    int offsetSeconds;
    std::int64_t bjNow;
  };
  // Within the range the value is the wall clock minus 8 h, in seconds from 1970: 07:00 on the
  // first day gives -3600, and 11:14:07 on 2038-01-19 gives 2^31 - 1, the last value before the
  // result falls back to 0.
  const Row rows[] = {
      {momentOf(2024, 3, 6, 6, 59, 0, 8), 8 * 3600, 1709679540},
      // The same wall-clock reading gives the same timestamp at any offset.
      {momentOf(2024, 3, 6, 19, 59, 0, -5), -5 * 3600, 1709726340},
      {momentOf(2024, 3, 6, 19, 59, 0, 8), 8 * 3600, 1709726340},
      {momentOf(2038, 1, 19, 11, 14, 7, 8), 8 * 3600, std::numeric_limits<std::int32_t>::max()},
      {momentOf(1901, 12, 14, 4, 45, 52, 8), 8 * 3600, std::numeric_limits<std::int32_t>::min()},
      {momentOf(1970, 1, 1, 7, 0, 0, 8), 8 * 3600, -3600},
      // Past the range: 0, never a wrapped negative time.
      {momentOf(2038, 1, 19, 11, 14, 8, 8), 8 * 3600, 0},
      {momentOf(2100, 1, 1, 0, 0, 0, 8), 8 * 3600, 0},
  };
  for (const Row& r : rows) {
    clock.setOverride(r.epochMs, r.offsetSeconds);
    EXPECT_EQ(AreaAdMgr::bjNow(*world), r.bjNow) << r.epochMs;
  }
}

TEST_F(WorkTime, TimestampRoundsHalvesToEven) {
  struct Row {
    int second, millisecond;
    std::int32_t stamp;
  };
  // A half goes to the even neighbour: 0.5 gives 0, 1.5 and 2.5 both give 2, and 3.5 gives 4.
  // Rounding halves up would turn the 2.5 into 3.
  const Row rows[] = {{0, 499, 0}, {0, 500, 0}, {0, 501, 1}, {1, 500, 2}, {2, 500, 2}, {3, 500, 4}};
  for (const Row& r : rows) {
    engine::LocalTime t;
    // An unset date is 1970-01-01, so 08:00 there is timestamp 0 and the seconds alone make the
    // result.
    t.hour = 8;
    t.second = r.second;
    t.millisecond = r.millisecond;
    EXPECT_EQ(AreaAdMgr::GetTimeStamp(*world, t), r.stamp) << r.second << "." << r.millisecond;
  }
  // Before the epoch the halves go to even too: 07:59:58.5 is -1.5 s.
  engine::LocalTime before;
  before.hour = 7;
  before.minute = 59;
  before.second = 58;
  before.millisecond = 500;
  EXPECT_EQ(AreaAdMgr::GetTimeStamp(*world, before), -2);
  // 11:14:07.5 would round up to 2^31: beyond the range.
  engine::LocalTime last{2038, 1, 19, 11, 14, 7, 500};
  // 2 147 483 647.5 has the even neighbour 2^31, which does not fit. timeStampOf then returns no
  // value, whereas GetTimeStamp gives 0 for a time out of range.
  EXPECT_EQ(work_time::timeStampOf(last), std::nullopt);
  last.millisecond = 499;
  EXPECT_EQ(work_time::timeStampOf(last), std::numeric_limits<std::int32_t>::max());
}

TEST_F(WorkTime, ClockPastTheRangeIsLoggedOnce) {
  clock.setOverride(momentOf(2040, 6, 1, 22, 0, 0, 8), 8 * 3600);
  EXPECT_EQ(AreaAdMgr::bjNow(*world), 0);
  // The fallback 0 reads as Thursday 1970-01-01 08:00, inside working hours, so the answers are
  // those of a working day although the device shows 22:00.
  EXPECT_FALSE(AreaAdMgr::InFreeTime(*world));
  EXPECT_TRUE(AreaAdMgr::IsWorkDay(*world));
  engine::LocalTime far{2050, 1, 1};
  EXPECT_EQ(AreaAdMgr::GetTimeStamp(*world, far), 0);
  // Four calls met a time out of range, three through the clock and one with a date of its own,
  // and they share one line.
  auto lines = entriesStartingWith("log The clock is beyond the 32-bit Beijing timestamp");
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(WorkTime, DateTimeOfATimestampIsTheEpochOnTheDeviceClockPlusSeconds) {
  clock.setOverride(momentOf(2024, 3, 6, 10, 0, 0, 8), 8 * 3600);
  // At UTC+8 the epoch reads 08:00 on 1970-01-01, and the seconds are added to that. Weekday 3 is
  // Wednesday.
  auto d = AreaAdMgr::GetDateTime(*world, std::int64_t{1709679540});
  ASSERT_TRUE(d);
  EXPECT_EQ(std::tie(d->year, d->month, d->day, d->hour, d->minute, d->weekday),
            std::make_tuple(2024, 3, 6, 6, 59, 3));
  auto text = AreaAdMgr::GetDateTime(*world, std::string_view("1709679540"));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->hour, 6);
  EXPECT_TRUE(AreaAdMgr::IsFreeTime(*world, std::int64_t{1709679540}));
  EXPECT_FALSE(AreaAdMgr::IsWeekendIn(*world, std::int64_t{1709679540}));
  // At UTC-5 the same timestamp reads 13 hours earlier.
  clock.setOverride(0, -5 * 3600);
  EXPECT_EQ(AreaAdMgr::GetDateTime(*world, std::int64_t{1709679540})->hour, 17);
  EXPECT_EQ(AreaAdMgr::GetDateTime(*world, std::int64_t{1709679540})->day, 5);

  // The text overload gives no date for text that is not wholly a number, or that overflows 64
  // bits as the last entry does.
  for (const char* bad : {"", "12a", "1.5", " 12", "99999999999999999999"})
    EXPECT_EQ(AreaAdMgr::GetDateTime(*world, std::string_view(bad)), std::nullopt) << bad;
  // This many seconds is more than twelve thousand years, which yields no date. IsFreeTime answers
  // false for a stamp still further out.
  EXPECT_EQ(AreaAdMgr::GetDateTime(*world, std::int64_t{400'000'000'000}), std::nullopt);
  EXPECT_FALSE(AreaAdMgr::IsFreeTime(*world, std::numeric_limits<std::int64_t>::max()));
}

}  // namespace
}  // namespace trawler
