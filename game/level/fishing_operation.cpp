/*
 * Runs the haul as a per-frame step plus chains of delayed calls. A press starts two chains: the
 * haul steps, each queueing a ResetFishAll 6 s later that queues a SetTextOFF 1 s after that, and
 * the catch, drawn at once, booked after 5 s and its message hidden 4 s later. CollectBtnPressed
 * keeps onFrame repeating the haul step until the first reset clears it. The steps share the net,
 * pulley and flags, so changing one delay shifts the order of the others.
 */
#include "game/level/fishing_operation.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "game/boat/boat_controller.h"
#include "game/level/coin_reward.h"
#include "game/level/in_game_ui.h"
#include "game/level/level_manager.h"
#include "game/level/shark_catch_net.h"
#include "game/paths/mover_rotator.h"

namespace trawler {
namespace {

void setPulleyTurning(engine::SceneObject* pulley, bool on) {
  if (!pulley) return;
  // Only the MoverRotator is switched, so the pulley stops turning but stays in the scene.
  if (MoverRotator* m = pulley->getComponent<MoverRotator>()) m->setEnabled(on);
}

void setSharkNetActive(engine::World& w, bool on) {
  if (SharkCatchNet* net = SharkCatchNet::instance(w).get()) net->object().setActive(on);
}

void setAnchor(engine::World& w, bool down) {
  if (BoatController* boat = BoatController::instance(w).get()) boat->isAnchorDown = down;
}

}  // namespace

bool Fishing_Operation::receive(std::string_view op, const engine::Value& v) {
  static const engine::Operations<Fishing_Operation> ops{
      {"OnCollectFishPressed", &Fishing_Operation::OnCollectFishPressed},
      {"OnBtnColectFish", &Fishing_Operation::OnBtnColectFish},
      {"generateRandomNum", &Fishing_Operation::generateRandomNum},
      {"SearchTag", &Fishing_Operation::SearchTag},
      {"ResetFishAll", &Fishing_Operation::ResetFishAll},
      {"SetTextOFF", &Fishing_Operation::SetTextOFF},
      {"DelayFishing", &Fishing_Operation::DelayFishing},
      {"TextOFF", &Fishing_Operation::TextOFF},
  };
  return ops.call(*this, op, v);
}

void Fishing_Operation::onCreate() {
  instance(world()) = this;
  // Until this call has run the references are unset, and haulReady() turns presses away.
  callLater("SearchTag", 1.0f);
}

void Fishing_Operation::onFrame() {
  if (CollectBtnPressed) OnBtnColectFish();
}

void Fishing_Operation::SearchTag() {
  FilledFishNet = world().findWithTag("FILLED_FISH");
  CollectedFish = world().findWithTag("COLLECTED_FISH");
  Pulley = world().findWithTag("Pulley");
}

bool Fishing_Operation::haulReady() {
  if (FilledFishNet && Pulley) return true;
  engine::log(std::string("Fishing_Operation: cannot haul without ") +
              (FilledFishNet ? "" : "the net tagged \"FILLED_FISH\" ") +
              (Pulley ? "" : "the pulley tagged \"Pulley\" ") + "(found 1 s after the level starts)");
  return false;
}

void Fishing_Operation::OnCollectFishPressed() {
  // Nothing is drawn when the net or pulley is missing, so no catch is announced without a haul.
  if (CollectBtnPressed || !haulReady()) return;
  OnBtnColectFish();
  generateRandomNum();
}

void Fishing_Operation::OnBtnColectFish() {
  // Checked again on each step, since the objects can go away during a haul. Clearing the flag
  // stops onFrame from coming back here and logging every frame.
  if (!haulReady()) {
    CollectBtnPressed = false;
    return;
  }
  CollectBtnPressed = true;
  setAnchor(world(), true);
  setSharkNetActive(world(), false);
  setPulleyTurning(Pulley.get(), true);
  InGameUI* ui = InGameUI::instance(world()).get();
  if (ui && ui->CollectFish_Btn) ui->CollectFish_Btn->setActive(false);
  engine::Transform& net = FilledFishNet->transform();
  // The way from -3.28 up to 2.0 is 5.28 units, about 3.5 s at 1.5 units per second, so the net is
  // up before the catch is booked at 5 s and the haul ends at 6 s.
  if (!ShouldStopMoving)
    net.translate(glm::vec3(0.0f, kHaulSpeed * world().clock().deltaTime(), 0.0f), engine::Space::World);
  // The height is tested after the move, so the net can pass the top by part of one frame's step
  // before it stops.
  if (net.position().y >= kTopHeight) ShouldStopMoving = true;
  // One call is queued per haul step. The later ones arrive after the haul has ended and supply
  // the release with its steps.
  callLater("ResetFishAll", 6.0f);
}

// The first reset, 6 s after the press, ends the haul. Those behind it set the same values again,
// and each adds one more release step.
void Fishing_Operation::ResetFishAll() {
  ShouldStopMoving = false;
  CollectBtnPressed = false;
  setPulleyTurning(Pulley.get(), false);
  InGameUI* ui = InGameUI::instance(world()).get();
  if (ui && ui->CollectFish_Btn) ui->CollectFish_Btn->setActive(false);
  DownTranslate = false;
  callLater("SetTextOFF", 1.0f);
}

void Fishing_Operation::SetTextOFF() {
  if (CollectedFish)
    if (auto* r = CollectedFish->getComponent<engine::MeshRenderer>()) r->setEnabled(true);
  if (!FilledFishNet) return;
  // The net sinks out of sight: it is hidden at the start of a step and shown again only once it
  // is at the bottom, when the shark net also returns.
  FilledFishNet->setActive(false);
  setAnchor(world(), false);
  engine::Transform& net = FilledFishNet->transform();
  if (!DownTranslate)
    net.translate(glm::vec3(0.0f, -kHaulSpeed * world().clock().deltaTime(), 0.0f), engine::Space::World);
  if (net.position().y <= kBottomHeight) {
    DownTranslate = true;
    FilledFishNet->setActive(true);
    engine::log("STOP TRANSLATE");
    setSharkNetActive(world(), true);
  }
}

void Fishing_Operation::generateRandomNum() {
  // The amount waits here until DelayFishing adds it to the total, so a catch not yet announced
  // does not count towards the quota.
  FishAmountCollection = engine::Random::range(Ran_MIN, Ran_MAX);
  callLater("DelayFishing", 5.0f);
}

void Fishing_Operation::DelayFishing() {
  InGameUI* ui = InGameUI::instance(world()).get();
  if (ui && ui->FishCollectText) {
    ui->FishCollectText->object().setActive(true);
    ui->FishCollectText->text = std::to_string(FishAmountCollection) + "千克鱼被收集";
  }
  TotalFishCollection += FishAmountCollection;
  celebrateCoins(world());  // the catch is worth coins on the complete panel
  LevelManager* level = LevelManager::instance(world()).get();
  // Without a LevelManager the target is 0, so the text ends in "/0" and the completion is 1. With
  // a target of 10, a total of 4 gives 0.4, and a total of 12 gives 1.2.
  const int target = level ? level->TargetFishCollection : 0;
  if (ui && ui->star_text)
    ui->star_text->text = " " + std::to_string(TotalFishCollection) + "/" + std::to_string(target) + "千克";
  // A quota below 1 is a scene error; it counts as met rather than dividing by zero.
  TargetCompletion =
      target >= 1 ? static_cast<float>(TotalFishCollection) / static_cast<float>(target) : 1.0f;
  if (level && level->GreenBar) level->GreenBar->setFillAmount(TargetCompletion);
  callLater("TextOFF", 4.0f);
}

void Fishing_Operation::TextOFF() {
  InGameUI* ui = InGameUI::instance(world()).get();
  if (ui && ui->FishCollectText) ui->FishCollectText->object().setActive(false);
}

}  // namespace trawler
