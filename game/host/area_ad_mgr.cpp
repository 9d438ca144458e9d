/*
 * Looks up the device's city through a web service and answers whether a moment is free time, a
 * weekend or a working day. The lookup is a routine that waits across frames for the reply; only a
 * reply it can read changes 是禁区. The queries about the present pass through answersNow, which
 * hands the device clock and a day list to the work_time rules. The special-day list is static, so
 * every manager object shares it, while the flags for what was started belong to one object.
 */
#include "game/host/area_ad_mgr.h"

#include <charconv>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/world.h"
#include "engine/runtime/settings.h"
#include "game/core/my_helper.h"
#include "game/host/address_reply.h"
#include "game/host/work_time.h"

namespace trawler {
namespace {

// A clock supplied by the world wins over the real one. The fallback is a function-local static,
// so the returned reference stays valid after the call.
const engine::DeviceClock& deviceClock(engine::World& w) {
  static const engine::DeviceClock realClock;
  if (w.services().deviceClock) return *w.services().deviceClock;
  return realClock;
}

// Said once a run: outside the 32-bit range every answer is the one for time 0.
struct WorkTimeSession {
  bool rangeNoticeGiven = false;
};

void noteBeyondRange(engine::World& w) {
  if (AreaAdMgr::rangeNoticeGiven(w)) return;
  AreaAdMgr::rangeNoticeGiven(w) = true;
  engine::log(
      "The clock is beyond the 32-bit Beijing timestamp (1901-12-14 04:45:52 to 2038-01-19 11:14:07); "
      "the work-time answers are those for time 0");
}

// Every answer about the present comes from here, so one check of beyondRange covers them all. The
// clock is read once, which keeps the fields of one result consistent with each other.
work_time::Answers answersNow(engine::World& w, const SpecialDayList& days) {
  const engine::DeviceClock& clock = deviceClock(w);
  std::int64_t now = clock.nowMs();
  work_time::Answers a = work_time::answersAt(now, clock.utcOffsetSeconds(), days);
  if (a.beyondRange) noteBeyondRange(w);
  return a;
}

// Builds the list from the embedded text. The text is built in, so a failure is a build fault; the list is
// then empty and the work-time answers fall back to the clock alone.
SpecialDayList buildSpecialDayList() {
  // The embedded text keys its records by month and day, but the reader wants an array:
  // {"holiday":{"01-01":{"holiday":true,...}}} is first joined into
  // {"specialDays":[{"holiday":true,...}]}.
  auto list = readSpecialDayList(joinSpecialDayRecords(AreaAdMgr::holidayMsg));
  if (list) return list.value();
  engine::log("The special-day list cannot be read: " + list.error());
  return {};
}

// For queries that read no work-day answer: passing this empty list spares them from parsing the
// embedded text.
const SpecialDayList kNoDays;

// Trailing slashes are dropped so that the setting works with or without them: "base//" and "base"
// both give "base/getIp".
std::string lookupAddress(std::string base) {
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/getIp";
}

}  // namespace

const std::string_view AreaAdMgr::holidayMsg = embeddedHolidayText();

AreaAdMgr* AreaAdMgr::Ins(engine::World& w) {
  engine::Ref<AreaAdMgr>& ins = instance(w);
  if (!ins) ins = MyHelper::Create<AreaAdMgr>(w);
  return ins.get();
}

// 禁区判断 means started, not answered. Nothing here clears it, so a failed lookup is not repeated by
// this object, and 是禁区 reads false while the reply is pending, after a failure and for an
// unrestricted city alike.
void AreaAdMgr::RequestAdress() {
  if (!禁区判断) startRoutine(LookUpCity(), "LookUpCity");
  禁区判断 = true;
}

void AreaAdMgr::RequestSpecialDay() {
  if (gotSpecialDayInfo) return;
  specialDayList = buildSpecialDayList();
  engine::log("special days: " + std::to_string(specialDayList->specialDays.size()));
  gotSpecialDayInfo = true;
  // IsWorkDay reads the static list, so this line must come after the list is assigned above.
  engine::log(std::string("工作日获取成功,今天是工作日:") + (IsWorkDay(world()) ? "True" : "False"));
}

void AreaAdMgr::CreateInstance() {
  RequestAdress();
  RequestSpecialDay();
}

engine::Routine AreaAdMgr::LookUpCity() {
  const engine::Settings* settings = world().services().settings;
  const std::string base = settings ? settings->values.ipLookupUrl : std::string();
  engine::WebClient* web = world().services().web;
  if (base.empty()) {
    engine::log("Failed to get city address: no IP-lookup address is set (setting ip_lookup_url)");
    co_return;
  }
  if (!web) {
    engine::log("Failed to get city address: this run makes no web requests");
    co_return;
  }

  // The reply lands here from the web client's poll between frames; the routine picks it up in its frame.
  auto reply = std::make_shared<std::optional<engine::WebResponse>>();
  // The callback owns a share of the reply slot and does not touch the manager. The id is kept so
  // that onDestroy can cancel a request still under way.
  request_ = web->get(lookupAddress(base), [reply](const engine::WebResponse& r) { *reply = r; });
  // A named awaiter: g++ 12 destroys some temporaries of a co_await expression twice, which would free the
  // shared reply while the wait still holds it.
  engine::WaitAwaiter replyArrived = engine::until([reply] { return reply->has_value(); });
  co_await replyArrived;
  // Zero means no request is pending; without this reset onDestroy would cancel one that has
  // already been answered.
  request_ = 0;

  const engine::WebResponse& response = **reply;
  if (!response.ok) {
    engine::log("Failed to get city address: " + response.error);
    co_return;
  }
  auto body = readAddressResponse(response.body);
  if (!body) {
    engine::log("Failed to read city address: " + body.error());
    co_return;
  }
  engine::log(body.value().data.city);
  是禁区 = isRestrictedCity(body.value().data.city);
}

void AreaAdMgr::onDestroy() {
  if (request_ != 0)
    if (engine::WebClient* web = world().services().web) web->cancel(request_);
  request_ = 0;
}

// After an unreadable text the optional still holds a list, an empty one, so later calls do not
// parse again.
const SpecialDayList& AreaAdMgr::specialDays() {
  if (!specialDayList) specialDayList = buildSpecialDayList();
  return *specialDayList;
}

bool& AreaAdMgr::rangeNoticeGiven(engine::World& w) {
  return w.session<WorkTimeSession>().rangeNoticeGiven;
}

// A result of 0 is also the true stamp of 1970-01-01 08:00:00 Beijing time, so it does not prove
// that dt was out of range.
std::int32_t AreaAdMgr::GetTimeStamp(engine::World& w, const engine::LocalTime& dt) {
  if (auto stamp = work_time::timeStampOf(dt)) return *stamp;
  noteBeyondRange(w);
  return 0;
}

std::int64_t AreaAdMgr::bjNow(engine::World& w) {
  return answersNow(w, kNoDays).bjNow;
}

std::optional<engine::LocalTime> AreaAdMgr::GetDateTime(engine::World& w, std::int64_t timeStamp) {
  return work_time::dateTimeOf(timeStamp, deviceClock(w).utcOffsetSeconds());
}

std::optional<engine::LocalTime> AreaAdMgr::GetDateTime(engine::World& w, std::string_view timeStamp) {
  // std::from_chars rejects a leading plus sign, so one is removed first: "+12" gives 12.
  if (!timeStamp.empty() && timeStamp.front() == '+') timeStamp.remove_prefix(1);
  std::int64_t seconds = 0;
  auto [end, error] = std::from_chars(timeStamp.data(), timeStamp.data() + timeStamp.size(), seconds);
  // The whole text must be used up: "12a" stops early at the letter, and a number too large for 64
  // bits sets the error.
  if (error != std::errc() || end != timeStamp.data() + timeStamp.size() || timeStamp.empty())
    return std::nullopt;
  return GetDateTime(w, seconds);
}

bool AreaAdMgr::IsFreeTime(const engine::LocalTime& dt) {
  return work_time::isFreeTime(dt);
}

// A stamp that has no date gives false, the same answer as a moment outside free time.
bool AreaAdMgr::IsFreeTime(engine::World& w, std::int64_t timeStamp) {
  auto d = GetDateTime(w, timeStamp);
  return d && work_time::isFreeTime(*d);
}

bool AreaAdMgr::IsWeekendIn(const engine::LocalTime& dt) {
  return work_time::isWeekendIn(dt);
}

bool AreaAdMgr::IsWeekendIn(engine::World& w, std::int64_t timeStamp) {
  auto d = GetDateTime(w, timeStamp);
  return d && work_time::isWeekendIn(*d);
}

bool AreaAdMgr::InFreeTime(engine::World& w) {
  return answersNow(w, kNoDays).inFreeTime;
}

bool AreaAdMgr::IsWeekend(engine::World& w) {
  return answersNow(w, kNoDays).isWeekend;
}

bool AreaAdMgr::IsWorkDay(engine::World& w) {
  return answersNow(w, specialDays()).isWorkDay;
}

bool AreaAdMgr::receive(std::string_view operation, const engine::Value& argument) {
  static const engine::Operations<AreaAdMgr> ops{
      {"RequestAdress", &AreaAdMgr::RequestAdress},
      {"RequestSpecialDay", &AreaAdMgr::RequestSpecialDay},
      {"CreateInstance", &AreaAdMgr::CreateInstance},
  };
  return ops.call(*this, operation, argument) || Component::receive(operation, argument);
}

}  // namespace trawler
