/*
 * Runs the boat selection screen: browsing, buying, coin rewards and the ways out to other scenes.
 * The selected index in GlobalVariables is what the parts share: a press waits in Dispatch,
 * OnClickComplete changes the index or acts on it, ResetData redraws labels and buttons from it
 * and from the game manager's ownership list, and the camera is aimed a frame later. The coin
 * balance lives in the game manager and is copied to the preference store; the frame update
 * notices a changed balance and refreshes the label.
 */
#include "game/menus/player_selection_handler.h"

#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/open_url.h"
#include "engine/prefs/preference_store.h"
#include "engine/runtime/settings.h"
#include "engine/tween/tween_engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/coins.h"
#include "game/core/game_manager.h"
#include "game/core/global_variables.h"
#include "game/core/pref_keys.h"
#include "game/host/adss.h"
#include "game/menus/player_selection_camera.h"
#include "game/menus/scene_handoff.h"
#include "game/menus/selection_player_script.h"

namespace trawler {
namespace {

// Null is accepted here, so callers can pass a reference's pointer straight in and an unassigned
// button is just skipped.
void show(engine::SceneObject* o, bool on) {
  if (o) o->setActive(on);
}
// Switches the whole object that carries the component, not the component alone.
void show(engine::Component* c, bool on) {
  if (c) c->object().setActive(on);
}

// Coins go to the game manager's balance and are stored at once.
void addCoins(engine::World& w, const char* source, int amount) {
  GameManager* g = GameManager::Instance(w);
  if (!g) return;
  // The qualified name is needed: inside this unnamed namespace a plain addCoins would find the
  // function being defined and not the two-argument one.
  g->totalCoins = trawler::addCoins(g->totalCoins, amount);
  w.services().prefs->setInt(keys::totalCoins, g->totalCoins);
  // Sent after the balance is updated and stored, so the balance in the event already includes the
  // amount: 100 plus a reward of 50 reports 150.
  w.gameEvents().emit(
      {"reward", {{"source", std::string(source)}, {"coins", amount}, {"balance", g->totalCoins}}});
}

}  // namespace

bool PlayerSelectionHandler::receive(std::string_view op, const engine::Value& v) {
  static const engine::Operations<PlayerSelectionHandler> ops{
      {"OnClick", &PlayerSelectionHandler::OnClick},
      {"OnClickComplete", &PlayerSelectionHandler::OnClickComplete},
      {"ResetData", &PlayerSelectionHandler::ResetData},
      {"OnButtonClickForTrainChange", &PlayerSelectionHandler::OnButtonClickForTrainChange},
      {"SetCameraToCurrentlySelectedTrain", &PlayerSelectionHandler::SetCameraToCurrentlySelectedTrain},
      {"ResetToOriginalPos", &PlayerSelectionHandler::ResetToOriginalPos},
      {"goToYouTubeChannel", &PlayerSelectionHandler::goToYouTubeChannel},
      {"GoToDownload", &PlayerSelectionHandler::GoToDownload},
  };
  return ops.call(*this, op, v);
}

void PlayerSelectionHandler::onEnable() {
  GlobalVariables::of(world()).mCurrentScene = eCURRENT_SCENE::TrainSelection;
  GlobalVariables::of(world()).i_CurrentTrainSelected = 0;  // every visit starts on boat 0
  // Must follow the reset of the index, because the refresh and the camera both read it.
  OnButtonClickForTrainChange();
}

void PlayerSelectionHandler::onStart() {
  FirstFrameSteps();
}

// Runs at the start and again from ShareFB, where it hides the offer button once ShareDone is 1.
void PlayerSelectionHandler::FirstFrameSteps() {
  engine::PreferenceStore& prefs = *world().services().prefs;
  if (prefs.getInt(GlobalVariables::isSubscribed) == 1) show(youtubeBTN.get(), false);
  // RateDone stands for all three keys: when it is absent, ShareDone and PageCount are set to 0
  // along with it. This comes before ShareDone and PageCount are read below.
  if (!prefs.hasKey(keys::RateDone)) {
    prefs.setInt(keys::RateDone, 0);
    prefs.setInt(keys::ShareDone, 0);
    prefs.setInt(keys::PageCount, 0);
  }
  if (prefs.getInt(keys::ShareDone) == 1) show(OfferButton.get(), false);
  prefs.setInt(keys::PageCount, saturatingAdd(prefs.getInt(keys::PageCount), 1));
  if (engine::Text* rate = rateme_text.get()) rate->text = kRateMessage;
  GameManager* g = GameManager::Instance(world());
  engine::Image* picture = donwloadNowImageSprite.get();
  if (g && !g->downloadNow_texture.empty() && picture) picture->sprite = g->downloadNow_texture;
}

void PlayerSelectionHandler::onFrame() {
  TotalCoinInfo();
  const engine::Input* input = world().services().input;
  if (GlobalVariables::of(world()).isBackNavigation && input && input->backKeyWentUp()) {
    GlobalVariables::of(world()).iMenuEnableIndex = 0;
    startRoutine(RequestToLoadNextScene(world(), 0.0f, "Menu", "Menu"));
  }
}

void PlayerSelectionHandler::TotalCoinInfo() {
  GameManager* g = GameManager::Instance(world());
  // tempTotalCoins is the balance last shown. Comparing with it each frame catches a change made
  // anywhere, while the label and the store are written only when the number differs.
  if (!g || g->totalCoins == tempTotalCoins) return;
  tempTotalCoins = g->totalCoins;
  if (engine::Text* label = _totalCoins.get()) label->text = std::to_string(tempTotalCoins);
  world().services().prefs->setInt(keys::totalCoins, tempTotalCoins);
}

void PlayerSelectionHandler::OnButtonClickForTrainChange() {
  ResetData();
  startRoutine(AimNextFrame());
}

engine::Routine PlayerSelectionHandler::AimNextFrame() {
  // The index is read after the wait, so if it changes twice within a frame, both routines aim at
  // the latest boat.
  co_await engine::nextFrame();
  SetCameraToCurrentlySelectedTrain();
}

void PlayerSelectionHandler::ResetData() {
  const int s = GlobalVariables::of(world()).i_CurrentTrainSelected;
  GameManager* g = GameManager::Instance(world());
  if (g)
    if (engine::Text* label = _totalCoins.get()) label->text = std::to_string(g->totalCoins);
  // Owned means the entry for this boat is exactly "1". Without a manager, or with an index
  // outside the list, the boat counts as not owned.
  isPlayBtnEnable = g && s >= 0 && s < static_cast<int>(g->TRAINS.size()) && g->TRAINS[s] == "1";
  // Only one lock timer may run. Without the stop, quick browsing would let an earlier boat's
  // timer show the lock before this boat's delay is over.
  stopRoutine("LockRoutine");
  startRoutine(LockRoutine(), "LockRoutine");
  show(BTN_PLAY.get(), isPlayBtnEnable);
  // Boat 0 never gets a buy button, even when it is not marked as owned.
  show(BTN_BUY.get(), s != 0 && !isPlayBtnEnable);
  engine::log("i_currentTrainselected: " + std::to_string(s));
  // Boat 1, while not owned, is offered for a video instead of coins. This has to come after the
  // buy button is set above, since it hides that button again.
  if (s == 1 && !isPlayBtnEnable) {
    show(VideoAdButton.get(), true);
    show(BTN_BUY.get(), false);
  } else {
    show(VideoAdButton.get(), false);
  }
  // An index below zero or past the end of a list leaves that label empty and keeps the list from
  // being read out of bounds. The two lists are checked separately because their lengths may
  // differ.
  const bool known = s >= 0;
  if (engine::Text* cost = _trainCost.get())
    cost->text = known && s < static_cast<int>(TrainCost.size()) ? std::to_string(TrainCost[s]) : "";
  if (engine::Text* name = _shipnames.get())
    name->text = known && s < static_cast<int>(ShipNames.size()) ? ShipNames[s] : "";
  // Each arrow shows only if there is a boat on that side: with 5 boats, index 0 has just the
  // right arrow, index 3 has both and index 4 just the left.
  show(BTN_LEFT_ARROW.get(), s > 0);
  show(BTN_RIGHT_ARROW.get(), s <= boatCount() - 2);
}

engine::Routine PlayerSelectionHandler::LockRoutine() {
  // Hidden at the start of each refresh, so the previous boat's lock does not stay over the new
  // one during the delay.
  show(TEX_LOCK.get(), false);
  co_await engine::seconds(kLockDelay);
  show(TEX_LOCK.get(), !isPlayBtnEnable);  // the ownership at this moment, not at the refresh
}

void PlayerSelectionHandler::SetCameraToCurrentlySelectedTrain() {
  engine::log("CAMERA ON SELECTED TRAIN");
  const int s = GlobalVariables::of(world()).i_CurrentTrainSelected;
  PlayerSelectionCamera* camera = _cameraScr.get();
  // An index outside the list gives no boat; the camera then keeps its aim, while the neighbours
  // are still reset below.
  SelectionPlayerScript* boat = s >= 0 && s < boatCount() ? _selectionTrainScrs[s].get() : nullptr;
  if (camera && boat)
    camera->ChangeTrainCamera(boat->TrainFrontViewCameraPos.get(), boat->TrainEngineTarget.get());
  ResetToOriginalPos();
}

void PlayerSelectionHandler::ResetToOriginalPos() {
  const int s = GlobalVariables::of(world()).i_CurrentTrainSelected;
  const int n = GlobalVariables::iTotalTrainsAvalaiable;
  auto reset = [this](int i) {
    // n is a constant kept apart from the boat list, so each index is checked against the list
    // itself before use.
    if (i >= 0 && i < boatCount())
      if (SelectionPlayerScript* boat = _selectionTrainScrs[i].get()) boat->ResetToOriginalPos();
  };
  // Only the neighbours, the boats just browsed away from; the boat on show keeps its dragged view.
  if (s >= 1 && s < n - 1) {
    reset(s - 1);
    reset(s + 1);
  } else if (s == 0) {
    reset(1);
  } else if (s == n - 1) {
    reset(n - 2);
  }
}

void PlayerSelectionHandler::OnClick(const std::string& _click) {
  startRoutine(Dispatch(_click));
}

// Holds its own copy of the name, since the caller's string may be gone when the delay ends. The
// selected index is not copied: the action applies to the boat selected when the wait is over.
engine::Routine PlayerSelectionHandler::Dispatch(std::string click) {
  co_await engine::seconds(kDispatchDelay);
  OnClickComplete(click);
}

void PlayerSelectionHandler::OnClickComplete(const std::string& _click) {
  // A reference, so the arrow branches below change the shared index that ResetData and the camera
  // read.
  int& s = GlobalVariables::of(world()).i_CurrentTrainSelected;
  engine::PreferenceStore& prefs = *world().services().prefs;
  if (_click == "BTN_LEFT_ARROW") {
    // At either end the index stays put, but the page is still refreshed.
    if (s >= 1) --s;
    OnButtonClickForTrainChange();
  } else if (_click == "BTN_RIGHT_ARROW") {
    if (s < boatCount() - 1) ++s;
    OnButtonClickForTrainChange();
  } else if (_click == "BTN_BUY") {
    engine::log("BTN_BUY :" + std::to_string(s));
    GameManager* g = GameManager::Instance(world());
    // The index is checked against the price list before the price is read; a boat without a price
    // cannot be bought here.
    if (g && s >= 0 && s < static_cast<int>(TrainCost.size())) {
      switch (g->RequestToBuyTrain(TrainCost[s], s, GAME_STATE::PLAYER_SELECTION)) {
        case PurchaseResult::Bought:
        case PurchaseResult::NotSaved:  // shows the boat as the store has it
          ResetData();
          break;
        case PurchaseResult::NotEnoughCoins:
          ShowNotEnoughCoins();
          break;
        case PurchaseResult::NoSuchBoat:
          break;
      }
    }
  } else if (_click == "BTN_PLAY") {
    startRoutine(RequestToLoadNextScene(world(), 0.0f, "Loading", "LevelSelection"));
  } else if (_click == "BTN_BACK") {
    GlobalVariables::of(world()).iMenuEnableIndex = 0;
    startRoutine(RequestToLoadNextScene(world(), 0.0f, "Menu", "Menu"));
  } else if (_click == "TEX_COINS_PLUS") {
    GlobalVariables::of(world()).iMenuEnableIndex = 2;
    startRoutine(RequestToLoadNextScene(world(), 0.0f, "Menu", "Menu"));
  } else if (_click == "BTN_FreeCoins") {
    show(RewardPopUp.get(), true);
  } else if (_click == "RewardClose") {
    show(RewardPopUp.get(), false);
  } else if (_click == "RewardWatch") {
    if (ADSS* ads = ADSS::Ins(world())) {
      // The callback may run after this screen is gone, so it holds a Ref and checks it before
      // touching the popup. The reward needs only the world, which is why HandleShowResult takes
      // it as an argument.
      engine::Ref<PlayerSelectionHandler> self(this);
      ads->rewardCallback = [self, w = &world()] {
        engine::log("RewardWatch>>>>");
        HandleShowResult(*w);
        if (PlayerSelectionHandler* screen = self.get()) show(screen->RewardPopUp.get(), false);
      };
      // Called once the callback is in place, so the reward has somewhere to arrive however soon
      // the video ends.
      ads->ShowAD_JL();
    }
  } else if (_click == "BTN_Offer") {
    engine::log("Offer");
    if (prefs.getInt(keys::ShareDone) == 0) show(SharePopUp.get(), true);
  } else if (_click == "CloseShare") {
    engine::log("Share close");
    show(SharePopUp.get(), false);
  } else if (_click == "ShareFB") {
    ShareFB();
  } else if (_click == "BTN_UNLOCK_FB") {
    engine::log("BTN_UNLOCK_FB");
  }
}

void PlayerSelectionHandler::ShareFB() {
  engine::log("ShareFB");
  engine::PreferenceStore& prefs = *world().services().prefs;
  // A one-time offer: a second press that lands while the first is pending pays nothing more.
  if (prefs.getInt(keys::ShareDone) == 1) {
    show(SharePopUp.get(), false);
    return;
  }
  // Written before anything else, because FirstFrameSteps reads it to hide the offer button and a
  // second ShareFB reads it to stop before paying.
  prefs.setInt(keys::ShareDone, 1);
  show(SharePopUp.get(), false);
  FirstFrameSteps();
  // The level selection reads this count, so levels 1 to 11 become playable.
  prefs.setInt(GlobalVariables::sTotalUnlockedLevels, 11);
  addCoins(world(), "share", kShareReward);
}

void PlayerSelectionHandler::ShowNotEnoughCoins() {
  engine::SceneObject* banner = NEC.get();
  engine::TweenEngine* tweens = world().services().tweens;
  if (!banner || !tweens) return;
  // In and out: both start now; the second waits until the first has shown the banner for a while.
  engine::TweenOptions in;
  in.time = 2.0f;
  in.delay = 0.2f;
  in.ease = engine::Ease::InOutExpo;
  in.space = engine::Space::World;
  engine::TweenOptions out = in;
  // The first move runs from 0.2 s to 2.2 s and this one from 2.4 s to 4.4 s, so the two never
  // overlap and the banner rests for 0.2 s. A delay under 2.2 s would set both moves on the same
  // axis at once.
  out.delay = 2.4f;
  tweens->moveTo(*banner, engine::AxisValues{.y = 200.0f}, in);
  tweens->moveTo(*banner, engine::AxisValues{.y = 1300.0f}, out);
}

void PlayerSelectionHandler::HandleShowResult(engine::World& w) {
  engine::log("The ad was successfully shown.");
  // The video may end after the screen has gone: the reward still goes to the manager and the store.
  addCoins(w, "video", kVideoReward);
}

void PlayerSelectionHandler::goToYouTubeChannel() {
  addCoins(world(), "channel", kChannelReward);
  show(youtubeBTN.get(), false);
  // FirstFrameSteps reads this on later visits and keeps the button hidden, so the flag makes the
  // change above last.
  world().services().prefs->setInt(GlobalVariables::isSubscribed, 1);
}

void PlayerSelectionHandler::GoToDownload() {
  addCoins(world(), "download", kDownloadReward);
  const engine::Settings* settings = world().services().settings;
  // Without settings the address is empty, and then nothing is opened.
  const std::string url = settings ? settings->values.downloadNowUrl : std::string();
  if (!url.empty()) engine::openUrl(url);
}

}  // namespace trawler
