/*
 * Checks how the manager loads, seeds and saves the player's coins and boat record, and how it
 * stays the single instance of its world. Each test prepares an in-memory store first and then
 * adds the component, because loading and seeding are already done when addComponent returns.
 * Results are read from the manager's fields, the stored values, the list of written keys and the
 * captured "purchase" events. Tests about removal also run a frame, since an object's destruction
 * is checked only after one.
 */
#include "game/core/game_manager.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/prefs/preference_store.h"
#include "game/core/boat_selection_link.h"
#include "tests/support/event_capture.h"
#include "tests/support/log_capture.h"

using engine::PreferenceStore;
using engine::World;
using trawler::GAME_STATE;
using trawler::GameManager;

namespace {

class GameManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs = PreferenceStore::inMemory();
    // Records keys in the order written, which lets a test check both which keys were seeded and
    // that nothing else was touched. Values set by a test itself pass through the same store.
    prefs->setWriteListener([this](const PreferenceStore::Write& w) { writes.push_back(w.key); });
    world = std::make_unique<World>();
    // The world gets a bare pointer while the fixture keeps ownership, so the store has to outlive
    // the world.
    world->services().prefs = prefs.get();
    events = std::make_unique<testing_support::EventCapture>(*world);
  }
  // The capture goes before the world it was built on. The world goes here rather than with the
  // members because writes is declared after it and would be destroyed first, leaving the listener
  // a dead vector if teardown stored anything.
  void TearDown() override {
    events.reset();
    world.reset();
  }
  GameManager& makeManager(const char* name = "GameManager") {
    return world->createObject(name).addComponent<GameManager>();
  }
  void frame() { world->frame(1.0f / 60); }

  std::unique_ptr<PreferenceStore> prefs;
  std::unique_ptr<World> world;
  std::vector<std::string> writes;
  testing_support::LogCapture log;
  std::unique_ptr<testing_support::EventCapture> events;
};

// Stands in for the boat selection screen and counts its resets, so a test can prove that a
// purchase did not call it.
struct FakeScreen : engine::ComponentOf<FakeScreen>, trawler::BoatSelectionScreen {
  int resets = 0;
  void ResetData() override { ++resets; }
};

}  // namespace

TEST_F(GameManagerTest, FreshInstallSeedsExactlyFiveKeysInOrder) {
  GameManager& g = makeManager();
  EXPECT_EQ(writes, (std::vector<std::string>{"TutorialComplete", "totalCoins", "bestDistance", "PlayerPref",
                                              "TRAINS"}));
  EXPECT_EQ(prefs->getInt("PlayerPref"), -1);
  EXPECT_EQ(prefs->getInt("totalCoins"), 100);
  EXPECT_EQ(prefs->getString("TRAINS"), "1#0#0#0#0#0#0#0");
  EXPECT_EQ(g.totalCoins, 100);
  EXPECT_EQ(g.TRAINS, (std::vector<std::string>{"1", "0", "0", "0", "0", "0", "0", "0"}));
  EXPECT_EQ(GameManager::Instance(*world), &g);
  EXPECT_TRUE(g.object().survivesLoads());
}

// Two separate keys decide the seeding. Without "PlayerPref" the coins go from 7 back to 100 while
// the existing record stays; with "PlayerPref" but no "TRAINS" the 4321 coins stay and only the
// record is filled in.
TEST_F(GameManagerTest, TheTwoFirstRunTestsAreIndependent) {
  prefs->setString("TRAINS", "1#1#0#0#0#0#0#0");
  prefs->setInt("totalCoins", 7);
  GameManager& a = makeManager();
  EXPECT_EQ(a.totalCoins, 100);  // reseeded: no "PlayerPref"
  EXPECT_EQ(a.TRAINS[1], "1");   // but the record is kept

  auto p2 = PreferenceStore::inMemory();
  p2->setInt("PlayerPref", -1);
  p2->setInt("totalCoins", 4321);
  World w2;
  w2.services().prefs = p2.get();  // another run: its own session, so its manager is the first there
  GameManager& b = w2.createObject("GameManager").addComponent<GameManager>();
  EXPECT_EQ(b.totalCoins, 4321);
  EXPECT_EQ(p2->getString("TRAINS"), "1#0#0#0#0#0#0#0");
}

TEST_F(GameManagerTest, BuyingWithExactlyEnoughAndOneCoinShort) {
  // Marks the store as already seeded; otherwise the manager would replace the 5000 coins with
  // 100.
  prefs->setInt("PlayerPref", -1);
  prefs->setInt("totalCoins", 5000);
  GameManager& g = makeManager();
  auto& screen = world->createObject("Upgrade").addComponent<FakeScreen>();

  // One coin short: 5001 against 5000. The refusal changes neither balance nor record, yet still
  // raises an event.
  EXPECT_EQ(g.RequestToBuyTrain(5001, 3, GAME_STATE::PLAYER_SELECTION),
            trawler::PurchaseResult::NotEnoughCoins);
  EXPECT_EQ(g.totalCoins, 5000);
  EXPECT_EQ(prefs->getString("TRAINS"), "1#0#0#0#0#0#0#0");
  EXPECT_EQ(events->last("purchase").text("result"), "not enough coins");
  EXPECT_EQ(events->last("purchase").number("balance"), 5000);
  EXPECT_EQ(screen.resets, 0);

  // A price equal to the balance is accepted and leaves 0. Boat numbers count from 0, so boat 3 is
  // the fourth entry of the record.
  EXPECT_EQ(g.RequestToBuyTrain(5000, 3, GAME_STATE::PLAYER_SELECTION), trawler::PurchaseResult::Bought);
  EXPECT_EQ(g.totalCoins, 0);
  EXPECT_EQ(prefs->getInt("totalCoins"), 0);
  EXPECT_EQ(prefs->getString("TRAINS"), "1#0#0#1#0#0#0#0");
  EXPECT_EQ(screen.resets, 0);  // the purchase tells the screen that asked; it calls nobody back
  const engine::GameEvent bought = events->last("purchase");
  EXPECT_EQ(bought.text("result"), "bought");
  EXPECT_EQ(bought.number("boat"), 3);
  EXPECT_EQ(bought.number("cost"), 5000);
  EXPECT_EQ(bought.number("balance"), 0);
}

