// Stored values the game did not write: each row seeds a store with one, runs the scenes that read it through
// the whole engine, and checks that the game does what its rules say for that value, or else something sane,
// with a log line naming the value. None may crash or index out of range (the sanitizer build checks both).
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/core/global_variables.h"
#include "game/core/pref_keys.h"
#include "game/host/ad_more.h"
#include "game/host/feature_lookup.h"
#include "game/level/fishing_operation.h"
#include "game/level/in_game_ui.h"
#include "game/menus/player_selection_handler.h"
#include "game/menus/watch_ad_manager.h"
#include "tests/game/core/stored_values_world.h"

namespace trawler::test {
namespace {

constexpr int kBoat3Price = 6000;  // the catalogue's price of boat 3 (checked below)

// The rows' play functions drive the fixture, so its helpers are public.
class StoredValues : public StoredValuesWorld {
 public:
  // A store already seeded by an earlier run, before the row's own value goes in.
  void seeded() {
    prefs().setInt(keys::PlayerPref, -1);
    prefs().setInt(keys::totalCoins, 100);
    prefs().setString(keys::TRAINS, "1#0#0#0#0#0#0#0");
  }

  // --- the boat selection ---
  void enterUpgrade() {
    start("Upgrade");
    frames(2);
  }
  void showBoat(int s) {
    if (s == 3) EXPECT_EQ(PlayerSelectionHandler::Instance(world())->TrainCost.at(3), kBoat3Price);
    GlobalVariables::of(world()).i_CurrentTrainSelected = s;
    PlayerSelectionHandler::Instance(world())->ResetData();
    run(0.15f);
  }
  void press(const std::string& name) {
    PlayerSelectionHandler::Instance(world())->OnClickComplete(name);
    frames(1);
  }
  // The reward of a watched rewarded video, as the host's answer runs it.
  void watchedVideo() {
    press("RewardWatch");
    engine().host().deliver("ADSS", "RVCallBack", "");
    frames(2);
  }
  GameManager& manager() { return *GameManager::Instance(world()); }
  std::string coinLabel() {
    engine::SceneObject* o = world().findAny("_totalCoins");
    engine::Text* t = o ? o->getComponent<engine::Text>() : nullptr;
    return t ? t->text : "<none>";
  }

