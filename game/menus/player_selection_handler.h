#pragma once
// The boat selection screen: browse the eight boats with the arrows, buy one for coins, play with an owned
// one, and take the screen's coin rewards (a rewarded video, a one-time share offer, a one-time channel
// button and the download-now button). The boat on show is GlobalVariables.i_CurrentTrainSelected; ownership
// is the game manager's record. Every button calls OnClick with its own name, which acts 0.25 s later.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/published.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "game/core/boat_selection_link.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace trawler {

class SelectionPlayerScript;
class PlayerSelectionCamera;

class PlayerSelectionHandler : public engine::ComponentOf<PlayerSelectionHandler>,
                               public BoatSelectionScreen {
 public:
  static constexpr float kDispatchDelay = 0.25f;
  static constexpr float kLockDelay = 0.1f;
  static constexpr int kVideoReward = 1000;
  static constexpr int kShareReward = 5000;
  static constexpr int kChannelReward = 7000;
  static constexpr int kDownloadReward = 5000;
  static constexpr const char* kRateMessage = "If you like our game, Please Rate Us! Thank You!";

  std::vector<engine::Ref<SelectionPlayerScript>> _selectionTrainScrs;  // the boats, in index order
  engine::Ref<PlayerSelectionCamera> _cameraScr;
  std::vector<int> TrainCost;
  std::vector<std::string> ShipNames;
  engine::Ref<engine::SceneObject> BTN_LEFT_ARROW, BTN_RIGHT_ARROW, BTN_BUY, BTN_PLAY;
  engine::Ref<engine::Image> TEX_LOCK;
  engine::Ref<engine::SceneObject> RewardPopUp;
  engine::Ref<engine::SceneObject>
      NEC;  // the not-enough-coins banner, slid in and out when a purchase falls short
  engine::Ref<engine::SceneObject> SharePopUp;
  engine::Ref<engine::Text> rateme_text;
  engine::Ref<engine::SceneObject> OfferButton;
  engine::Ref<engine::Text> _totalCoins, _trainCost, _shipnames;
  engine::Ref<engine::SceneObject> youtubeBTN;
  int tempTotalCoins = 0;  // the coin count last written to _totalCoins
  engine::Ref<engine::Image> donwloadNowImageSprite;
  engine::Ref<engine::SceneObject> VideoAdButton;
  bool isPlayBtnEnable = false;  // the boat on show is owned

  // The stored screen, or the first live one, which is then stored; null when the scene is not loaded.
  static PlayerSelectionHandler* Instance(engine::World& w) {
    return engine::publishedOrFirst<PlayerSelectionHandler>(w);
  }

  void OnClick(const std::string& _click);
  void OnClickComplete(const std::string& _click);
  void ResetData() override;
  void OnButtonClickForTrainChange();
  void SetCameraToCurrentlySelectedTrain();
  void ResetToOriginalPos();
  // The rewarded video's payout. It goes to the game manager, so a video watched while another scene
  // has replaced this one still pays.
  static void HandleShowResult(engine::World& w);
  void goToYouTubeChannel();
  void GoToDownload();
  void TotalCoinInfo();

  bool receive(std::string_view op, const engine::Value& v) override;

 protected:
  void onEnable() override;
  void onStart() override;
  void onFrame() override;

 private:
  void ShowNotEnoughCoins();
  void FirstFrameSteps();
  void ShareFB();
  engine::Routine Dispatch(std::string click);
  engine::Routine LockRoutine();
  engine::Routine AimNextFrame();
  int boatCount() const { return static_cast<int>(_selectionTrainScrs.size()); }
};

}  // namespace trawler
