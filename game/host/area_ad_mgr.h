#pragma once
// The region and work-time lookup: is the device in one of three restricted cities (asked of an outside
// IP-lookup service, once a run), and is it working time in China now (the device clock read as Beijing
// time against the built-in 2024 special-day list). The first ad trigger of a run starts both; nothing in
// the game acts on the answers yet.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/published.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/net/web_client.h"
#include "engine/platform/device_clock.h"
#include "game/host/holiday_list.h"

namespace trawler {

// Kinds of advert restriction, as bits. Declared for the advert policy; nothing uses them yet.
enum class BlackADType : std::int32_t { TimeStemp = 1, freeTime = 2, Area = 4, WorkDay = 8 };

class AreaAdMgr : public engine::ComponentOf<AreaAdMgr> {
 public:
  // The host calls back on the object of this name: it must not follow a rename of the class.
  static constexpr std::string_view kHostName = "AreaAdMgr";
  bool 是禁区 = false;    // the IP lookup answered with a restricted city
  bool 禁区判断 = false;  // the IP lookup has been started
  bool gotSpecialDayInfo = false;

  // Built once from holidayMsg by RequestSpecialDay (or by the first IsWorkDay that needs it).
  static inline std::optional<SpecialDayList> specialDayList;
  static const std::string_view holidayMsg;
  // Declared with the manager for the advert policy; nothing reads them yet.
  static inline bool useRealTime = true;
  static inline std::int64_t cancelRestrictionTime = 863913600;

  // The manager of the process: the one among the loaded objects, or a new persistent "AreaAdMgr".
  static AreaAdMgr* Ins(engine::World& w);

  // Starts the IP lookup the first time; later calls do nothing.
  void RequestAdress();
  // Builds the special-day list the first time; later calls do nothing.
  void RequestSpecialDay();
  void CreateInstance();

  // Time operations, on the device clock of the given world (the real clock when it has none). The
  // rules themselves are in work_time.h.
  // The Beijing timestamp of a wall-clock time; 0 (logged once a run) when it does not fit in 32 bits.
  static std::int32_t GetTimeStamp(engine::World& w, const engine::LocalTime& dt);
  static std::int64_t bjNow(engine::World& w);
  // nullopt outside the years 1 to 9999, or for a text that is not a decimal integer.
  static std::optional<engine::LocalTime> GetDateTime(engine::World& w, std::int64_t timeStamp);
  static std::optional<engine::LocalTime> GetDateTime(engine::World& w, std::string_view timeStamp);
  static bool IsFreeTime(const engine::LocalTime& dt);
  static bool IsFreeTime(engine::World& w, std::int64_t timeStamp);
  static bool IsWeekendIn(const engine::LocalTime& dt);
  static bool IsWeekendIn(engine::World& w, std::int64_t timeStamp);
  static bool InFreeTime(engine::World& w);
  static bool IsWeekend(engine::World& w);
  static bool IsWorkDay(engine::World& w);

  // Whether the one-time line about a clock beyond the 32-bit range has been written this run (a value of the
  // run's session).
  static bool& rangeNoticeGiven(engine::World& w);

  bool receive(std::string_view operation, const engine::Value& argument) override;

 protected:
  void onDestroy() override;

 private:
  engine::Routine LookUpCity();
  static const SpecialDayList& specialDays();
  static engine::Ref<AreaAdMgr>& instance(engine::World& w) { return engine::published<AreaAdMgr>(w); }

  engine::RequestId request_ = 0;
};

}  // namespace trawler
