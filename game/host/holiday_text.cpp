// The 2024 public holidays and make-up working days of mainland China: one JSON object whose "holiday" map
// goes from month-day to a flat record. The list is cut out of this text record by record (see
// joinSpecialDayRecords), so every record starts with "holiday" and a comma, where there is one, follows
// its closing brace directly. Keep that shape when the data changes.
#include "game/host/holiday_list.h"

namespace trawler {

// Returns a view of a string literal, which lives as long as the program, so callers may keep it
// without copying. A lookup goes by a record's "date" and not by its month-day key, which is lost
// when the records are joined; a new entry needs both written correctly. If two records had the
// same date, FindInfo would return the earlier one.
std::string_view embeddedHolidayText() {
  // The outer object must not begin with "holiday": the pattern looks for that name right after an
  // opening brace, and "code" in front keeps the outer map from matching as a record. The last
  // record has no comma, since one would be copied into the joined array and leave it ending in
  // ",]", which is not valid JSON. "rest" counts the days of a run, from 1 on 02-10 to 8 on 02-17.
  // Make-up days leave it out and read as 0, days off leave out "after" and read as false, and
  // "target" is not read at all.
  static constexpr std::string_view kText = R"json({"code":0,"holiday":{
"01-01":{"holiday":true,"name":"元旦","wage":3,"date":"2024-01-01","rest":1},
"02-04":{"holiday":false,"name":"春节前补班","wage":1,"after":false,"target":"春节","date":"2024-02-04"},
"02-10":{"holiday":true,"name":"初一","wage":3,"date":"2024-02-10","rest":1},
"02-11":{"holiday":true,"name":"初二","wage":3,"date":"2024-02-11","rest":2},
"02-12":{"holiday":true,"name":"初三","wage":3,"date":"2024-02-12","rest":3},
"02-13":{"holiday":true,"name":"初四","wage":2,"date":"2024-02-13","rest":4},
"02-14":{"holiday":true,"name":"初五","wage":2,"date":"2024-02-14","rest":5},
"02-15":{"holiday":true,"name":"初六","wage":2,"date":"2024-02-15","rest":6},
"02-16":{"holiday":true,"name":"初七","wage":2,"date":"2024-02-16","rest":7},
"02-17":{"holiday":true,"name":"初八","wage":2,"date":"2024-02-17","rest":8},
"02-18":{"holiday":false,"name":"春节后补班","wage":1,"after":true,"target":"春节","date":"2024-02-18"},
"04-04":{"holiday":true,"name":"清明节","wage":3,"date":"2024-04-04","rest":1},
"04-05":{"holiday":true,"name":"清明节","wage":2,"date":"2024-04-05","rest":2},
"04-06":{"holiday":true,"name":"清明节","wage":2,"date":"2024-04-06","rest":3},
"04-07":{"holiday":false,"name":"清明节后补班","wage":1,"after":true,"target":"清明节","date":"2024-04-07"},
"04-28":{"holiday":false,"name":"劳动节前补班","wage":1,"after":false,"target":"劳动节","date":"2024-04-28"},
"05-01":{"holiday":true,"name":"劳动节","wage":3,"date":"2024-05-01","rest":1},
"05-02":{"holiday":true,"name":"劳动节","wage":2,"date":"2024-05-02","rest":2},
"05-03":{"holiday":true,"name":"劳动节","wage":2,"date":"2024-05-03","rest":3},
"05-04":{"holiday":true,"name":"劳动节","wage":2,"date":"2024-05-04","rest":4},
"05-05":{"holiday":true,"name":"劳动节","wage":2,"date":"2024-05-05","rest":5},
"05-11":{"holiday":false,"name":"劳动节后补班","wage":1,"after":true,"target":"劳动节","date":"2024-05-11"},
"06-08":{"holiday":true,"name":"端午节","wage":2,"date":"2024-06-08","rest":1},
"06-09":{"holiday":true,"name":"端午节","wage":2,"date":"2024-06-09","rest":2},
"06-10":{"holiday":true,"name":"端午节","wage":3,"date":"2024-06-10","rest":3},
"09-14":{"holiday":false,"name":"中秋节前补班","wage":1,"after":false,"target":"中秋节","date":"2024-09-14"},
"09-15":{"holiday":true,"name":"中秋节","wage":2,"date":"2024-09-15","rest":1},
"09-16":{"holiday":true,"name":"中秋节","wage":2,"date":"2024-09-16","rest":2},
"09-17":{"holiday":true,"name":"中秋节","wage":3,"date":"2024-09-17","rest":3},
"09-29":{"holiday":false,"name":"国庆节前补班","wage":1,"after":false,"target":"国庆节","date":"2024-09-29"},
"10-01":{"holiday":true,"name":"国庆节","wage":3,"date":"2024-10-01","rest":1},
"10-02":{"holiday":true,"name":"国庆节","wage":3,"date":"2024-10-02","rest":2},
"10-03":{"holiday":true,"name":"国庆节","wage":3,"date":"2024-10-03","rest":3},
"10-04":{"holiday":true,"name":"国庆节","wage":2,"date":"2024-10-04","rest":4},
"10-05":{"holiday":true,"name":"国庆节","wage":2,"date":"2024-10-05","rest":5},
"10-06":{"holiday":true,"name":"国庆节","wage":2,"date":"2024-10-06","rest":6},
"10-07":{"holiday":true,"name":"国庆节","wage":2,"date":"2024-10-07","rest":7},
"10-12":{"holiday":false,"name":"国庆节后补班","wage":1,"after":true,"target":"国庆节","date":"2024-10-12"}
}})json";
  return kText;
}

}  // namespace trawler