  // --- the feature overlay of the main menu ---
  void enterMenu() {
    start("Menu");
    frames(2);
  }
  AdMore& features() { return *world().findComponents<AdMore>().back(); }
  engine::SceneObject* highlight(int day) {
    engine::SceneObject* grid = features().主签到.get();
    return feature::childPath(feature::childAt(grid, static_cast<std::size_t>(day)), {"guang"});
  }
  bool highlighted(int day) {
    engine::SceneObject* h = highlight(day);
    return h && h->activeSelf();
  }
  int stored(std::string_view key) { return prefs().getInt(key); }
};

struct Row {
  const char* what;
  std::function<void(engine::PreferenceStore&)> value;  // the value the game did not write
  std::function<void(StoredValues&)> play;              // the scenes that read it, and what they must show
  const char* logged;                                   // part of the line that names it
};

// The ownership record: Parts of the game's rules say "1" is owned, anything else is not, every piece is
// kept.
const Row kRecordRows[] = {
    {"too few entries", [](engine::PreferenceStore& p) { p.setString(keys::TRAINS, "1#1"); },
     [](StoredValues& t) {
       t.enterUpgrade();
       EXPECT_EQ(t.manager().TRAINS.size(), 8u);
       t.showBoat(1);
       EXPECT_TRUE(t.shown("BTN_PLAY"));
       t.showBoat(7);
       EXPECT_TRUE(t.shown("BTN_BUY"));
       EXPECT_FALSE(t.shown("BTN_PLAY"));
       EXPECT_EQ(t.prefs().getString(keys::TRAINS), "1#1") << "the stored text changes only with a save";
     },
     "has 2 entries; the missing boats count as not owned"},
    {"an empty record", [](engine::PreferenceStore& p) { p.setString(keys::TRAINS, ""); },
     [](StoredValues& t) {
       t.enterUpgrade();
       // The empty piece is not "1": boat 0 is not owned, so there is nothing to play, and nothing to buy.
       EXPECT_FALSE(t.shown("BTN_PLAY"));
       EXPECT_FALSE(t.shown("BTN_BUY"));
       t.prefs().setInt(keys::totalCoins, kBoat3Price);
       t.manager().totalCoins = kBoat3Price;
       t.showBoat(3);
       t.press("BTN_BUY");
       EXPECT_EQ(t.prefs().getString(keys::TRAINS), "#0#0#1#0#0#0#0");
       EXPECT_TRUE(t.shown("BTN_PLAY"));
     },
     "has 1 entries; the missing boats count as not owned"},
    {"the record stored as an integer", [](engine::PreferenceStore& p) { p.setInt(keys::TRAINS, 11111111); },
     [](StoredValues& t) {
       t.enterUpgrade();
       EXPECT_EQ(t.manager().TRAINS.size(), 8u);
       EXPECT_FALSE(t.shown("BTN_PLAY"));
     },
     "has 1 entries; the missing boats count as not owned"},
    {"too many entries",
     [](engine::PreferenceStore& p) {
       p.setString(keys::TRAINS, "1#0#0#0#0#0#0#1#1#0#1#1");
       p.setInt(keys::totalCoins, kBoat3Price);
     },
     [](StoredValues& t) {
       t.enterUpgrade();
       t.showBoat(7);
       EXPECT_TRUE(t.shown("BTN_PLAY"));
       EXPECT_FALSE(t.shown("BTN_RIGHT_ARROW")) << "browsing ends at the last boat";
       t.showBoat(3);
       t.press("BTN_BUY");
       EXPECT_EQ(t.manager().totalCoins, 0);
       EXPECT_EQ(t.prefs().getString(keys::TRAINS), "1#0#0#1#0#0#0#1#1#0#1#1")
           << "the extra entries are kept";
     },
     "has 12 entries; those past boat 7 are kept as they are"},
    {"entries other than 1 and 0",
     [](engine::PreferenceStore& p) {
       p.setString(keys::TRAINS, "1#yes#2#1 # #0#0#1");
       p.setInt(keys::totalCoins, kBoat3Price);
     },
     [](StoredValues& t) {
       t.enterUpgrade();
       t.showBoat(1);
       EXPECT_FALSE(t.shown("BTN_PLAY"));
       EXPECT_TRUE(t.shown("VideoAdButton"));
       t.showBoat(3);
       EXPECT_TRUE(t.shown("BTN_BUY")) << "\"1 \" is not \"1\"";
       t.showBoat(7);
       EXPECT_TRUE(t.shown("BTN_PLAY"));
       t.showBoat(3);
       t.press("BTN_BUY");
       EXPECT_EQ(t.prefs().getString(keys::TRAINS), "1#yes#2#1# #0#0#1");
     },
     "has 4 entries other than \"1\" or \"0\""},
};

// The balance: the stored value leads; sums stop at the limits of a 32-bit balance.
const Row kBalanceRows[] = {
    {"a negative balance", [](engine::PreferenceStore& p) { p.setInt(keys::totalCoins, -500); },
     [](StoredValues& t) {
       t.enterUpgrade();
       EXPECT_EQ(t.coinLabel(), "-500");
       t.showBoat(3);
       t.press("BTN_BUY");
       EXPECT_EQ(t.events->last("purchase").text("result"), "not enough coins");
       EXPECT_EQ(t.prefs().getString(keys::TRAINS), "1#0#0#0#0#0#0#0");
       t.watchedVideo();
       EXPECT_EQ(t.manager().totalCoins, 500);
       EXPECT_EQ(t.stored(keys::totalCoins), 500);
     },
     "\"totalCoins\" is negative (-500)"},
    {"the lowest balance", [](engine::PreferenceStore& p) { p.setInt(keys::totalCoins, INT_MIN); },
     [](StoredValues& t) {
       t.enterUpgrade();
       t.showBoat(3);
       t.press("BTN_BUY");
       EXPECT_EQ(t.manager().totalCoins, INT_MIN);
       t.watchedVideo();
       EXPECT_EQ(t.stored(keys::totalCoins), INT_MIN + 1000);
     },
     "is negative (-2147483648)"},
    {"the highest balance and a reward",
     [](engine::PreferenceStore& p) { p.setInt(keys::totalCoins, INT_MAX); },
     [](StoredValues& t) {
       t.enterUpgrade();
       EXPECT_EQ(t.coinLabel(), "2147483647");
       t.watchedVideo();
       EXPECT_EQ(t.manager().totalCoins, INT_MAX);
       EXPECT_EQ(t.stored(keys::totalCoins), INT_MAX);
       t.showBoat(3);
       t.press("BTN_BUY");
       EXPECT_EQ(t.stored(keys::totalCoins), INT_MAX - kBoat3Price);
       EXPECT_EQ(t.prefs().getString(keys::TRAINS), "1#0#0#1#0#0#0#0");
     },
     "coins: the balance stops at 2147483647 instead of 2147484647"},
    {"the highest balance and a level's payout",
     [](engine::PreferenceStore& p) { p.setInt(keys::totalCoins, INT_MAX - 10); },
     [](StoredValues& t) {
       t.start("Level1");
       t.frames(3);
       ASSERT_NE(Fishing_Operation::instance(t.world()).get(), nullptr);
       ASSERT_NE(InGameUI::instance(t.world()).get(), nullptr);
       Fishing_Operation::instance(t.world())->TotalFishCollection = 5;
       InGameUI::instance(t.world())->OnLevelComplete();
       EXPECT_EQ(t.manager().totalCoins, INT_MAX);
       EXPECT_EQ(t.stored(keys::totalCoins), INT_MAX);
     },
     "coins: the balance stops at 2147483647"},
    {"the balance stored as text", [](engine::PreferenceStore& p) { p.setString(keys::totalCoins, "lots"); },
     [](StoredValues& t) {
       t.enterUpgrade();
       EXPECT_EQ(t.manager().totalCoins, 0);
       EXPECT_EQ(t.coinLabel(), "0");
     },
     nullptr},  // an integer read of a text reads 0, as of an absent key: the store cannot tell them apart
};

TEST_F(StoredValues, OwnershipRecordsTheGameNeverWrites) {
  for (const Row& row : kRecordRows) {
    SCOPED_TRACE(row.what);
    open();
    journal.clear();
    seeded();
    row.value(prefs());
    row.play(*this);
    EXPECT_TRUE(loggedPart(row.logged)) << row.logged;
  }
}

TEST_F(StoredValues, BalancesTheGameNeverWrites) {
  for (const Row& row : kBalanceRows) {
    SCOPED_TRACE(row.what);
    open();
    journal.clear();
    seeded();
    row.value(prefs());
    row.play(*this);
    if (row.logged) EXPECT_TRUE(loggedPart(row.logged)) << row.logged;
  }
}

// Counters at the ends of their range: the next count stops at the limit, and the text made from a count is
// worked out wide, so nothing overflows.
TEST_F(StoredValues, CountersAtTheLimits) {
  struct CounterRow {
    int stored;
    int videosAfter;
    const char* label;  // the video button's text before the video
  };
  const CounterRow rows[] = {
      {INT_MAX, INT_MAX, "观看 -2147483642 次视频解锁奖励"},
      {INT_MIN, INT_MIN + 1, "观看 2147483653 次视频解锁奖励"},
  };
  for (const CounterRow& row : rows) {
    SCOPED_TRACE(row.stored);
    open();
    seeded();
    prefs().setInt(keys::RateDone, 0);
    prefs().setInt(keys::PageCount, row.stored);
    prefs().setInt(keys::videoCount, row.stored);
    enterUpgrade();
    showBoat(1);  // the boat a video unlocks
    EXPECT_EQ(stored(keys::PageCount), row.stored == INT_MAX ? INT_MAX : INT_MIN + 1);
    engine::SceneObject* label = world().findAny("_text");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getComponent<engine::Text>()->text, row.label);
    world().findAny("VideoAdButton")->getComponent<WatchAdManager>()->WatchAdToUnlock();
    engine().host().deliver("ADSS", "RVCallBack", "");
    frames(2);
    EXPECT_EQ(stored(keys::videoCount), row.videosAfter);
  }
}

// The sign-in's day and cycle count. A new day on a cycle count outside 0 … 7 starts a new cycle (the game's
// rule for 7 and above; below 0 as well), and a day outside 1 … 31 is never today.
struct SignInRow {
  int day;        // stored "DAY"
  int week;       // stored "WEEK"
  int offered;    // the cell highlighted, -1 for none
  int weekAfter;  // "WEEK" once the overlay has started
  int reward;     // "Coin" after a single claim of the offered day
  const char* logged;
};

TEST_F(StoredValues, SignInDaysAndCyclesTheGameNeverWrites) {
  const int today = 6;
  const SignInRow rows[] = {
      {5, -3, 0, 0, 5, "\"WEEK\" -3 is outside the seven-day cycle"},
      {5, 8, 0, 0, 5, "\"WEEK\" 8 is outside the seven-day cycle"},
      {5, INT_MAX, 0, 0, 5, "\"WEEK\" 2147483647 is outside"},
      {5, INT_MIN, 0, 0, 5, "\"WEEK\" -2147483648 is outside"},
      {today, 100, -1, 100, 0, "\"WEEK\" 100 is outside"},
      {today, -1, -1, -1, 0, "\"WEEK\" -1 is outside"},
      {0, 2, 2, 2, 15, "\"DAY\" 0 is no day of the month"},
      {32, 2, 2, 2, 15, "\"DAY\" 32 is no day of the month"},
      {-6, 2, 2, 2, 15, "\"DAY\" -6 is no day of the month"},
      {INT_MAX, 6, 6, 6, 35, "\"DAY\" 2147483647 is no day"},
      {INT_MIN, 7, 0, 0, 5, "\"DAY\" -2147483648 is no day"},
  };
  for (const SignInRow& row : rows) {
    SCOPED_TRACE("DAY " + std::to_string(row.day) + ", WEEK " + std::to_string(row.week));
    open();
    journal.clear();
    AdMore::onceGame(world()) = true;
    prefs().setInt(keys::DAY, row.day);
    prefs().setInt(keys::WEEK, row.week);
    enterMenu();
    EXPECT_TRUE(loggedPart(row.logged)) << row.logged;
    EXPECT_TRUE(features().签到 && features().签到->activeSelf()) << "the panel opens by itself";
    EXPECT_EQ(stored(keys::WEEK), row.weekAfter);
    for (int d = 0; d < 7; ++d) EXPECT_EQ(highlighted(d), d == row.offered) << "cell " << d;
    // The rest of the overlay started too: stamina and its first refill.
    EXPECT_EQ(stored(keys::TiLiFirst), 1);
    EXPECT_TRUE(loggedPart("增加的体力"));
    if (row.offered >= 0) {
      features().OnClickSingInBtn(*highlight(row.offered), false);
      EXPECT_EQ(stored(keys::Coin), row.reward);
      EXPECT_EQ(stored(keys::DAY), today);
      EXPECT_EQ(stored(keys::WEEK), row.offered + 1);
    }
  }
}

// The moment of the last stamina refill, read as a decimal count of milliseconds.
struct StaminaRow {
  const char* what;
  std::function<void(engine::PreferenceStore&)> value;
  int tiliAfter;
  bool resetToNow;
  const char* logged;
};

TEST_F(StoredValues, RefillMomentsThatAreNoNumber) {
  const char* noNumber =
      "the stored \"beforeTime\" is not a decimal count of milliseconds; it is reset to now";
  auto text = [](std::string v) {
    return [v](engine::PreferenceStore& p) { p.setString(keys::beforeTime, v); };
  };
  const StaminaRow rows[] = {
      {"letters", text("abc"), 3, true, noNumber},
      {"empty", text(""), 3, true, noNumber},
      {"a fraction", text("1709690280000.5"), 3, true, noNumber},
      {"a leading space", text(" 1709690280000"), 3, true, noNumber},
      {"past the 64-bit range", text("99999999999999999999"), 3, true, noNumber},
      // Numbers, even unlikely ones, are read as the rules say.
      {"the lowest 64-bit number", text("-9223372036854775808"), 10, true, "增加的体力"},
      {"far in the future", text("9223372036854775807"), 3, false, "增加的体力"},
      {"stored as an integer: read as \"0\"",
       [](engine::PreferenceStore& p) { p.setInt(keys::beforeTime, 5); }, 10, true, "增加的体力"},
  };
  for (const StaminaRow& row : rows) {
    SCOPED_TRACE(row.what);
    open();
    journal.clear();
    prefs().setInt(keys::TiLiFirst, 1);
    prefs().setInt(keys::TiLi, 3);
    row.value(prefs());
    enterMenu();
    EXPECT_TRUE(loggedPart(row.logged)) << row.logged;
    EXPECT_EQ(stored(keys::TiLi), row.tiliAfter);
    EXPECT_EQ(prefs().getString(keys::beforeTime) == std::to_string(kMorningMs), row.resetToNow);
    // The next refill (the timer's, every two minutes) reads what was stored: whole periods from now on.
    engine().deviceClock().setOverride(kMorningMs + 2 * 120'000, kBeijingOffset);
    features().addTiLi();
    if (row.resetToNow) EXPECT_EQ(stored(keys::TiLi), std::min(row.tiliAfter + 2, 10));
  }
}

}  // namespace
}  // namespace trawler::test
