/*
 * Turns a shark's touch into a catch: the shark is destroyed, the big fish and the HUD message
 * appear, and a delayed call by name hides both again. The count, the coin celebration and the
 * game event follow whether or not there is a big fish or a HUD to show.
 */
#include "game/level/shark_catch_net.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/level/coin_reward.h"
#include "game/level/in_game_ui.h"

namespace trawler {

bool SharkCatchNet::receive(std::string_view op, const engine::Value& v) {
  static const engine::Operations<SharkCatchNet> ops{{"BiGFishOff", &SharkCatchNet::BiGFishOff}};
  return ops.call(*this, op, v);
}

void SharkCatchNet::onCreate() {
  instance(world()) = this;
}

void SharkCatchNet::onTriggerEnter(engine::Collider& other) {
  engine::SceneObject& shark = other.object();
  // A shark already caught in this frame (a second collider, a second step) is not counted again.
  if (!shark.compareTag("shark") || shark.destroyQueued()) return;
  world().destroy(shark);
  if (BigFish) BigFish->setActive(true);
  InGameUI* ui = InGameUI::instance(world()).get();
  if (ui && ui->FishCollectText) {
    ui->FishCollectText->object().setActive(true);
    ui->FishCollectText->text = "大鱼被抓了";
  }
  // The name must match an entry of the table in receive, which maps it to the method.
  callLater("BiGFishOff", kShowSeconds);
  BigFishCount += 1;
  celebrateCoins(world());
  engine::log("BFC:" + std::to_string(BigFishCount));
  // The event carries the running total, not the single catch: the third shark sends 3.
  world().gameEvents().emit({"shark", {{"sharks", BigFishCount}}});
}

void SharkCatchNet::BiGFishOff() {
  if (BigFish) BigFish->setActive(false);
  InGameUI* ui = InGameUI::instance(world()).get();
  if (ui && ui->FishCollectText) ui->FishCollectText->object().setActive(false);
}

}  // namespace trawler
