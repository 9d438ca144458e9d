/*
 * Cuts day records out of a larger JSON text, reads them into a SpecialDayList and looks days up
 * by their date string. The joined text has the shape the reader expects.
 */
#include "game/host/holiday_list.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <regex>

#include "game/host/json_optional.h"
#include "game/host/work_time.h"

namespace trawler {
namespace {

// 4 becomes "04" and 12 stays "12"; a negative number gets no zero before its sign.
std::string twoDigits(int n) {
  return (n >= 0 && n < 10 ? "0" : "") + std::to_string(n);
}

}  // namespace

std::string dayKey(const engine::LocalTime& date) {
  return std::to_string(date.year) + "-" + twoDigits(date.month) + "-" + twoDigits(date.day);
}

const SpecialDay* SpecialDayList::FindInfo(const engine::LocalTime& date) const {
  const std::string key = dayKey(date);
  // The result points into specialDays, so it is valid only until that vector changes.
  for (const SpecialDay& d : specialDays)
    if (d.date == key) return &d;
  return nullptr;
}

const SpecialDay* SpecialDayList::FindInfo(std::int64_t timeStamp, int utcOffsetSeconds) const {
  auto date = work_time::dateTimeOf(timeStamp, utcOffsetSeconds);
  // A timestamp that yields no date-time gives null, the same answer as an unlisted day.
  return date ? FindInfo(*date) : nullptr;
}

std::string joinSpecialDayRecords(std::string_view text) {
  // A match ends at the first closing brace, so records must be flat. The comma is taken along and
  // becomes the separator in the new array; the month-day keys fall away.
  static const std::regex kRecord(R"(\{"holiday"[^}]*\},?)");
  std::string out = R"({"specialDays":[)";
  for (std::cregex_iterator it(text.data(), text.data() + text.size(), kRecord), end; it != end; ++it)
    out.append((*it)[0].first, (*it)[0].second);
  out += "]}";
  return out;
}

engine::JsonResult<SpecialDayList> readSpecialDayList(std::string_view json) {
  using Result = engine::JsonResult<SpecialDayList>;
  auto root = engine::parseJson(json);
  if (!root) return Result::failure(root.error());
  auto days = engine::readArray(root.value(), "specialDays");
  // Passes on whether the array was missing, so the caller can tell that from one of the wrong
  // type.
  if (!days) return Result::failure(days.error(), days.missing());

  // Read by whole paths from the root, so every error names the record ("specialDays.3.date: missing").
  const nlohmann::json& r = root.value();
  SpecialDayList list;
  const std::size_t count = days.value()->size();
  list.specialDays.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string at = "specialDays." + std::to_string(i) + ".";
    SpecialDay day;
    auto holiday = engine::readBool(r, at + "holiday");
    if (!holiday) return Result::failure(holiday.error());
    auto date = engine::readString(r, at + "date");
    if (!date) return Result::failure(date.error());
    day.holiday = holiday.value();
    day.date = date.value();
    std::string error;
    // The chain stops at the first bad field, and that one error fails the whole list. An absent
    // field keeps its SpecialDay default.
    if (!readOptional(engine::readString(r, at + "name"), day.name, error) ||
        !readOptional(engine::readInt(r, at + "wage"), at + "wage", day.wage, error) ||
        !readOptional(engine::readBool(r, at + "after"), day.after, error) ||
        !readOptional(engine::readInt(r, at + "rest"), at + "rest", day.rest, error))
      return Result::failure(error);
    list.specialDays.push_back(std::move(day));
  }
  return Result::success(std::move(list));
}

}  // namespace trawler
