#pragma once
// The level's catch cycle: the collect button hauls the filled net up while the pulley turns, a catch of
// Ran_MIN..Ran_MAX-1 kg is drawn and announced, then the net sinks and the boat is released. Every delayed
// step is a delayed call by name; each scheduling queues one more, and the release relies on that flood.
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/published.h"
#include "engine/core/ref.h"
#include "engine/core/value.h"

namespace trawler {

class Fishing_Operation : public engine::ComponentOf<Fishing_Operation> {
 public:
  static engine::Ref<Fishing_Operation>& instance(engine::World& w) {
    return engine::published<Fishing_Operation>(w);
  }

  engine::Ref<engine::SceneObject> FilledFishNet;  // tag "FILLED_FISH": raised and lowered
  engine::Ref<engine::SceneObject> CollectedFish;  // tag "COLLECTED_FISH": its renderer shows after a haul
  engine::Ref<engine::SceneObject> Pulley;         // tag "Pulley": carries the MoverRotator that turns it
  bool ShouldStopMoving = false;                   // the net reached the top
  bool CollectBtnPressed = false;                  // hauling
  bool DownTranslate = false;                      // the net reached the bottom during the release
  int FishAmountCollection = 0;                    // last catch, kg
  int TotalFishCollection = 0;                     // kg caught in this level
  float TargetCompletion = 0.0f;                   // TotalFishCollection / TargetFishCollection
  int Ran_MIN = 1;                                 // smallest catch (inclusive)
  int Ran_MAX = 6;                                 // catch bound (exclusive)

  // Heights of the haul, world y.
  static constexpr float kHaulSpeed = 1.5f;  // units per second, up and down
  static constexpr float kTopHeight = 2.0f;
  static constexpr float kBottomHeight = -3.28f;

  // The collect button's one operation: starts the haul and draws the catch, so the catch is announced
  // (5 s later) while the net is up. A press while a haul is under way does nothing, so a catch is never
  // drawn twice for one haul.
  void OnCollectFishPressed();

  void OnBtnColectFish();    // one haul step: on the press, then every frame while hauling
  void generateRandomNum();  // draws the catch and schedules its announcement
  void SearchTag();          // finds the three tagged objects
  void ResetFishAll();       // ends the haul, schedules a release step
  void SetTextOFF();         // one release step
  void DelayFishing();       // books and announces the catch
  void TextOFF();            // hides the message

  bool receive(std::string_view op, const engine::Value& v) override;

 protected:
  void onCreate() override;
  void onFrame() override;

 private:
  bool haulReady();
};

}  // namespace trawler
