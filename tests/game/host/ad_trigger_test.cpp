// The ad bridge and the ad triggers: which host calls each request makes, the shared alternation, and the
// reward slot answered by the host's "RVCallBack".
#include <gtest/gtest.h>

#include "game/core/pref_keys.h"
#include "game/host/adss.h"
#include "game/host/show_ad.h"
#include "tests/game/host/host_test_world.h"

namespace trawler {
namespace {

// Drives the ad triggers and the ad bridge and compares the host calls that land in `journal`.
// `trigger` builds an object with its switches set before the enable hook runs; that hook, a
// direct call or a message by name then leads to a request. A rewarded request leaves an action in
// the bridge's single `rewardCallback` slot, and `hostCallsBack` plays the host's answer, which
// runs it. The alternation counter is kept per world, not per trigger, so the order of creating
// and enabling decides which ad comes next.
class AdTriggers : public test::HostTestWorld {
 protected:
  ShowAD& trigger(const std::string& name, bool enableShow, bool addToDesk, bool jlShow, bool different) {
    // Built as a scene builds it: the switches are set before the creation and enable hooks run.
    engine::World::CreationBatch batch(*world);
    ShowAD& t = world->createObject(name).addComponent<ShowAD>();
    t.isEnableShow = enableShow;
    t.isAddTodesk = addToDesk;
    t.isJLShow = jlShow;
    t.isDiffrentAD = different;
    // The batch ends as this returns, so the hooks have run and the journal holds their requests
    // by the time the caller has the reference.
    return t;
  }
  // What the triggers did after their creation: host calls and the add-to-desk line.
  std::vector<std::string> requests() const {
    std::vector<std::string> out;
    // The prefix must sit at position 0: a dropped call back is logged as "log host call back ..."
    // and must not count as a request.
    for (const std::string& e : journal)
      if (e.rfind("host ", 0) == 0 || e == "log 1") out.push_back(e);
    return out;
  }
  // Plays an answer with an empty payload, then runs a frame so that its effects can be checked on
  // return.
  void hostCallsBack(const std::string& object, const std::string& operation) {
    host->deliver(object, operation, "");
    frame();
  }
};

TEST_F(AdTriggers, AllFourSwitchesInOrder) {
  trigger("Panel", true, true, true, true);
  EXPECT_EQ(journal,
            (std::vector<std::string>{
                // At creation: the lookups (no IP-lookup address in this run), then the enable requests.
                "log Failed to get city address: no IP-lookup address is set (setting ip_lookup_url)",
                "log special days: 38",
                "log 工作日获取成功,今天是工作日:True",
                "host ShowAD_YS",
                "log 1",
                "host ShowJLVideo",
                "host ShowAD_YS",
            }));
  // The last ShowAD_YS above came from the alternation, which started at 0 and stepped to 1.
  EXPECT_EQ(ShowAD::ADtpeyNum(*world), 1);
}

TEST_F(AdTriggers, RequestsRepeatAtEveryEnable) {
  ShowAD& t = trigger("Panel", true, false, false, false);
  // Switching off makes no request; the second entry comes from the enable hook running again.
  t.object().setActive(false);
  t.object().setActive(true);
  EXPECT_EQ(requests(), (std::vector<std::string>{"host ShowAD_YS", "host ShowAD_YS"}));
}

TEST_F(AdTriggers, AlternationIsSharedByAllTriggers) {
  // Traced: First's creation takes ShowAD_YS (counter 0 to 1), Second's takes ShowJLVideo (back to
  // 0), First's re-enable takes ShowAD_YS, and the direct call takes ShowJLVideo. With a counter
  // in each trigger, Second would have begun with ShowAD_YS.
  ShowAD& first = trigger("First", false, false, false, true);
  trigger("Second", false, false, false, true);
  first.object().setActive(false);
  first.object().setActive(true);
  first.ShowDiffrentTypeAD();
  EXPECT_EQ(requests(), (std::vector<std::string>{"host ShowAD_YS", "host ShowJLVideo", "host ShowAD_YS",
                                                  "host ShowJLVideo"}));
  EXPECT_EQ(ShowAD::ADtpeyNum(*world), 0);
}

TEST_F(AdTriggers, EveryRequestCallsItsHostMethod) {
  struct Row {
    const char* object;
    const char* operation;
    std::vector<std::string> expected;
  };
  ShowAD& t = trigger("Panel", false, false, false, false);
  // `Ins` makes the bridge if the world has none, so the rows can find an object named "ADSS".
  ASSERT_NE(ADSS::Ins(*world), nullptr);
  // Several operations share a host method, such as ShowAD_JL and ShowRewardVideoAd; AddToDesk
  // reaches no host and only logs.
  const Row rows[] = {
      {"ADSS", "ShowCustomAd", {"host ShowAD_YS"}},
      {"ADSS", "ShowAD_JL", {"host ShowAD_JL"}},
      {"ADSS", "ShowRewardVideoAd", {"host ShowAD_JL"}},
      {"ADSS", "ShowJLVideo", {"host ShowJLVideo"}},
      {"ADSS", "StartGame", {"host StartGame"}},
      {"ADSS", "ShowAD_Panel", {"host ShowAD_Panel"}},
      {"ADSS", "GameExit", {"host GameExit"}},
      {"ADSS", "CleanPackageData", {"host CleanPackageData"}},
      {"Panel", "ShowYS", {"host ShowAD_YS"}},
      {"Panel", "ShowCustomAd", {"host ShowAD_YS"}},
      {"Panel", "ShowStartGameAd", {"host StartGame"}},
      {"Panel", "CleanPackageData", {"host CleanPackageData"}},
      {"Panel", "AddToDesk", {"log 1"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.object) + " " + r.operation);
    journal.clear();
    EXPECT_TRUE(world->find(r.object)->sendMessage(r.operation));
    EXPECT_EQ(requests(), r.expected);
  }
  journal.clear();
  // The bridge's ShowAD passes its argument on as the host method's name, whether called directly
  // or by message.
  ADSS::Ins(*world)->ShowAD("AnyMethod");
  EXPECT_TRUE(world->find("ADSS")->sendMessage("ShowAD", engine::Value("ByName")));
  EXPECT_EQ(requests(), (std::vector<std::string>{"host AnyMethod", "host ByName"}));
  EXPECT_EQ(&t, world->find("Panel")->getComponent<ShowAD>());
}

TEST_F(AdTriggers, CallBackBeforeAnyRewardedRequestChangesNothing) {
  // No bridge yet: the call back finds no "ADSS" and is dropped with a line.
  hostCallsBack("ADSS", "RVCallBack");
  EXPECT_EQ(
      entriesStartingWith("log host call back RVCallBack dropped: no active object named 'ADSS'").size(), 1u);
  // A bridge with an empty slot does nothing either.
  ASSERT_NE(ADSS::Ins(*world), nullptr);
  hostCallsBack("ADSS", "RVCallBack");
  // The key must be absent altogether; a stored 0 would fail here.
  EXPECT_FALSE(prefs->hasKey(keys::Total_Cash));
}

TEST_F(AdTriggers, EachCallBackAfterShowJLPaysFiveHundred) {
  ShowAD& t = trigger("Shop", false, false, false, false);
  t.Show_JL();
  EXPECT_EQ(requests().back(), "host ShowAD_JL");
  // One Show_JL serves both answers, because running the action does not empty the slot: 500 + 500
  // = 1000.
  hostCallsBack("ADSS", "RVCallBack");
  hostCallsBack("ADSS", "RVCallBack");
  EXPECT_EQ(prefs->getInt(keys::Total_Cash), 1000);
  // The reward adds to what is stored and never wraps.
  prefs->setInt(keys::Total_Cash, 2147483400);
  hostCallsBack("ADSS", "RVCallBack");
  // The stored value was 247 below the largest 32-bit int, so adding 500 stops at that limit.
  EXPECT_EQ(prefs->getInt(keys::Total_Cash), 2147483647);
}

TEST_F(AdTriggers, LastStoredRewardWinsAndStays) {
  ShowAD& t = trigger("Shop", false, false, false, false);
  int other = 0;
  ADSS* bridge = ADSS::Ins(*world);
  bridge->rewardCallback = [&other] { ++other; };
  t.Show_JL();  // replaces the other screen's action
  hostCallsBack("ADSS", "RVCallBack");
  EXPECT_EQ(other, 0);
  EXPECT_EQ(prefs->getInt(keys::Total_Cash), 500);
  bridge->rewardCallback = [&other] { ++other; };
  // The slot now holds only the counting action, so two answers raise `other` to 2 and leave the
  // cash at 500.
  hostCallsBack("ADSS", "RVCallBack");
  hostCallsBack("ADSS", "RVCallBack");
  EXPECT_EQ(other, 2);
  EXPECT_EQ(prefs->getInt(keys::Total_Cash), 500);
}

TEST_F(AdTriggers, BridgeSurvivesSceneLoadsWithItsSlot) {
  world->scenes().add("Shop", [](engine::World& w) { w.createObject("Shop").addComponent<ShowAD>(); });
  world->scenes().add("Menu", [](engine::World&) {});
  ASSERT_TRUE(world->loadSceneNow("Shop"));
  world->find("Shop")->getComponent<ShowAD>()->Show_JL();
  ASSERT_TRUE(world->loadScene("Menu"));
  // `loadScene` takes effect in a frame, unlike `loadSceneNow`, so Shop is gone only after this.
  frame();
  EXPECT_EQ(world->find("Shop"), nullptr);
  hostCallsBack("ADSS", "RVCallBack");
  // The action still pays although the ShowAD that stored it went with its scene, so it must not
  // rely on that component.
  EXPECT_EQ(prefs->getInt(keys::Total_Cash), 500);
  EXPECT_EQ(world->findComponents<ADSS>().size(), 1u);
}

TEST_F(AdTriggers, BridgeInTheSceneIsTheOneUsed) {
  ADSS& placed = world->createObject("ADSS").addComponent<ADSS>();
  trigger("Panel", true, false, false, false);
  EXPECT_EQ(ADSS::Ins(*world), &placed);
  EXPECT_EQ(world->findComponents<ADSS>().size(), 1u);
  // Using a placed bridge does not make it persistent, unlike the one `Ins` creates, which
  // outlived a load in the test above.
  EXPECT_FALSE(placed.object().survivesLoads());
}

TEST_F(AdTriggers, WithoutAHostRequestsAreIgnored) {
  world->services().host = nullptr;
  ShowAD& t = trigger("Panel", true, true, true, true);
  t.Show_JL();
  EXPECT_EQ(requests(), (std::vector<std::string>{"log 1"}));
  // The alternation steps even when there is no host to receive the request.
  EXPECT_EQ(ShowAD::ADtpeyNum(*world), 1);

  auto none = engine::HostBridge::none();
  world->services().host = none.get();
  // This host accepts the request but has no answer to deliver, so the stored reward action does
  // not run.
  t.Show_JL();
  none->deliverPending(*world);
  EXPECT_FALSE(prefs->hasKey(keys::Total_Cash));
}

TEST_F(AdTriggers, HomeLoadsTheHomeScene) {
  world->scenes().add("Home", [](engine::World& w) { w.createObject("HomeRoot"); });
  ShowAD& t = trigger("Panel", false, false, false, false);
  EXPECT_TRUE(t.object().sendMessage("首页"));
  // The message only asks for the load; the active scene changes in the next frame.
  frame();
  EXPECT_EQ(world->activeScene().name, "Home");
}

}  // namespace
}  // namespace trawler
