// The built-in special-day list: cut out of the embedded text record by record, read into records, looked
// up by date.
#include "game/host/holiday_list.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/host/area_ad_mgr.h"

namespace trawler {
namespace {

// Checks the way from one embedded JSON text to a lookup by day. `joinSpecialDayRecords` cuts the
// records out of the text and wraps them in a "specialDays" array, `readSpecialDayList` turns that
// array into typed records or an error naming the bad field, and `FindInfo` searches them by local
// date or by timestamp and offset. The expected days below stand in the order of the embedded
// text, since records are compared by index.
struct Expected {
  const char* date;
  bool holiday;
  const char* name;
};

// The 2024 list as the game's design fixes it.
const Expected kDays[] = {
    {"2024-01-01", true, "元旦"},          {"2024-02-04", false, "春节前补班"},
    {"2024-02-10", true, "初一"},          {"2024-02-11", true, "初二"},
    {"2024-02-12", true, "初三"},          {"2024-02-13", true, "初四"},
    {"2024-02-14", true, "初五"},          {"2024-02-15", true, "初六"},
    {"2024-02-16", true, "初七"},          {"2024-02-17", true, "初八"},
    {"2024-02-18", false, "春节后补班"},   {"2024-04-04", true, "清明节"},
    {"2024-04-05", true, "清明节"},        {"2024-04-06", true, "清明节"},
    {"2024-04-07", false, "清明节后补班"}, {"2024-04-28", false, "劳动节前补班"},
    {"2024-05-01", true, "劳动节"},        {"2024-05-02", true, "劳动节"},
    {"2024-05-03", true, "劳动节"},        {"2024-05-04", true, "劳动节"},
    {"2024-05-05", true, "劳动节"},        {"2024-05-11", false, "劳动节后补班"},
    {"2024-06-08", true, "端午节"},        {"2024-06-09", true, "端午节"},
    {"2024-06-10", true, "端午节"},        {"2024-09-14", false, "中秋节前补班"},
    {"2024-09-15", true, "中秋节"},        {"2024-09-16", true, "中秋节"},
    {"2024-09-17", true, "中秋节"},        {"2024-09-29", false, "国庆节前补班"},
    {"2024-10-01", true, "国庆节"},        {"2024-10-02", true, "国庆节"},
    {"2024-10-03", true, "国庆节"},        {"2024-10-04", true, "国庆节"},
    {"2024-10-05", true, "国庆节"},        {"2024-10-06", true, "国庆节"},
    {"2024-10-07", true, "国庆节"},        {"2024-10-12", false, "国庆节后补班"},
};

TEST(SpecialDays, EmbeddedTextGivesThe38RecordsInOrder) {
  // The manager's own text must equal the embedded one, so what is proved here holds for both.
  EXPECT_EQ(AreaAdMgr::holidayMsg, embeddedHolidayText());
  // The embedded text is itself one JSON object with "code" 0 and the month-day map.
  auto whole = nlohmann::json::parse(embeddedHolidayText());
  // Parsing the whole text directly gives a count that does not depend on the record cutting
  // tested below.
  EXPECT_EQ(whole["code"], 0);
  EXPECT_EQ(whole["holiday"].size(), 38u);

  auto list = readSpecialDayList(joinSpecialDayRecords(embeddedHolidayText()));
  ASSERT_TRUE(list) << list.error();
  const auto& days = list.value().specialDays;
  // Stops the test on a different count, because the loop indexes `kDays` with the positions of
  // `days`.
  ASSERT_EQ(days.size(), std::size(kDays));
  for (std::size_t i = 0; i < days.size(); ++i) {
    SCOPED_TRACE(kDays[i].date);
    EXPECT_EQ(days[i].date, kDays[i].date);
    EXPECT_EQ(days[i].holiday, kDays[i].holiday);
    EXPECT_EQ(days[i].name, kDays[i].name);
    // The map key is the record's month and day.
    EXPECT_TRUE(whole["holiday"].contains(days[i].date.substr(5)));
  }
  // Make-up days say on which side of their holiday they fall.
  EXPECT_FALSE(days[1].after);
  // Index 1 is 2024-02-04, worked before the spring holiday, and index 10 is 2024-02-18, worked
  // after it.
  EXPECT_TRUE(days[10].after);
}

TEST(SpecialDays, JoinTakesEveryMatchWithItsCommaInOrder) {
  // The keys "a" and "b" are lost in the join and only the inner objects remain. Dates such as "x"
  // pass, so this step does not check values. The last record must leave no trailing comma, or the
  // result would not be valid JSON.
  const std::string text =
      R"({"code":0,"holiday":{"a":{"holiday":true,"date":"x"},"b":{"holiday":false,"date":"y"}}})";
  EXPECT_EQ(joinSpecialDayRecords(text),
            R"({"specialDays":[{"holiday":true,"date":"x"},{"holiday":false,"date":"y"}]})");
  // A record whose first key is not "holiday" is not one; nothing matching gives an empty list.
  EXPECT_EQ(joinSpecialDayRecords(R"({"x":{"date":"y","holiday":true}})"), R"({"specialDays":[]})");
  // Empty text still gives a well-formed list with no records, not a failure.
  EXPECT_EQ(joinSpecialDayRecords(""), R"({"specialDays":[]})");
}

TEST(SpecialDays, ReaderNamesTheFieldThatIsWrong) {
  struct Row {
    const char* json;
    const char* error;  // empty: reads
  };
  // Only "holiday" and "date" are required; the other fields may be left out but must have the
  // right type when present. A quoted "true" or "3" is not converted, and 9999999999 is refused
  // because it exceeds a 32-bit int. Paths carry the record's index, here 0.
  const Row rows[] = {
      {R"({"specialDays":[{"holiday":true,"date":"2024-01-01"}]})", ""},
      {R"({"specialDays":[{"holiday":true,"date":"2024-01-01","name":"n","wage":3,"after":false,"rest":1}]})",
       ""},
      {R"({"specialDays":[{"holiday":true}]})", "specialDays.0.date: missing"},
      {R"({"specialDays":[{"date":"d"}]})", "specialDays.0.holiday: missing"},
      {R"({"specialDays":[{"holiday":"true","date":"d"}]})", "specialDays.0.holiday: expected bool"},
      {R"({"specialDays":[{"holiday":true,"date":"d","wage":"3"}]})", "specialDays.0.wage: expected integer"},
      {R"({"specialDays":[{"holiday":true,"date":"d","rest":9999999999}]})",
       "specialDays.0.rest: out of range"},
      {R"({"specialDays":{}})", "specialDays"},
      {R"({"specialDays":[)", "not JSON"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.json);
    auto list = readSpecialDayList(r.json);
    if (*r.error == '\0') {
      EXPECT_TRUE(list) << list.error();
    } else {
      ASSERT_FALSE(list);
      // The expected text need only occur somewhere in the message, so the reader may add detail
      // around it.
      EXPECT_NE(list.error().find(r.error), std::string::npos) << list.error();
    }
  }
}

TEST(SpecialDays, FindInfoPadsMonthAndDay) {
  auto list = readSpecialDayList(joinSpecialDayRecords(embeddedHolidayText())).value();
  // One minute before midnight: the time of day plays no part in the lookup, and 2 and 4 must
  // become "02" and "04" to match the stored date.
  engine::LocalTime d{2024, 2, 4, 23, 59};
  ASSERT_NE(list.FindInfo(d), nullptr);
  EXPECT_EQ(list.FindInfo(d)->name, "春节前补班");
  EXPECT_EQ(dayKey(d), "2024-02-04");
  // The year is written without padding, so a three-digit year gives a shorter key.
  EXPECT_EQ(dayKey(engine::LocalTime{987, 12, 31}), "987-12-31");
  // A day that is not listed gives null, so callers must test the result before using it.
  EXPECT_EQ(list.FindInfo(engine::LocalTime{2024, 2, 5}), nullptr);
  // The year counts: 1 January is listed for 2024 only, even though the embedded map's keys hold
  // just month and day.
  EXPECT_EQ(list.FindInfo(engine::LocalTime{2025, 1, 1}), nullptr);
  // By timestamp: 1727748000 is 2024-10-01 10:00 on a UTC+8 clock, 2024-09-30 21:00 at UTC-5.
  ASSERT_NE(list.FindInfo(1727748000, 8 * 3600), nullptr);
  EXPECT_EQ(list.FindInfo(1727748000, 8 * 3600)->date, "2024-10-01");
  // The offset moves the same instant back to 30 September, which lies between the listed 29
  // September and 1 October and so finds nothing.
  EXPECT_EQ(list.FindInfo(1727748000, -5 * 3600), nullptr);
}

}  // namespace
}  // namespace trawler
