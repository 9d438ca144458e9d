#pragma once
// The built-in 2024 list of public holidays and make-up working days, and the lookup of a day in it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/json_reader.h"
#include "engine/platform/device_clock.h"

namespace trawler {

struct SpecialDay {
  bool holiday = false;  // true: a day off; false: a make-up working day
  std::string name;
  std::int32_t wage = 0;
  bool after = false;
  std::string date;  // "2024-02-04"
  std::int32_t rest = 0;
};

struct SpecialDayList {
  std::vector<SpecialDay> specialDays;

  // The first record whose date is `date`'s year, month and day as "YYYY-MM-DD", or null.
  const SpecialDay* FindInfo(const engine::LocalTime& date) const;
  // The same for the date-time of a Beijing timestamp on a device at `utcOffsetSeconds`.
  const SpecialDay* FindInfo(std::int64_t timeStamp, int utcOffsetSeconds) const;
};

// The embedded text: {"code":0,"holiday":{"01-01":{"holiday":true,...},...}}.
std::string_view embeddedHolidayText();

// "{"specialDays":[" + every match of {"holiday"[^}]*},? in `text`, in order + "]}".
std::string joinSpecialDayRecords(std::string_view text);

// Reads {"specialDays":[...]}. `holiday` and `date` must be there; the other fields may be absent, but a
// field that is present must have its type.
engine::JsonResult<SpecialDayList> readSpecialDayList(std::string_view json);

// The year in decimal, month and day padded to two digits: "2024-02-04".
std::string dayKey(const engine::LocalTime& date);

}  // namespace trawler
