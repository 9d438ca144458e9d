// The boat selection screen in its scene: browsing, buying, the lock, the coin rewards and the way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/input/input.h"
#include "engine/tween/tween_engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/core/global_variables.h"
#include "game/core/pref_keys.h"
#include "game/menus/player_selection_handler.h"
#include "game/scenes/boat_catalogue.h"
#include "menu_test_world.h"

namespace trawler::test {
namespace {

// Drives the "Upgrade" scene as a player would and checks the outcome in three places: the visible
// UI, the live game manager and the preference store. A test that needs a particular balance or
// ownership record calls seed before enter, so the store is filled by the time the scene is built.
// Taps go through click or press, and OnClickComplete is called directly where a button is hidden
// or its delay is beside the point. The selected boat lives in the world's global variables, not
// in the screen, so showBoat can set it there and have ResetData redraw from it.
class BoatSelection : public MenuWorld {
 protected:
  using MenuWorld::MenuWorld;

  // A store that has been seeded already, with this balance and ownership record.
  void seed(int coins, const std::string& record = "1#0#0#0#0#0#0#0") {
    prefs().setInt(keys::PlayerPref, -1);
    prefs().setInt(keys::totalCoins, coins);
    // One flag per boat, 0 to 7, joined by '#', with "1" for owned: "1#0#0#1#0#0#0#0" owns boats 0
    // and 3.
    prefs().setString(keys::TRAINS, record);
  }
  void enter() {
    start("Upgrade");
    frames(2);
  }
  PlayerSelectionHandler& screen() { return *PlayerSelectionHandler::Instance(world()); }
  int boat() { return GlobalVariables::of(world()).i_CurrentTrainSelected; }
  int coins() { return GameManager::Instance(world())->totalCoins; }
  std::string text(const std::string& name) {
    engine::Text* t = component<engine::Text>(name);
    // A missing label gives a readable placeholder, so the comparison fails with the label's name
    // instead of dereferencing null.
    return t ? t->text : "<no label " + name + ">";
  }
  // Presses a button and waits out the dispatch.
  void press(const std::string& name) {
    click(name);
    // The arrows act a quarter of a second after a press, which is 15 frames. These 18 frames
    // outlast that, so the caller can check the result straight away.
    run(0.3f);
  }
  // Jumps to a boat without the arrows. ResetData hides the lock for a tenth of a second, and the
  // 9 frames here outlast that, so lock checks made afterwards see the settled state.
  void showBoat(int s) {
    GlobalVariables::of(world()).i_CurrentTrainSelected = s;
    screen().ResetData();
    run(0.15f);
  }
  // Matches whole journal lines, and the journal grows through the test, so compare counts taken
  // before and after an action.
  long count(const std::string& line) const { return std::count(journal.begin(), journal.end(), line); }
};

TEST_F(BoatSelection, EveryVisitStartsOnBoatZeroReadyToPlay) {
  // A selection left over from earlier in the session. The visit has to overwrite it with 0.
  GlobalVariables::of(world()).i_CurrentTrainSelected = 5;
  enter();
  run(0.2f);
  EXPECT_EQ(boat(), 0);
  EXPECT_TRUE(shown("BTN_PLAY"));
  EXPECT_FALSE(shown("BTN_BUY"));
  EXPECT_FALSE(shown("TEX_LOCK"));
  EXPECT_FALSE(shown("VideoAdButton"));
  EXPECT_FALSE(shown("BTN_LEFT_ARROW"));
  EXPECT_TRUE(shown("BTN_RIGHT_ARROW"));
  EXPECT_EQ(text("_shipnames"), boatCatalogue()[0].name);
  EXPECT_EQ(text("_trainCost"), "0");
  EXPECT_EQ(text("_totalCoins"), "100");
  EXPECT_EQ(GlobalVariables::of(world()).mCurrentScene, eCURRENT_SCENE::TrainSelection);
  EXPECT_EQ(text("rateme_text"), PlayerSelectionHandler::kRateMessage);
}

TEST_F(BoatSelection, TheFirstFrameCreatesTheOfferKeysOnceAndCountsVisits) {
  enter();
  EXPECT_EQ(prefs().getInt(keys::RateDone), 0);
  EXPECT_EQ(prefs().getInt(keys::ShareDone), 0);
  EXPECT_EQ(prefs().getInt(keys::PageCount), 1);
  // Same engine, same store: the second visit finds the keys of the first, so the page count goes
  // from 1 to 2.
  ASSERT_TRUE(world().loadScene("Upgrade"));
  frames(2);
  EXPECT_EQ(prefs().getInt(keys::PageCount), 2);
}

// Each click takes two frames. After both clicks and 6 more frames the first press is at most 10
// frames old, under the 15 it needs, so the boat is still 0. Another 12 frames take the second
// press past its quarter second too, and both steps have counted.
TEST_F(BoatSelection, ArrowsActAQuarterSecondAfterThePressAndEveryPressCounts) {
  enter();
  click("BTN_RIGHT_ARROW");
  click("BTN_RIGHT_ARROW");
  run(0.1f);
  EXPECT_EQ(boat(), 0);
  run(0.2f);
  EXPECT_EQ(boat(), 2);
  EXPECT_EQ(text("_shipnames"), boatCatalogue()[2].name);
  EXPECT_EQ(text("_trainCost"), std::to_string(boatCatalogue()[2].price));
}

TEST_F(BoatSelection, TheArrowsHideAtTheEndsAndAPressThereStillRefreshesAndReaims) {
  enter();
  struct Case {
    int boat;
    bool left, right;
  };
  // The two ends of the eight boats, and the neighbour of each, where both arrows must be back.
  for (const Case c :
       {Case{0, false, true}, Case{1, true, true}, Case{6, true, true}, Case{7, true, false}}) {
    showBoat(c.boat);
    EXPECT_EQ(shown("BTN_LEFT_ARROW"), c.left) << "boat " << c.boat;
    EXPECT_EQ(shown("BTN_RIGHT_ARROW"), c.right) << "boat " << c.boat;
  }
  for (auto [s, arrow] : {std::pair{7, "BTN_RIGHT_ARROW"}, std::pair{0, "BTN_LEFT_ARROW"}}) {
    showBoat(s);
    // Counted after showBoat, whose own refresh may log the line as well, so the difference
    // belongs to the press alone.
    const long aims = count("CAMERA ON SELECTED TRAIN");
    // The arrow is hidden here and click finds active elements only, so the handler is called
    // directly. That also skips the quarter-second delay.
    screen().OnClickComplete(arrow);
    frames(2);
    EXPECT_EQ(boat(), s) << arrow;
    EXPECT_EQ(count("CAMERA ON SELECTED TRAIN"), aims + 1) << arrow;
  }
}

// A boat offers either play or the lock. A locked boat then shows one way to get it, coins or
// videos, never both in these cases.
TEST_F(BoatSelection, EachBoatShowsWhatItsOwnershipAllows) {
  seed(100, "1#0#0#1#0#0#0#0");
  enter();
  struct Case {
    int boat;
    bool play, lock, buy, videos;
  };
  const Case cases[] = {
      {0, true, false, false, false},  // owned from the start
      {1, false, true, false, true},   // not sold for coins: the videos unlock it
      {2, false, true, true, false},   // for sale
      {3, true, false, false, false},  // bought
  };
  for (const Case& c : cases) {
    showBoat(c.boat);
    EXPECT_EQ(shown("BTN_PLAY"), c.play) << "boat " << c.boat;
    EXPECT_EQ(shown("TEX_LOCK"), c.lock) << "boat " << c.boat;
    EXPECT_EQ(shown("BTN_BUY"), c.buy) << "boat " << c.boat;
    EXPECT_EQ(shown("VideoAdButton"), c.videos) << "boat " << c.boat;
  }
}

TEST_F(BoatSelection, TheLockIsHiddenForATenthOfASecondAfterEachRefresh) {
  enter();
  showBoat(2);
  ASSERT_TRUE(shown("TEX_LOCK"));
  // The boat is already settled with its lock showing, so the refresh alone accounts for the lock
  // going away.
  screen().ResetData();
  EXPECT_FALSE(shown("TEX_LOCK"));
  // Rounds to 4 frames, about 0.067 s, still inside the tenth. The next wait adds 3 frames, which
  // makes 0.117 s and brings the lock back.
  run(0.07f);
  EXPECT_FALSE(shown("TEX_LOCK"));
  run(0.05f);
  EXPECT_TRUE(shown("TEX_LOCK"));
}

TEST_F(BoatSelection, BuyingBoatThreeWithExactlyItsPriceLeavesNoCoinsAndOffersPlay) {
  // Taken from the catalogue, so the test holds the boundary (balance equal to price) even if the
  // price is changed.
  const int price = boatCatalogue()[3].price;
  seed(price);
  enter();
  for (int i = 0; i < 3; ++i) press("BTN_RIGHT_ARROW");
  ASSERT_EQ(boat(), 3);
  ASSERT_TRUE(shown("BTN_BUY"));
  press("BTN_BUY");
  EXPECT_EQ(coins(), 0);
  // The store is checked next to the live balance because a purchase has to be saved as it
  // happens, not when the player leaves the screen.
  EXPECT_EQ(prefs().getInt(keys::totalCoins), 0);
  EXPECT_EQ(prefs().getString(keys::TRAINS), "1#0#0#1#0#0#0#0");
  EXPECT_TRUE(shown("BTN_PLAY"));
  EXPECT_FALSE(shown("BTN_BUY"));
  EXPECT_FALSE(shown("TEX_LOCK"));
  EXPECT_EQ(text("_totalCoins"), "0");
}

TEST_F(BoatSelection, OneCoinTooFewChangesNothingAndSlidesTheBannerInAndOut) {
  const int price = boatCatalogue()[3].price;
  seed(price - 1);
  enter();
  for (int i = 0; i < 3; ++i) press("BTN_RIGHT_ARROW");
  engine::SceneObject* banner = world().find("NEC");
  ASSERT_NE(banner, nullptr);
  const float hidden = banner->transform().position().y;
  EXPECT_FLOAT_EQ(hidden, 1300.0f);  // above the screen
  click("BTN_BUY");
  // The first quarter second is the button's delay. The rest gives the banner time to come down
  // from 1300 to 200.
  run(0.25f + 0.2f + 2.0f);
  EXPECT_EQ(events->last("purchase").text("result"), "not enough coins");
  EXPECT_NEAR(banner->transform().position().y, 200.0f, 1.0f);
  EXPECT_FLOAT_EQ(banner->transform().position().x, 960.0f);  // only the height moves
  EXPECT_EQ(coins(), price - 1);
  EXPECT_EQ(prefs().getString(keys::TRAINS), "1#0#0#0#0#0#0#0");
  EXPECT_TRUE(shown("BTN_BUY"));
  // Long enough for the banner to leave again without another press; it must end where it started,
  // above the screen.
  run(2.3f);
  EXPECT_NEAR(banner->transform().position().y, 1300.0f, 1.0f);
}

TEST_F(BoatSelection, FiveWatchedVideosUnlockBoatOneAndTheLabelCountsDown) {
  enter();
  press("BTN_RIGHT_ARROW");
  ASSERT_TRUE(shown("VideoAdButton"));
  EXPECT_EQ(text("_text"), "观看 5 次视频解锁奖励");
  for (int watched = 1; watched <= 5; ++watched) {
    // Emptied each round, so the comparison below proves that one tap makes exactly one request to
    // the host.
    hostCalls.clear();
    click("VideoAdButton");
    EXPECT_EQ(hostCalls, std::vector<std::string>{"ShowAD_JL"});
    // The video counts only on this answer, not on the tap. It is delivered before the next frame.
    hostAnswer("ADSS", "RVCallBack");
    frames(2);  // the label follows in the next physics step (60 frames a second, 50 steps)
    // After two videos the label asks for 3 more and the boat's flag is still "0". The fifth video
    // unlocks the boat, so that round is checked after the loop.
    if (watched < 5) {
      EXPECT_EQ(text("_text"), "观看 " + std::to_string(5 - watched) + " 次视频解锁奖励");
      EXPECT_EQ(GameManager::Instance(world())->TRAINS[1], "0") << watched;
    }
  }
  EXPECT_EQ(prefs().getInt(keys::videoCount), 5);
  EXPECT_EQ(prefs().getString(keys::TRAINS), "1#1#0#0#0#0#0#0");
  EXPECT_TRUE(shown("BTN_PLAY"));
  EXPECT_FALSE(shown("VideoAdButton"));
  // Waits out the tenth of a second in which any refresh hides the lock. Only then does a hidden
  // lock mean that the boat is unlocked.
  run(0.15f);
  EXPECT_FALSE(shown("TEX_LOCK"));
}

TEST_F(BoatSelection, AWatchedRewardedVideoPaysAThousandAndClosesThePopUp) {
  enter();
  press("BTN_FreeCoins");
  ASSERT_TRUE(shown("RewardPopUp"));
  run(0.6f);          // the pop-up has slid in
  hostCalls.clear();  // the screen's host-driven switches asked for their visibility when it was built
  press("RewardWatch");
  EXPECT_EQ(hostCalls, std::vector<std::string>{"ShowAD_JL"});
  EXPECT_EQ(coins(), 100);  // nothing until the host says the video was watched
  EXPECT_TRUE(shown("RewardPopUp"));
  hostAnswer("ADSS", "RVCallBack");
  frame();
  EXPECT_EQ(coins(), 1100);
  EXPECT_EQ(prefs().getInt(keys::totalCoins), 1100);
  EXPECT_FALSE(shown("RewardPopUp"));
}

// The screen that asked for the video is gone when the answer arrives, so the payment must not
// depend on that screen still existing. The opening 100 coins and the reward of 1000 make 1100,
// both live and stored.
TEST_F(BoatSelection, AVideoThatEndsAfterTheScreenHasGoneStillPays) {
  enter();
  screen().OnClickComplete("RewardWatch");
  ASSERT_TRUE(world().loadScene("LevelSelection"));
  frames(2);
  hostAnswer("ADSS", "RVCallBack");
  frame();
  EXPECT_EQ(coins(), 1100);
  EXPECT_EQ(prefs().getInt(keys::totalCoins), 1100);
}

TEST_F(BoatSelection, TheShareOfferUnlocksEveryLevelAndPaysOnceEvenWhenPressedTwice) {
  enter();
  press("BTN_Offer");
  ASSERT_TRUE(shown("SharePopUp"));
  run(0.6f);
  click("ShareFB");
  // The second tap lands before the first has been dispatched, so hiding the button can't stop it
  // and both dispatches run. The second must find the offer done: the balance is 100 + 5000 =
  // 5100, not 10100.
  click("ShareFB");
  run(0.3f);
  EXPECT_EQ(coins(), 5100);
  EXPECT_EQ(prefs().getInt(keys::totalCoins), 5100);
  // The number of the last level, so the level selection shows all of them as playable.
  EXPECT_EQ(prefs().getInt(GlobalVariables::sTotalUnlockedLevels), 11);
  EXPECT_EQ(prefs().getInt(keys::ShareDone), 1);
  EXPECT_FALSE(shown("SharePopUp"));
  EXPECT_FALSE(shown("BTN_Offer"));
  // Done once, the offer shows nothing any more, on this visit or the next.
  screen().OnClickComplete("BTN_Offer");
  EXPECT_FALSE(shown("SharePopUp"));
  ASSERT_TRUE(world().loadScene("Upgrade"));
  frames(2);
  EXPECT_FALSE(shown("BTN_Offer"));
}

// The coins arrive within the two frames of the tap, with no quarter-second delay: 100 + 7000 =
// 7100. The stored flag is what keeps the button hidden on the next visit.
TEST_F(BoatSelection, TheChannelButtonPaysSevenThousandOnceAndStaysHidden) {
  enter();
  click("youtubeBTN");
  EXPECT_EQ(coins(), 7100);
  EXPECT_EQ(prefs().getInt(GlobalVariables::isSubscribed), 1);
  EXPECT_FALSE(shown("youtubeBTN"));
  ASSERT_TRUE(world().loadScene("Upgrade"));
  frames(2);
  EXPECT_FALSE(shown("youtubeBTN"));
}

TEST_F(BoatSelection, DownloadNowWithNoLinkPaysAndOpensNothing) {
  enter();
  click("GoToDownload");
  EXPECT_EQ(coins(), 5100);
  EXPECT_EQ(prefs().getInt(keys::totalCoins), 5100);
  // Having no link is not the same as having a bad one: the refusal line must not appear at all.
  for (const std::string& line : journal) EXPECT_EQ(line.find("Not opening"), std::string::npos) << line;
}

class BoatSelectionWithLink : public BoatSelection {
 protected:
  // Static because it runs before the base is constructed. The engine is built in the MenuWorld
  // constructor, so settings have to be passed in there and can't be added in a test body.
  static engine::SettingsValues withLink() {
    engine::SettingsValues v;
    v.downloadNowUrl = "file:///etc/passwd";
    return v;
  }
  BoatSelectionWithLink() : BoatSelection(withLink()) {}
};

TEST_F(BoatSelectionWithLink, ALinkThatIsNoWebAddressIsRefusedAndTheCoinsStillCome) {
  enter();
  click("GoToDownload");
  EXPECT_EQ(coins(), 5100);
  // logged compares the whole line, so the wording and the quotes around the link have to stay
  // exactly like this.
  EXPECT_TRUE(logged("Not opening \"file:///etc/passwd\": only http and https links are opened"));
}

TEST_F(BoatSelection, PlayGoesToTheLevelSelectionThroughTheLoadingScene) {
  enter();
  screen().OnClickComplete("BTN_PLAY");
  // The loading scene reads its target from here, so the name has to be written before that scene
  // opens.
  EXPECT_EQ(GlobalVariables::of(world()).sSceneToBeLoaded, "LevelSelection");  // at once
  frame();
  EXPECT_EQ(world().activeScene().name, "Upgrade");  // the routine's wait of 0 lasts a frame
  frame();
  EXPECT_EQ(world().activeScene().name, "Loading");
  frames(4);
  EXPECT_EQ(world().activeScene().name, "LevelSelection");
}

TEST_F(BoatSelection, BackButtonCoinsButtonAndBackKeyGoStraightToTheMenu) {
  struct Case {
    const char* how;
    int menuIndex;
  };
  for (const Case c : {Case{"BTN_BACK", 0}, Case{"TEX_COINS_PLUS", 2}, Case{"back key", 0}}) {
    // Each case starts the screen afresh, because the one before it ended in the menu.
    start("Upgrade");
    frames(2);
    // A value none of the cases expects, so finding 0 afterwards proves that the exit wrote it.
    GlobalVariables::of(world()).iMenuEnableIndex = -1;
    if (std::string(c.how) == "back key")
      engine().input().backKey();
    else
      click(c.how);
    // Past the quarter-second delay but well short of the one second after which the menu moves on
    // by itself.
    run(0.35f);
    EXPECT_EQ(world().activeScene().name, "Menu") << c.how;
    EXPECT_EQ(GlobalVariables::of(world()).sSceneToBeLoaded, "Menu") << c.how;
    EXPECT_EQ(GlobalVariables::of(world()).iMenuEnableIndex, c.menuIndex) << c.how;
  }
}

TEST_F(BoatSelection, TheGameManagersDownloadPictureReplacesTheScreensOwn) {
  start("Upgrade");
  // Set on the manager during the first visit and expected on the picture of the second, so the
  // manager's value has to outlive the scene change.
  GameManager::Instance(world())->downloadNow_texture = "gift";
  ASSERT_TRUE(world().loadScene("Upgrade"));
  frames(2);
  engine::Image* picture = component<engine::Image>("donwloadNowImageSprite");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->sprite, "gift");
}

}  // namespace
}  // namespace trawler::test