TEST_F(GameManagerTest, UnlockOnlyForPlayerSelectionAndOnlyForBoatsInTheRecord) {
  GameManager& g = makeManager();
  g.SetCurrentValueToDB(1, GAME_STATE::MAIN_MENU);
  EXPECT_EQ(prefs->getString("TRAINS"), "1#0#0#0#0#0#0#0");
  g.SetCurrentValueToDB(1, GAME_STATE::PLAYER_SELECTION);
  EXPECT_EQ(prefs->getString("TRAINS"), "1#1#0#0#0#0#0#0");
  // Valid boats are 0 to 7, so -1 and 8 sit just outside either end. The price of 0 rules out a
  // lack of coins as the reason for refusal.
  for (int bad : {-1, 8, 100}) {
    g.SetCurrentValueToDB(bad, GAME_STATE::PLAYER_SELECTION);
    EXPECT_EQ(g.RequestToBuyTrain(0, bad, GAME_STATE::PLAYER_SELECTION), trawler::PurchaseResult::NoSuchBoat);
  }
  EXPECT_EQ(prefs->getString("TRAINS"), "1#1#0#0#0#0#0#0");
  EXPECT_EQ(g.totalCoins, 100);
  // One event for each of the three refused requests; the direct SetCurrentValueToDB calls raise
  // none.
  ASSERT_EQ(events->count("purchase"), 3);
  for (const engine::GameEvent& e : events->all("purchase")) EXPECT_EQ(e.text("result"), "no such boat");
}

TEST_F(GameManagerTest, RecordTextRules) {
  struct Case {
    std::vector<std::string> entries;
    std::string text;
  };
  const Case cases[] = {
      {{"1", "0", "0", "0", "0", "0", "0", "0"}, "1#0#0#0#0#0#0#0"},
      {{"1", "", "0"}, "1##0"},
      {{"1", "0", ""}, "1#0"},  // trailing empty entries vanish with the trailing '#'
      {{""}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(GameManager::BuildRecord(c.entries), c.text);
  // Splitting keeps a trailing empty piece that building drops, so the two are not exact inverses:
  // "1#" splits into two entries, which would be built back as "1".
  EXPECT_EQ(GameManager::SplitRecord("1##0"), (std::vector<std::string>{"1", "", "0"}));
  EXPECT_EQ(GameManager::SplitRecord("1#"), (std::vector<std::string>{"1", ""}));
  EXPECT_EQ(GameManager::SplitRecord(""), (std::vector<std::string>{""}));
}

// "1##1" splits into three entries, the middle one empty, and five "0" entries bring it to eight.
TEST_F(GameManagerTest, AShortStoredRecordIsPaddedInMemoryOnly) {
  prefs->setInt("PlayerPref", -1);
  prefs->setString("TRAINS", "1##1");
  GameManager& g = makeManager();
  EXPECT_EQ(g.TRAINS, (std::vector<std::string>{"1", "", "1", "0", "0", "0", "0", "0"}));
  EXPECT_EQ(prefs->getString("TRAINS"), "1##1");  // stored text unchanged until the next save
  // A save writes the whole padded list, not just the changed entry, so unlocking boat 4 also
  // stores the padding.
  g.SetCurrentValueToDB(4, GAME_STATE::PLAYER_SELECTION);
  EXPECT_EQ(prefs->getString("TRAINS"), "1##1#0#1#0#0#0");
}

TEST_F(GameManagerTest, ASecondManagerGoesAtTheEndOfItsFirstFrame) {
  GameManager& first = makeManager();
  // These values live only in memory; the store still holds 100 coins. They tell the first manager
  // apart from one that has loaded its state afresh.
  first.isGameOver = true;
  first.totalCoins = 555;
  writes.clear();
  GameManager& second = makeManager("GameManager2");
  // The plain reference dangles once the second manager is destroyed, so only this handle may be
  // tested after the frame.
  engine::Ref<GameManager> secondRef(second);
  EXPECT_TRUE(writes.empty());  // it loads its own copy but writes nothing new
  frame();
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(GameManager::Instance(*world), &first);
  EXPECT_EQ(first.totalCoins, 555);
  EXPECT_TRUE(first.isGameOver);
}

TEST_F(GameManagerTest, InstanceFallsBackToTheFirstLiveManager) {
  GameManager& g = makeManager();
  // Clears the registered instance while the manager is still alive, so the next lookup has to
  // find it in the world.
  GameManager::SetInstance(*world, nullptr);
  EXPECT_EQ(GameManager::Instance(*world), &g);
  world->destroy(g.object());
  frame();
  EXPECT_EQ(GameManager::Instance(*world), nullptr);
}

TEST_F(GameManagerTest, KeepsTheScreenAwake) {
  engine::Screen screen;
  // Has to be set before the manager is added, because the timeout is checked with no frame in
  // between.
  world->services().screen = &screen;
  makeManager();
  EXPECT_EQ(screen.sleepTimeout(), engine::Screen::kNeverSleep);
}
