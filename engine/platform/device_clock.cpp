/*
 * Reads the time and UTC offset from the system or from a frozen override, and converts between
 * epoch milliseconds and calendar fields. While an override is set the readings come from it and
 * advance() moves it; otherwise advance() builds up a skew added to the system clock. Both
 * conversions count whole days from 1970 with floor division, so moments before the epoch work
 * too.
 */
#include "engine/platform/device_clock.h"

#include <chrono>
#include <ctime>

namespace engine {
namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  // Division truncates toward zero, so an inexact negative result is lowered by one: -1 / 1000
  // gives -1, not 0.
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

std::int64_t DeviceClock::nowMs() const {
  if (override_) return override_->epochMs;
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() + skewMs_;
}

int DeviceClock::utcOffsetSeconds() const {
  if (override_) return override_->utcOffsetSeconds;
  return systemUtcOffsetSeconds(nowMs());
}

LocalTime DeviceClock::localTime() const {
  if (override_) return toLocal(override_->epochMs, override_->utcOffsetSeconds);
  // One reading serves both uses, so the offset belongs to the very moment shown, even next to a
  // daylight-saving change.
  std::int64_t now = nowMs();
  return toLocal(now, systemUtcOffsetSeconds(now));
}

void DeviceClock::setOverride(std::int64_t epochMs, int utcOffsetSeconds) {
  override_ = Override{epochMs, utcOffsetSeconds};
}

void DeviceClock::clearOverride() {
  override_.reset();
  skewMs_ = 0;
}

void DeviceClock::advance(std::int64_t ms) {
  if (override_) {
    override_->epochMs += ms;
  } else {
    skewMs_ += ms;
  }
}

LocalTime DeviceClock::toLocal(std::int64_t epochMs, int utcOffsetSeconds) {
  using namespace std::chrono;
  std::int64_t wallMs = epochMs + std::int64_t{utcOffsetSeconds} * 1000;
  std::int64_t dayNumber = floorDiv(wallMs, kMsPerDay);
  // Lies in 0..86399999 even before 1970: wallMs -1 is day -1 at 23:59:59.999.
  std::int64_t msOfDay = wallMs - dayNumber * kMsPerDay;

  sys_days day{days{dayNumber}};
  year_month_day ymd{day};
  sys_days newYear{ymd.year() / January / 1};

  LocalTime t;
  t.year = static_cast<int>(ymd.year());
  t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  t.hour = static_cast<int>(msOfDay / 3'600'000);
  t.minute = static_cast<int>(msOfDay / 60'000 % 60);
  t.second = static_cast<int>(msOfDay / 1000 % 60);
  t.millisecond = static_cast<int>(msOfDay % 1000);
  t.weekday = static_cast<int>(weekday{day}.c_encoding());
  t.yearDay = static_cast<int>((day - newYear).count());
  t.utcOffsetSeconds = utcOffsetSeconds;
  return t;
}

std::int64_t DeviceClock::wallClockMs(const LocalTime& t) {
  using namespace std::chrono;
  // Normalise the month first so that year_month_day only ever sees a valid month; days carry over below.
  std::int64_t monthIndex = std::int64_t{t.year} * 12 + (t.month - 1);
  // Month 0 of 2024 has index 24287, which gives year 2023 and month 12.
  std::int64_t y = floorDiv(monthIndex, 12);
  auto m = static_cast<unsigned>(monthIndex - y * 12 + 1);
  sys_days first{year{static_cast<int>(y)} / month{m} / 1};
  // Counting from the first of the month lets day 0 or day 32 run into the neighbouring month.
  std::int64_t dayNumber = first.time_since_epoch().count() + (t.day - 1);
  return dayNumber * kMsPerDay + std::int64_t{t.hour} * 3'600'000 + std::int64_t{t.minute} * 60'000 +
         std::int64_t{t.second} * 1000 + t.millisecond;
}

int DeviceClock::systemUtcOffsetSeconds(std::int64_t epochMs) {
  // tzset() picks up a TZ changed since the last call; localtime_r alone may keep the first zone it saw.
  tzset();
  std::time_t seconds = static_cast<std::time_t>(floorDiv(epochMs, 1000));
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return 0;
  return static_cast<int>(local.tm_gmtoff);
}

}  // namespace engine
