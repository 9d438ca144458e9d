// The daily sign-in: a seven-day cycle, one claim per calendar day, checked when the overlay is created.
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/device_clock.h"
#include "engine/prefs/preference_store.h"
#include "game/core/coins.h"
#include "game/core/my_helper.h"
#include "game/core/pref_keys.h"
#include "game/host/ad_more.h"
#include "game/host/feature_lookup.h"

namespace trawler {

engine::SceneObject* AdMore::cell(int index) const {
  if (index < 0) return nullptr;
  return feature::childAt(主签到.get(), static_cast<std::size_t>(index));
}

bool AdMore::signSceneInit() {
  if (!签到) return missing("签到");
  // Opens by itself once per process start, whether or not today's claim is still open.
  签到->setActive(onceGame(world()));
  onceGame(world()) = false;

  主签到 = feature::childPath(签到.get(), {"主签到"});
  if (!主签到) return missing("签到/主签到");
  if (!JudgeSign()) return false;
  GetWeekDay();
  return true;
}

bool AdMore::JudgeSign() {
  engine::PreferenceStore* store = prefs();
  if (!store) return false;
  // Only the day of the month is compared: a claim on 5 March still counts on 5 April.
  const int today = deviceClock().localTime().day;
  const int lastDay = store->getInt(keys::DAY);
  // "DAY" absent reads 0, a claim never made; any other value outside 1 … 31 was not written by a claim.
  if (store->hasKey(keys::DAY) && (lastDay < 1 || lastDay > 31))
    engine::log("sign-in: the stored \"DAY\" " + std::to_string(lastDay) +
                " is no day of the month; today counts as a new day");
  const int storedWeek = store->getInt(keys::WEEK);
  if (storedWeek < 0 || storedWeek > 7)
    engine::log("sign-in: the stored \"WEEK\" " + std::to_string(storedWeek) +
                " is outside the seven-day cycle; the next new day starts a new cycle");
  if (lastDay == today) {
    engine::log("oldDay");
    GetWeekDay();
    return true;
  }

  engine::log("isNewDay");
  int w = storedWeek;
  // A count below the cycle's start (a damaged save) has no day to offer either: a new cycle begins.
  if (w >= 7 || w < 0) {
    store->setInt(keys::WEEK, 0);
    w = 0;
  }
  for (int i = 0; i < w; ++i) {
    engine::SceneObject* c = cell(i);
    if (!c) return missing("主签到 cell " + std::to_string(i));
    setYiQianDao(*c);
  }

  engine::SceneObject* today_cell = cell(w);
  if (!today_cell) return missing("主签到 cell " + std::to_string(w));
  engine::SceneObject* highlight = feature::childPath(today_cell, {"guang"});
  engine::Button* highlightButton = feature::buttonOf(highlight);
  if (!highlightButton) return missing(today_cell->name() + "/guang");
  engine::Transform* claim = MyHelper::FindChild(&签到->transform(), "领取");
  if (!claim) return missing("签到/领取");
  engine::Button* doubleButton = MyHelper::FindChild<engine::Button>(claim, "双倍领取");
  engine::Button* singleButton = MyHelper::FindChild<engine::Button>(claim, "单倍领取");
  if (!doubleButton || !singleButton) return missing("领取/双倍领取, 单倍领取");

  highlight->setActive(true);
  engine::Ref<engine::SceneObject> claimPanel(claim->object());
  highlightButton->onClick.addListener([claimPanel] {
    if (claimPanel) claimPanel->setActive(true);
    engine::log("一次");
  });
  engine::Ref<AdMore> self(this);
  engine::Ref<engine::SceneObject> light(highlight);
  doubleButton->onClick.addListener([self, light] {
    if (self && light) self->OnClickSingInBtn(*light, true);
  });
  singleButton->onClick.addListener([self, light] {
    if (self && light) self->OnClickSingInBtn(*light, false);
  });
  return true;
}

void AdMore::setYiQianDao(engine::SceneObject& c) {
  if (engine::SceneObject* highlight = feature::childPath(&c, {"guang"})) highlight->setActive(false);
  if (engine::SceneObject* claimed = feature::childPath(&c, {"ylq"})) claimed->setActive(true);
}

int AdMore::GetWeekDay() {
  engine::PreferenceStore* store = prefs();
  const int w = store ? store->getInt(keys::WEEK) : 0;
  engine::log("之前累计签到的天数 " + std::to_string(w));
  for (int i = 0; i < w; ++i) {
    engine::SceneObject* c = cell(i);
    if (!c) break;
    if (engine::SceneObject* claimed = feature::childPath(c, {"ylq"})) claimed->setActive(true);
  }
  return w;
}

void AdMore::ClockOutProcessed(engine::SceneObject& highlight) {
  highlight.setActive(false);
  GetWeekDay();
}

void AdMore::OnClickSingInBtn(engine::SceneObject& highlight, bool isDouble) {
  engine::PreferenceStore* store = prefs();
  if (!store) return;
  ClockOutProcessed(highlight);
  store->setInt(keys::DAY, deviceClock().localTime().day);
  store->setInt(keys::WEEK, saturatingAdd(store->getInt(keys::WEEK), 1));
  const int n = GetWeekDay();

  engine::log("签到成功，奖励处理");
  if (签到)
    if (engine::Transform* success = MyHelper::FindChild(&签到->transform(), "签到成功"))
      success->object().setActive(true);
  // The cycle is at most seven claims long; a "WEEK" outside it (a damaged save) pays nothing rather than
  // reading past the table.
  if (n >= 1 && n <= static_cast<int>(签到金币.size())) {
    const int reward = 签到金币[static_cast<std::size_t>(n - 1)];
    addCoin("sign-in", std::int64_t{reward} * (isDouble ? 2 : 1));
  } else {
    engine::log("sign-in: claim number " + std::to_string(n) + " is outside the seven-day cycle; no reward");
  }
  if (签到)
    if (engine::Transform* claim = MyHelper::FindChild(&签到->transform(), "领取"))
      claim->object().setActive(false);
  coinTxtUpdate(0);
}

}  // namespace trawler
